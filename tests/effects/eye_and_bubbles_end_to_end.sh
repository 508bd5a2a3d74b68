#!/usr/bin/env bash
# Builds the magic eye and the bubble chamber from their defaults through the real dialog in
# zxhost.exe and decodes the GIFs with ImageMagick: frame count, size and delays, the eyes
# following the sample sound, the bubbles moving in every frame, the panel in the corners.
# Usage: eye_and_bubbles_end_to_end.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"

# How many of the frames, composed, differ from one another.
distinct() { convert "$work/$1.gif" -coalesce -format '%#\n' info: | sort -u | wc -l; }
pixel() { convert "$work/$1.gif[0]" -format "%[pixel:p{$2}]" info:; }

echo "-- Magic Eye from its defaults: two eyes, 128 frames of 222 x 116 over the 11-second sample"
# The page reads "default.wav" from the current folder: the sample beside the programs.
# Match Time: 11000 ms / 128 frames, in hundredths.
cd "$bin"
build_gif eye --effect "Magic Eye"
expect "eye exit" 0 "$status"
expect "eye frames" "128 8 222 116|" "$(frames eye)"
expect "eye follows the sound" yes "$([ "$(distinct eye)" -gt 40 ] && echo yes || echo no)"
expect "eye background" "srgb(76,76,76)" "$(pixel eye 0,0)"
expect "eye memory errors" 0 "$(grep -c 'Memory error' "$work/eye.jsonl")"

echo "-- Bubble Chamber from its defaults: 128 frames of 60 x 140, the panel grey in the corners"
build_gif bubbles --effect "Bubble Chamber"
expect "bubbles exit" 0 "$status"
expect "bubbles frames" "128 1 60 140|" "$(frames bubbles)"
expect "bubbles rise" 128 "$(distinct bubbles)"
expect "bubbles corner" "srgb(128,128,128)" "$(pixel bubbles 0,0)"
expect "bubbles memory errors" 0 "$(grep -c 'Memory error' "$work/bubbles.jsonl")"

[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $((failures > 0))
