#!/usr/bin/env bash
# Builds effects at the largest sizes and frame counts their pages allow, through zxhost.exe
# (the plug-in in a 32-bit process), and prints a table row for each: a build either succeeds
# or ends in the plug-in's "Memory error" with no document left with the host (none opened,
# or the one opened ended without commit). Each effect is built twice in one load, Test then
# Build (zxhost --soak 1): once the dialog has closed, the process must hold no more GDI
# objects and heap blocks than after the test. A crash, any other ending, growth, or a build
# that has not ended within the time allowed is a failure; the script then exits 1. The data
# pad, whose frames come from its text file's lines, reads a text of 200 000 lines.
# Usage: largest-builds.sh BUILD_DIR [--timeout SECONDS] [EFFECT...]   (default: every effect,
# 1800 s each). Run inside scripts/with-display.sh. The settings come from
# bin/largest_settings.exe; the files the runs leave are in BUILD_DIR/largest-builds.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/effect-runs.sh"
effect_runs_start "largest-builds.sh BUILD_DIR [--timeout SECONDS] [EFFECT...]" --timeout 1800 "$@"
limit=$option_value
out=$build/largest-builds
rm -rf "$out"
mkdir -p "$out"

# 200 000 lines of 40 characters.
long_text=$out/long.txt
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "LINE %06d OF THE LONGEST TEXT FOR THE PAD\r\n", i }' >"$long_text"

plan=$("$here/wine-run.sh" "$bin/largest_settings.exe" | tr -d '\r') || {
  echo "largest-builds: largest_settings.exe did not run" >&2
  exit 1
}

# The last build progress the host saw: "at position of total", or that it saw none.
last_progress() {
  local last
  last=$(jq -r 'select(.op == "HOST_PROGRESS" and .total > 0) | "\(.position) of \(.total)"' "$1" | tail -1)
  if [ -n "$last" ]; then echo "at $last"; else echo "before any progress"; fi
}

# What the process held after the test and once the dialog had closed, from zxhost's soak line.
held() {
  tr -d '\r' <"$1" | sed -n 's/^soak: .*GDI objects \([0-9]*\) after the first test, [0-9]* after the last, \([0-9]*\) once the dialog closed; heap blocks \([0-9]*\), [0-9]*, \([0-9]*\)$/GDI objects \1 then \2, heap blocks \3 then \4/p'
}

# Whether the host was left without a document: no task opened, or every one ended uncommitted.
no_document_left() {
  local opened ended
  opened=$(jq -s '[.[] | select(.op == "HOST_NEW_TASK" and .result == 1)] | length' "$1")
  ended=$(jq -s '[.[] | select(.op == "HOST_END_TASK" and .commit == 0)] | length' "$1")
  [ "$opened" -eq "$ended" ]
}

# One effect: its line of the plan is "NAME<TAB>KEY=VALUE<TAB>...".
run_effect() {
  local name=$1 settings=() file log err status seconds start outcome
  shift
  for setting in "$@"; do settings+=(--set "$setting"); done
  [ "$name" != "Extraterrestrial Data Pad" ] || settings+=(--text-file "$long_text")
  file=$out/$(effect_file "$name")
  log=$file.jsonl
  err=$file.err
  start=$(date +%s)
  run_host "$limit" --fresh --effect "$name" "${settings[@]}" --soak 1 --out "$file.png" \
    --log "$log" >"$file.out" 2>"$err"
  status=$?
  seconds=$(($(date +%s) - start))
  if [ "$status" -eq 0 ] && [ -f "$file.png" ]; then
    outcome="built: $(sed -n 's/^zxhost: wrote .*\.png: //p' "$err" | tr -d '\r')"
    rm -f "$file.png"
  elif [ "$status" -eq 1 ] && grep -q 'the plug-in said: "Memory error"' "$err" &&
    no_document_left "$log"; then
    outcome="\"Memory error\" $(last_progress "$log"), no document left"
  elif [ "$status" -eq 4 ]; then
    outcome="FAILED: the process held more once the dialog closed: $(tr -d '\r' <"$file.out")"
  elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    outcome="FAILED: not ended after $limit s"
  else
    outcome="FAILED: exit $status: $(tail -1 "$err")"
  fi
  printf '| %s | %s | %s | %s | %d s |\n' "$name" "$(printf '%s' "$*" | sed 's/ /, /g')" "$outcome" \
    "$(held "$file.out")" "$seconds"
  [[ $outcome != FAILED* ]]
}

echo "| Effect | Settings | Outcome | Held after the test, then once closed | Time |"
echo "|---|---|---|---|---|"
failed=0
while IFS=$'\t' read -r -a line; do
  name=${line[0]}
  if [ ${#named[@]} -gt 0 ]; then
    wanted=
    for effect in "${named[@]}"; do [ "$effect" = "$name" ] && wanted=1; done
    [ -n "$wanted" ] || continue
  fi
  run_effect "$name" "${line[@]:1}" || failed=$((failed + 1))
done <<<"$plan"
[ "$failed" -eq 0 ]
