#!/usr/bin/env bash
# The host's best palette (--palette best) against ImageMagick's 256-colour reduction, on
# every effect's default build, in one run: each effect is built once in true colour through
# zxhost, its frames are reduced by the host (palette_bench.exe) and by ImageMagick
# (`convert frames +dither -colors 256`, and with `-dither FloydSteinberg`). Times are of the
# reduction alone, the best of three runs each: ours inside the host process, ImageMagick's
# reading the frames and reducing them into nothing (`null:`). Every result, written as a
# GIF, is decoded by ffmpeg and measured against the true-colour frames: the mean over the
# frames of the PSNR over red, green and blue (identical frames count as 99 dB). Our GIF is
# also set against gifsicle -O3 of the same frames stored whole.
# Usage: run_palette_bench.sh BUILD_DIR [EFFECT_NUMBER...] (default: every effect)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
export ZX_BUILD_DIR=$build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}
best_of_three() { for _ in 1 2 3; do seconds "$@"; echo; done | sort -n | head -1; }

# mean_psnr DIR GIF: the GIF's frames as a viewer shows them (ffmpeg composites them) against
# DIR's frameNNN.ppm, frame by frame.
mean_psnr() {
  ffmpeg -v error -i "$1/frame%03d.ppm" -i "$1/$2" -lavfi \
    "[0]settb=1/25,setpts=N,format=rgb24[a];[1]settb=1/25,setpts=N,format=rgb24[b];[a][b]psnr=stats_file=$1/psnr.txt" \
    -f null - </dev/null
  sed -n 's/.*psnr_avg:\([^ ]*\).*/\1/p' "$1/psnr.txt" |
    awk '$1 == "inf" { $1 = 99 } { s += $1; n++ } END { printf "%.2f", n ? s / n : 0 }'
}

# The effects' names in the dialog's order.
mapfile -t effects < <(cd "$build/bin" && "$root/scripts/wine-run.sh" ./zxhost.exe --list-effects |
  tr -d '\r' | sed -E 's/^ *[0-9]+  (.*[^ ]) +(renders|no preview).*/\1/')

echo
echo "Best palette (--palette best) against ImageMagick's -colors 256, every effect's default build,"
echo "measured natively (this machine runs 32-bit code itself), the best of 3 runs each:"
printf '| %-30s | %6s | %-20s | %-20s | %-30s | %-28s |\n' "Effect" "frames" \
  "PSNR dB: best / IM" "dithered: best / IM" "seconds (plain, dithered): best / IM" "GIF bytes: best / gifsicle"
printf '|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..32})" "--------" \
  "$(printf -- '-%.0s' {1..22})" "$(printf -- '-%.0s' {1..22})" "$(printf -- '-%.0s' {1..32})" \
  "$(printf -- '-%.0s' {1..30})"
chosen=("${@:2}")
[ ${#chosen[@]} -gt 0 ] || chosen=("${!effects[@]}")
for i in "${chosen[@]}"; do
  dir=$work/$i
  mkdir -p "$dir"
  if ! (cd "$build/bin" && "$root/scripts/wine-run.sh" ./zxhost.exe --quiet --fresh --effect "$i" \
          --set Truecolour=1 --no-optimise --out "$dir/tc.png") >/dev/null 2>&1; then
    printf '| %-30s | %6s | not built |\n' "${effects[$i]}" "-"
    continue
  fi
  python3 "$root/tests/host/apng_frames.py" "$dir/tc.png" "$dir/split" >/dev/null
  frames=$(ls "$dir"/split-*.png | wc -l)
  convert $(for ((n = 0; n < frames; n++)); do echo "$dir/split-$n.png"; done) -alpha off \
    -scene 0 "$dir/frame%03d.ppm"
  rm -f "$dir"/split-*.png "$dir/tc.png"
  read -r _ ours ours_dither _ < <("$root/scripts/wine-run.sh" "$build/bin/palette_bench.exe" "$dir" | tr -d '\r')
  im=$(best_of_three convert "$dir"/frame*.ppm +dither -colors 256 null:)
  im_dither=$(best_of_three convert "$dir"/frame*.ppm -dither FloydSteinberg -colors 256 null:)
  convert "$dir"/frame*.ppm +dither -colors 256 "$dir/im.gif"
  convert "$dir"/frame*.ppm -dither FloydSteinberg -colors 256 "$dir/im-dither.gif"
  gifsicle -O3 "$dir/ours-whole.gif" -o "$dir/gifsicle.gif"
  printf '| %-30s | %6s | %-20s | %-20s | %-30s | %-28s |\n' "${effects[$i]}" "$frames" \
    "$(mean_psnr "$dir" ours.gif) / $(mean_psnr "$dir" im.gif)" \
    "$(mean_psnr "$dir" ours-dither.gif) / $(mean_psnr "$dir" im-dither.gif)" \
    "$ours, $ours_dither / $im, $im_dither" \
    "$(stat -c %s "$dir/ours.gif") / $(stat -c %s "$dir/gifsicle.gif")"
  rm -rf "$dir"
done
