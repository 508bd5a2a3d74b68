#!/usr/bin/env bash
# --palette best: the stopwatch built through the real dialog in true colour for the run only
# (the settings file keeps its own "True color" choice), reduced by the host, decoded by
# ImageMagick and measured against the true-colour frames of the same build: the frames keep
# their delays, and their mean PSNR is at least that of ImageMagick's own 256-colour
# reduction of those frames, without and with Floyd-Steinberg dithering.
# Usage: best_palette_end_to_end.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"
cd "$work" || exit 1

host() {
  (cd "$bin" && "$here/../../scripts/wine-run.sh" "$bin/zxhost.exe" "$@") \
    >"$work/stdout" 2>"$work/stderr"
  status=$?
}
settings_file() { find "${WINEPREFIX:-$build/wineprefix}/drive_c/users" -iname ZXFXPLG1.INI | head -1; }
true_colour() { tr -d ' \r' <"$(settings_file)" | grep -i '^Truecolour=' ; }

# mean_psnr PREFIX: the mean over the frames of ImageMagick's PSNR of PREFIX-N.png against
# the true-colour frame N (identical frames count as 99 dB).
mean_psnr() {
  for reference in tc-*.png; do
    n=${reference#tc-}
    compare -metric PSNR "$reference" "$1-$n" null: 2>&1
    echo
  done | awk '$1 ~ /^[0-9.]+$/ { s += $1; n++ } $1 == "inf" { s += 99; n++ }
              END { printf "%.2f", n ? s / n : 0 }'
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { print ((a + 0 >= b + 0) ? "yes" : "no: " a " < " b) }'; }

echo "-- built in true colour for this run only"
host --fresh --effect Stopwatch --palette best --out "$work/best.gif"
expect "best: exit" 0 "$status"
expect "best: said" "1" "$(grep -c 'zxhost: best palette: [0-9]* colours shared by the frames' stderr)"
expect "best: the settings file keeps True color off" "Truecolour=0" "$(true_colour)"
host --effect Stopwatch --set Truecolour=1 --no-optimise --out "$work/tc.png"
expect "true colour: exit" 0 "$status"
host --effect Stopwatch --palette best --dither --out "$work/dither.gif"
expect "dither: exit" 0 "$status"
expect "dither: the settings file keeps True color on" "Truecolour=1" "$(true_colour)"

echo "-- the same frames and delays, at least as close as ImageMagick's 256 colours"
python3 "$here/apng_frames.py" tc.png split >frames.txt
n=0
while read -r _ _ _ _ delay _ _; do
  convert "split-$n.png" -alpha off "$(printf 'tc-%03d.png' "$n")"
  echo "${delay%/100}"
  n=$((n + 1))
done < <(tail -n +2 frames.txt) >tc-delays.txt
for gif in best dither; do
  convert "$gif.gif" -coalesce "$gif-%03d.png"
  expect "$gif: frames and delays" "$(tr '\n' ' ' <tc-delays.txt)" "$(identify -format '%T ' "$gif.gif")"
done
convert tc-*.png +dither -colors 256 -scene 0 "im-%03d.png"
convert tc-*.png -dither FloydSteinberg -colors 256 -scene 0 "imd-%03d.png"
best=$(mean_psnr best) im=$(mean_psnr im) dither=$(mean_psnr dither) imd=$(mean_psnr imd)
echo "mean PSNR: best $best dB, ImageMagick $im dB; dithered $dither dB, ImageMagick $imd dB"
expect "best at least ImageMagick's" yes "$(at_least "$best" "$im")"
expect "dithered at least ImageMagick's" yes "$(at_least "$dither" "$imd")"

echo "-- a host that takes no true colour cannot have the best palette"
host --effect Stopwatch --flags 1 --palette best --out "$work/refused.gif"
expect "refused: exit" 2 "$status"
expect "refused: why" "zxhost: --palette best builds in true colour: give --flags a host that accepts it (bit 1, value 2)" \
  "$(tr -d '\r' <stderr)"

[ "$failures" -eq 0 ] && echo "every best-palette check passed"
exit $((failures > 0))
