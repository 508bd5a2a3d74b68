#!/usr/bin/env bash
# Builds the plasma arc and Jacob's ladder from their defaults through the real dialog in
# zxhost.exe and decodes the GIFs with ImageMagick: frame count, size, delays disturbed within
# one to sixteen times the main delay, and a different arc in every frame.
# Usage: arcs_end_to_end.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"

# Distinct "width height" lines of a GIF, with their counts.
sizes() { identify -format '%w %h\n' "$work/$1.gif" | sort | uniq -c | sed 's/^ *//' | tr '\n' '|'; }
# "yes" when every delay lies within 1..16 and they are not all the same.
disturbed() {
  identify -format '%T\n' "$work/$1.gif" | sort -n | uniq |
    awk 'NR == 1 { low = $1 } { high = $1; n++ } END { print (low >= 1 && high <= 16 && n > 1) ? "yes" : "no" }'
}
# How many of the frames, composed, differ from one another.
distinct() { convert "$work/$1.gif" -coalesce -format '%#\n' info: | sort -u | wc -l; }

echo "-- Plasma Arc from its defaults: 64 frames of 162 x 108 (the tube's width is 1.5 x Size)"
build_gif plasma --effect "Plasma Arc"
expect "plasma exit" 0 "$status"
expect "plasma frames" "64 162 108|" "$(sizes plasma)"
expect "plasma delays" yes "$(disturbed plasma)"
expect "plasma arcs" 64 "$(distinct plasma)"

echo "-- Jacob's Ladder from its defaults: 54 climbing and 10 held frames of 80 x 160"
build_gif ladder --effect "Jacob's Ladder"
expect "ladder exit" 0 "$status"
expect "ladder frames" "64 80 160|" "$(sizes ladder)"
expect "ladder delays" yes "$(disturbed ladder)"
expect "ladder arcs" 64 "$(distinct ladder)"
expect "ladder memory errors" 0 "$(grep -c 'Memory error' "$work/ladder.jsonl")"

[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $((failures > 0))
