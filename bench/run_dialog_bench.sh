#!/usr/bin/env bash
# Times the plug-in's dialog and a whole countdown build as a user meets them, in the
# substitute host under a warm Wine (its server already running), in rounds of three runs:
#   Wine start    zxhost --info (no plug-in dialog)
#   dialog        --press cancel: the dialog opens, builds its pages, and is cancelled
#   end to end    --effect Countdown --out c.gif: built through the dialog and written
# The runs of a round follow one another, so that they meet about the same load on a shared
# machine, and each round's differences split its end-to-end time: Wine start, the dialog
# (with the page building dialog_bench measures inside the process), the countdown's build
# (effects_bench's, inside the process) and the rest, the hand-over to the host and the
# writing of the GIF. Runs on the display in DISPLAY, else on a private one for the whole run.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../build}
runs=${DIALOG_BENCH_RUNS:-5}
if [ -z "${DISPLAY:-}" ]; then
  exec "$here/../scripts/with-display.sh" "$0" "$build"
fi
run=$here/../scripts/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build/bin"

# Seconds of one run of the host with the given options.
host_seconds() {
  local start end
  start=$(date +%s.%N)
  "$run" ./zxhost.exe "$@" >/dev/null 2>&1 || echo "zxhost $* failed" >&2
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}

"$run" ./zxhost.exe --info >/dev/null 2>&1 # Wine warm from here on
for _ in $(seq "$runs"); do
  echo "$(host_seconds --info) $(host_seconds --fresh --press cancel)" \
    "$(host_seconds --fresh --effect Countdown --out "$work/c.gif")"
done >"$work/rounds"
# Inside the process: dialog_bench's median page building (ms), and effects_bench's whole
# countdown build (s).
pages=$("$run" ./dialog_bench.exe | tr -d '\r' | awk '/^page building \(/ { print $NF / 1000 }')
build=$("$run" ./effects_bench.exe Countdown | tr -d '\r' | awk '/^Countdown / { print $4 }')

# The median and the range of an expression of the rounds' columns.
column() {
  awk "{ print $1 }" "$work/rounds" | sort -n |
    awk '{ v[NR] = $1 } END { printf "%.2f %.2f %.2f", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
row() {
  local m=($2)
  printf '| %-56s | %6s | %11s |\n' "$1" "${m[0]}" "${m[1]}-${m[2]}"
}
single() {
  printf '| %-56s | %6.2f | %11s |\n' "$1" "$2" "one run"
}
echo "Dialog and countdown build in zxhost, Wine warm, $runs rounds (median, range in seconds):"
printf '| %-56s | %6s | %11s |\n' "run" "median" "range"
row "zxhost --info" "$(column '$1')"
row "--press cancel (the dialog opens and is cancelled)" "$(column '$2')"
row "--effect Countdown --out c.gif (end to end)" "$(column '$3')"
echo "End to end, split:"
row "Wine start (--info)" "$(column '$1')"
row "the dialog: open, build the pages, close (cancel - info)" "$(column '$2 - $1')"
single "  of which page building (dialog_bench, in process)" "$pages"
single "the countdown's build (effects_bench, in process)" "$build"
row "hand-over and writing the GIF (the rest)" "$(column "\$3 - \$2 - $build")"
