#!/usr/bin/env bash
# Renders the help document's pictures and writes the document: every effect is built from
# its defaults by the substitute host into OUT/zxfxplg1-NN.gif (NN its place in the effect
# list), run from the programs' folder so that the sound effects find default.wav; the
# template's "<!--picture NN-->" becomes the picture, or the note "not yet rendered" for an
# effect whose build fails or has not ended after ten minutes.
# Usage: help-pictures.sh BUILD_DIR OUT_DIR TEMPLATE
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/effect-runs.sh"
build=$(cd "$1" && pwd)
bin=$build/bin
mkdir -p "$2"
out=$(cd "$2" && pwd)
template=$3
export ZX_BUILD_DIR=$build

rm -f "$out"/zxfxplg1-*.gif
html=$(cat "$template")
for effect in $(seq 0 19); do
  nn=$(printf '%02d' "$effect")
  picture=$out/zxfxplg1-$nn.gif
  if run_host 600 --fresh --effect "$effect" --press build --out "$picture" >/dev/null 2>&1 &&
    [ -s "$picture" ]; then
    size=$(identify -format '%w %h\n' "$picture" | head -n 1)
    replacement="<img class=\"picture\" src=\"zxfxplg1-$nn.gif\" width=\"${size% *}\" height=\"${size#* }\" alt=\"The effect built from its defaults\">"
  else
    rm -f "$picture"
    replacement='<p class="pending">not yet rendered</p>'
  fi
  html=${html//"<!--picture $nn-->"/$replacement}
done
printf '%s\n' "$html" >"$out/zxfxplg1.html"
