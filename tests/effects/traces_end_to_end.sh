#!/usr/bin/env bash
# Builds the trace displays (and the alien overflight) from their defaults through the real
# dialog in zxhost.exe and decodes the GIFs with ImageMagick: frame counts, sizes and delays,
# and frames that move.
# Usage: traces_end_to_end.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"
# The sound pages read "default.wav" from the current folder.
cd "$bin" || exit 2

# How many of the frames, composed, differ from one another.
distinct() { convert "$work/$1.gif" -coalesce -format '%#\n' info: | sort -u | wc -l; }

echo "-- Lissajous Figure: a turn in steps of 3 degrees, 145 + 2 x (10 + 20) pixels square"
build_gif lissajous --effect "Lissajous Figure"
expect "lissajous exit" 0 "$status"
expect "lissajous frames" "120 1 205 205|" "$(frames lissajous)"
# The 1:3 figure comes back upside down, which is itself, after half a turn.
expect "lissajous moves" yes "$( [ "$(distinct lissajous)" -ge 60 ] && echo yes || echo no)"

echo "-- Sound Map: 128 slices of the sample, spread over its 11 seconds"
build_gif map --effect "Sound Map"
expect "map exit" 0 "$status"
expect "map frames" "128 8 300 180|" "$(frames map)"
expect "map moves" 128 "$(distinct map)"

echo "-- Sound Scan: the cursor in steps of 4 over 240 columns, then the pause"
build_gif scan --effect "Sound Scan"
expect "scan exit" 0 "$status"
expect "scan frames" "60 1 260 140|1 101 260 140|" "$(frames scan)"
expect "scan moves" 61 "$(distinct scan)"

echo "-- Alien Overflight: a figure eight of 128 frames over the seed's terrain, 196 pixels square"
build_gif overflight --effect "Alien Overflight"
expect "overflight exit" 0 "$status"
expect "overflight frames" "128 1 196 196|" "$(frames overflight)"
# The figure eight crosses the middle twice: frames 0 and 64 show the same view.
expect "overflight moves" 127 "$(distinct overflight)"

echo "-- Alien Overflight at the page's largest size and terrain: no map can hold it"
build_gif huge --effect "Alien Overflight" --set MainPlasmaSize=32760 --set MainPlasmaTerrain=32
expect "huge exit" 1 "$status"
expect "huge message" '"Memory error"' "$(jq -c 'select(.op == "message") | .text' "$work/huge.jsonl")"

[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $((failures > 0))
