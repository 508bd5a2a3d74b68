# Shared start of the end-to-end test scripts, sourced with the build folder as $1: sets
# $build, $bin and $work (a scratch folder removed on exit), points the Wine wrapper at the
# build, and gives expect WHAT EXPECTED ACTUAL, which counts mismatches in $failures, and
# build_gif NAME ARGS..., which builds from the built-in defaults into $work/NAME.gif (the call
# log in $work/NAME.jsonl) and leaves the host's exit code in $status.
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

build_gif() {
  local name=$1
  shift
  "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-run.sh" "$bin/zxhost.exe" --fresh "$@" \
    --press build --out "$work/$name.gif" --log "$work/$name.jsonl" >/dev/null 2>"$work/$name.err"
  status=$?
}

# Distinct "delay width height" lines of the GIF $work/NAME.gif, with their counts.
frames() { identify -format '%T %w %h\n' "$work/$1.gif" | sort | uniq -c | sed 's/^ *//' | tr '\n' '|'; }

# build_beside_samples NAME ARGS...: runs zxhost.exe from the programs' folder, where the
# sample files lie, from fresh settings, pressing "Build" into $work/NAME.gif with its log in
# $work/NAME.jsonl; the exit status lands in $status.
build_beside_samples() {
  local name=$1
  shift
  local scripts
  scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
  (cd "$bin" && "$scripts/wine-run.sh" "$bin/zxhost.exe" --fresh "$@" --press build \
    --out "$work/$name.gif" --log "$work/$name.jsonl" >/dev/null 2>"$work/$name.err")
  status=$?
}
# gif_frames NAME: the distinct "delay width height" lines of $work/NAME.gif, with their counts.
gif_frames() { identify -format '%T %w %h\n' "$work/$1.gif" | sort | uniq -c | sed 's/^ *//' | tr '\n' '|'; }
