#!/usr/bin/env bash
# Times the plug-in's dialog and a whole countdown build as a user meets them, in the
# substitute host under a warm Wine (its server already running), several runs each:
#   Wine start    zxhost --info (no plug-in dialog)
#   dialog        --press cancel: the dialog opens, builds its pages, and is cancelled
#   build         --press build with no output file: the countdown built and handed over
#   end to end    --out c.gif: the same, and the GIF written
# and splits the end-to-end time into Wine start, the dialog (page building as dialog_bench
# measures it inside the process, and the rest of opening and closing), the build, and the
# writing. Runs on the display in DISPLAY, else on a private one for the whole run.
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

# The median and the range of `runs` runs: "median min max".
measure() {
  for _ in $(seq "$runs"); do host_seconds "$@"; done | sort -n |
    awk '{ v[NR] = $1 } END { printf "%.2f %.2f %.2f", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

"$run" ./zxhost.exe --info >/dev/null 2>&1 # Wine warm from here on
info=$(measure --info)
cancel=$(measure --fresh --press cancel)
built=$(measure --fresh --effect Countdown --press build)
whole=$(measure --fresh --effect Countdown --out "$work/c.gif")
# The page building inside the process: dialog_bench's median, in milliseconds.
pages=$("$run" ./dialog_bench.exe | tr -d '\r' | awk '/^page building \(/ { print $(NF) }')

median() { echo "${1%% *}"; }
range() { local r=${1#* }; echo "${r% *}-${r#* }"; }
echo "Dialog and countdown build in zxhost, Wine warm, $runs runs each (median, range in seconds):"
printf '| %-52s | %6s | %11s |\n' "run" "median" "range"
printf '| %-52s | %6s | %11s |\n' "zxhost --info (Wine start)" "$(median "$info")" "$(range "$info")"
printf '| %-52s | %6s | %11s |\n' "--press cancel (dialog opens and is cancelled)" "$(median "$cancel")" "$(range "$cancel")"
printf '| %-52s | %6s | %11s |\n' "--effect Countdown --press build (no file written)" "$(median "$built")" "$(range "$built")"
printf '| %-52s | %6s | %11s |\n' "--effect Countdown --out c.gif (end to end)" "$(median "$whole")" "$(range "$whole")"
awk -v i="$(median "$info")" -v c="$(median "$cancel")" -v b="$(median "$built")" \
    -v w="$(median "$whole")" -v p="$pages" 'BEGIN {
  printf "End to end %.2f s: Wine start %.2f, dialog %.2f (page building %.2f), build %.2f, writing %.2f\n",
    w, i, c - i, p / 1000, b - c, w - b }'
