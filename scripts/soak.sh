#!/usr/bin/env bash
# Builds every effect again and again in one load of the plug-in, through zxhost.exe --soak:
# Test pressed N times, then Build. zxhost counts the process's GDI objects and heap blocks
# after the first test, after the last and once the dialog has closed, and exits 4 when the
# process holds more at either point than after the first test. Prints a table row per effect;
# a run that grows, fails or has not ended within the time allowed is a failure, and the
# script then exits 1.
# Usage: soak.sh BUILD_DIR [--tests N] [EFFECT...]   (default: every effect, 50 tests).
# Run inside scripts/with-display.sh; the logs are left in BUILD_DIR/soak.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/effect-runs.sh"
effect_runs_start "soak.sh BUILD_DIR [--tests N] [EFFECT...]" --tests 50 "$@"
tests=$option_value
out=$build/soak
rm -rf "$out"
mkdir -p "$out"

if [ ${#named[@]} -gt 0 ]; then
  effects=("${named[@]}")
else
  mapfile -t effects < <("$here/wine-run.sh" "$bin/zxhost.exe" --fresh --list-effects |
    tr -d '\r' | cut -c5-36 | sed 's/ *$//')
fi

echo "| Effect | Tests | GDI objects: first test, last, closed | Heap blocks: first test, last, closed | Outcome | Time |"
echo "|---|---|---|---|---|---|"
failed=0
for name in "${effects[@]}"; do
  file=$out/$(effect_file "$name")
  start=$(date +%s)
  run_host $((tests * 60 + 120)) --fresh --quiet --effect "$name" --soak "$tests" \
    --log "$file.jsonl" >"$file.out" 2>&1
  status=$?
  seconds=$(($(date +%s) - start))
  counts=$(tr -d '\r' <"$file.out" | sed -n 's/^soak: .*GDI objects \([0-9]*\) after the first test, \([0-9]*\) after the last, \([0-9]*\) once the dialog closed; heap blocks \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1, \2, \3 | \4, \5, \6/p')
  case $status in
    0) outcome="no growth" ;;
    4) outcome="FAILED: grew" ;;
    124 | 137) outcome="FAILED: not ended in time" ;;
    *) outcome="FAILED: exit $status: $(tr -d '\r' <"$file.out" | tail -1)" ;;
  esac
  [ -n "$counts" ] || counts="- | -"
  printf '| %s | %s | %s | %s | %d s |\n' "$name" "$tests" "$counts" "$outcome" "$seconds"
  [[ $outcome != FAILED* ]] || failed=$((failed + 1))
done
[ "$failed" -eq 0 ]
