#!/usr/bin/env bash
# Builds the bar graph through the real dialog in zxhost.exe from the programs' folder, where
# the sample picture lies, and decodes the GIFs with ImageMagick: frame count, size and delays;
# the picture types load a JPEG that ImageMagick wrote through the host, by its path.
# Usage: bar_graph_end_to_end.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"

effect_gif() { build_gif "$1" --effect "Bar Graph" "${@:2}"; }
# The distinct pictures loaded: the build loads its picture through the host by its path, and
# so does the preview whenever the pane is painted with the bar graph's page shown.
loaded() { jq -r 'select(.op == "HOST_LOAD_IMAGE") | "\(.path) \(.image.width)x\(.image.height)"' "$work/$1.jsonl" | sort -u | tr '\n' '|'; }

echo "-- defaults: 128 frames of a simple bar, 256 x 14 in a border of 2 and a padding of 1"
effect_gif defaults
expect "defaults exit" 0 "$status"
expect "defaults frames" "128 1 262 20|" "$(frames defaults)"

echo "-- Blocks 2D: whole blocks of 56 in 1024, twice 18 blocks and two empty frames"
effect_gif blocks --set MainBarGraphType=6
expect "blocks exit" 0 "$status"
expect "blocks frames" "38 1 258 20|" "$(frames blocks)"

echo "-- Image 2D from a JPEG written by ImageMagick, loaded through the host by its path"
convert -size 120x40 gradient:red-blue -quality 90 "$work/sunset.jpg"
effect_gif picture --set MainBarGraphType=13 --set MainBarGraphFrames=8 \
  --set "MainBarGraphImageFile=Z:$work/sunset.jpg" --set MainBarGraphRoundCorners=1
expect "picture exit" 0 "$status"
expect "picture frames" "8 1 262 20|" "$(frames picture)"
expect "picture loaded" "Z:$work/sunset.jpg 120x40|" "$(loaded picture)"

echo "-- Image from the sample picture beside the plug-in"
effect_gif sample --set MainBarGraphType=12 --set MainBarGraphFrames=8
expect "sample exit" 0 "$status"
expect "sample frames" "8 1 262 20|" "$(frames sample)"
expect "sample loaded" "default.jpg 960x320|" "$(loaded sample)"

echo "-- a picture that is not there ends the build with the one message saying so"
effect_gif missing --set MainBarGraphType=12 --set "MainBarGraphImageFile=Z:$work/none.jpg"
expect "missing exit" 1 "$status"
expect "missing message" "Error reading file" "$(jq -r 'select(.op == "message") | .text' "$work/missing.jsonl")"

echo "-- the page as zxhost lists it: the picture is a file, its colours numbers"
(cd "$bin" && "$here/../../scripts/wine-run.sh" "$bin/zxhost.exe" --fresh --list-settings "Bar Graph" \
  >"$work/page.txt" 2>/dev/null)
expect "listed picture" "Image file|file|default.jpg" \
  "$(tr -d '\r' <"$work/page.txt" | sed -n 's/^\(Image file\) *\([a-z]*\) *\(.*\)$/\1|\2|\3/p')"
expect "listed border colour" "Border|colour|1131058" \
  "$(tr -d '\r' <"$work/page.txt" | sed -n 's/^\(Border\) *\(colour\) *\([0-9]*\)$/\1|\2|\3/p')"

[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $((failures > 0))
