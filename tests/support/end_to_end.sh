# Shared start of the end-to-end test scripts, sourced with the build folder as $1: sets
# $build, $bin and $work (a scratch folder removed on exit), points the Wine wrapper at the
# build, and gives expect WHAT EXPECTED ACTUAL, which counts mismatches in $failures, and the
# build_gif and frames helpers below.
build=$(cd "$1" && pwd)
bin=$build/bin
export ZX_BUILD_DIR=$build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

# build_gif NAME ARGS...: runs zxhost.exe from the programs' folder, where the samples lie
# (default.wav, default.txt, default.jpg), from fresh settings, pressing "Build" into
# $work/NAME.gif with every frame stored whole as handed over, the call log in $work/NAME.jsonl;
# the exit status lands in $status.
build_gif() {
  local name=$1
  shift
  local scripts
  scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
  (cd "$bin" && "$scripts/wine-run.sh" "$bin/zxhost.exe" --fresh "$@" --press build \
    --no-optimise --out "$work/$name.gif" --log "$work/$name.jsonl" >/dev/null 2>"$work/$name.err")
  status=$?
}

# Distinct "delay width height" lines of the GIF $work/NAME.gif, with their counts.
frames() { identify -format '%T %w %h\n' "$work/$1.gif" | sort | uniq -c | sed 's/^ *//' | tr '\n' '|'; }
