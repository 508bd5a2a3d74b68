#!/usr/bin/env bash
# Every figure README.md quotes about speed, measured on this machine in one go, for a quiet
# machine at the end of a piece of work: the dialog (alone, and naming the sample sound or
# text file), every effect's default build inside the process on one thread and on all
# (effects_bench), every effect's default GIF end to end through zxhost (alone, and with
# --sound and --text-file naming the samples), the colour reduction and the sound analysis;
# with --stress also every effect's largest build (make stress). Medians of RUNS runs
# (default 5). Usage: bench/measure_all.sh [BUILD] [--stress]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$here/../build
stress=
for arg in "$@"; do
  case $arg in
  --stress) stress=1 ;;
  *) build=$arg ;;
  esac
done
build=$(cd "$build" && pwd)
runs=${RUNS:-5}
if [ -z "${DISPLAY:-}" ]; then
  exec "$here/../scripts/with-display.sh" "$0" "$@"
fi
run=$here/../scripts/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build/bin"
sound=$PWD/default.wav
text=$PWD/default.txt

echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores," \
  "$(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo); 32-bit code natively"
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

# The median of the seconds of RUNS runs of zxhost with the given options.
median_seconds() {
  local i start end
  for i in $(seq "$runs"); do
    start=$(date +%s.%N)
    "$run" ./zxhost.exe "$@" >/dev/null 2>&1 || echo "zxhost $* failed" >&2
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
  done | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f (%.2f-%.2f)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

"$run" ./zxhost.exe --info >/dev/null 2>&1 # Wine warm from here on
"$run" ./zxhost.exe --fresh --press cancel >/dev/null 2>&1 # a complete settings file
echo
echo "The dialog, opened and cancelled (Wine warm; seconds, median (range) of $runs):"
echo "| run | seconds |"
echo "|---|---|"
echo "| zxhost --info (Wine start) | $(median_seconds --info) |"
echo "| --press cancel | $(median_seconds --press cancel) |"
echo "| --press cancel --sound default.wav | $(median_seconds --press cancel --sound "$sound") |"
echo "| --press cancel --text-file default.txt | $(median_seconds --press cancel --text-file "$text") |"
echo "Page building inside the process (dialog_bench):"
"$run" ./dialog_bench.exe | tr -d '\r'

echo
echo "Every effect's default build inside the process (effects_bench, medians of 3):"
"$run" ./effects_bench.exe --runs 3 | tr -d '\r'

echo
echo "Every effect's default GIF end to end through zxhost (Wine warm; seconds, median (range) of $runs):"
echo "| effect | alone | --sound and --text-file naming the samples |"
echo "|---|---|---|"
"$run" ./zxhost.exe --fresh --list-effects | tr -d '\r' | sed -n 's/^ *[0-9]*  \(.*[^ ]\) *\(renders\|no preview\).*$/\1/p' |
  while IFS= read -r effect; do
    # From the built-in settings; the runs naming files then find a complete settings file
    # (a fresh one would first be completed by a dialog of its own).
    alone=$(median_seconds --fresh --effect "$effect" --out "$work/e.gif")
    files=$(median_seconds --effect "$effect" --sound "$sound" --text-file "$text" --out "$work/e.gif")
    echo "| $effect | $alone | $files |"
  done

echo
"$here/run_colour_bench.sh" "$build"
echo
"$run" ./sound_bench.exe | tr -d '\r'
if [ -n "$stress" ]; then
  echo
  "$here/../scripts/largest-builds.sh" "$build"
fi
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
