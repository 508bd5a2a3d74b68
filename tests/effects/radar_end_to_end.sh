#!/usr/bin/env bash
# Builds the radar through the real dialog in zxhost.exe and decodes the GIFs with ImageMagick:
# one revolution at the page's increment, every frame the screen's size.
# Usage: radar_end_to_end.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"

# radar NAME SETTINGS...: builds the radar from its defaults and the settings into $work/NAME.gif,
# with the host's log in $work/NAME.jsonl; $status is the host's exit code.
radar() {
  local name=$1 settings=()
  shift
  for setting in "$@"; do settings+=(--set "$setting"); done
  build_gif "$name" --effect Radar "${settings[@]}"
}
# The build's last report of the sweep's angle (the driver's own reports follow with total 0).
last_progress() {
  jq -c 'select(.op == "HOST_PROGRESS" and .total == 360) | [.position, .total]' "$work/$1.jsonl" | tail -1
}

echo "-- defaults: 60 frames of 6 degrees, 193 pixels square"
radar defaults
expect "defaults exit" 0 "$status"
expect "defaults frames" "60 1 193 193|" "$(frames defaults)"
expect "defaults progress" "[354,360]" "$(last_progress defaults)"

echo "-- increment -45, size 96, delay 5: 8 frames turning counter-clockwise"
radar backwards MainRadarIncrement=1 MainRadarSize=96 MainDelay=5
expect "backwards exit" 0 "$status"
expect "backwards frames" "8 5 125 125|" "$(frames backwards)"
expect "backwards progress" "[315,360]" "$(last_progress backwards)"

[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $((failures > 0))
