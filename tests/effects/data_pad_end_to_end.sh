#!/usr/bin/env bash
# Builds the data pad through the real dialog in zxhost.exe from the programs' folder, where
# the sample text lies, and from texts written here; decodes the GIFs with ImageMagick: one
# frame a line, the size the page's scale gives, the dialog's delay.
# Usage: data_pad_end_to_end.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"

effect_gif() { build_gif "$1" --effect "Extraterrestrial Data Pad" "${@:2}"; }

echo "-- defaults: the sample text, a frame a line, 190 x 190"
effect_gif defaults
expect "defaults exit" 0 "$status"
expect "defaults frames" "$(grep -c '' "$bin/default.txt") 1 190 190|" "$(frames defaults)"

echo "-- five lines in the simple case with a shadow at size 256: 381 x 381"
printf 'one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n' >"$work/five.txt"
effect_gif five --set "MainDatapadTextFile=Z:$work/five.txt" --set MainDatapadSize=256 \
  --set MainDatapadSimple=1 --set MainDatapadUseShadow=1 --set MainDelay=20
expect "five exit" 0 "$status"
expect "five frames" "5 20 381 381|" "$(frames five)"

echo "-- an empty text gives one frame; bytes 128-255 are characters like any other"
: >"$work/empty.txt"
effect_gif empty --set "MainDatapadTextFile=Z:$work/empty.txt" --set MainDatapadSize=64
expect "empty exit" 0 "$status"
expect "empty frames" "1 1 68 68|" "$(frames empty)"
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(128, 256)) + b"\r\n" + bytes(range(255, 127, -1)))' >"$work/high.txt"
effect_gif high --set "MainDatapadTextFile=Z:$work/high.txt"
expect "high exit" 0 "$status"
expect "high frames" "2 1 190 190|" "$(frames high)"

echo "-- a text that cannot be opened ends the build with the one message saying so"
effect_gif missing --set "MainDatapadTextFile=Z:$work/none.txt"
expect "missing exit" 1 "$status"
expect "missing message" "Error reading file" "$(jq -r 'select(.op == "message") | .text' "$work/missing.jsonl")"

[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $((failures > 0))
