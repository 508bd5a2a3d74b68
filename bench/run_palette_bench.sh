#!/usr/bin/env bash
# The host's best palette (--palette best) against ImageMagick's 256-colour reduction, on
# every effect's default build, in one run: each effect is built once in true colour through
# zxhost, its frames are reduced by the host (palette_bench.exe) and by ImageMagick
# (`convert frames +dither -colors 256`, and with `-dither FloydSteinberg`).
#
# Times are of the reduction alone: the processor time (user and system, every thread), which
# a machine busy with other work changes far less than the time that passes, and beside it in
# brackets the time that passed. Ours are measured inside the host process around the
# reduction, the best of three; ImageMagick's as `convert` reading the frames, reducing them
# and writing the result as MIFF (a plain dump of its colour maps and indices), less the best
# of three runs of `convert` reading the same frames and writing them as true-colour MIFF. Its
# plain reduction is timed three times and the best taken; its dithered one, which takes ten
# seconds and more, once.
#
# Every result is measured against the true-colour frames: the mean over the frames of the
# PSNR over red, green and blue (identical frames count as 99 dB), ours from the GIF the
# host writes as ffmpeg decodes it, ImageMagick's from its own result. Our GIF is set against
# gifsicle -O3 of the same frames stored whole.
#
# The builds run in a Wine prefix of the bench's own (the build folder's palette-bench-prefix),
# whose processes end with it, so that `--fresh` never touches the settings of tests running
# at the same time.
# Usage: run_palette_bench.sh BUILD_DIR [EFFECT_NUMBER...] (default: every effect)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
export ZX_BUILD_DIR=$build
export WINEPREFIX=$build/palette-bench-prefix
work=$(mktemp -d)
finish() {
  rm -rf "$work"
  wineserver -k 2>/dev/null || true # this prefix's server only
}
trap finish EXIT

# timed COMMAND...: "CPU ELAPSED", the processor seconds (user + system) the command took
# and the seconds that passed.
timed() {
  local TIMEFORMAT='%3U %3S %3R' t
  t=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk -v t="$t" 'BEGIN { split(t, p, " "); printf "%.3f %.3f\n", p[1] + p[2], p[3] }'
}
# The least processor and the least elapsed time of three runs.
best_of_three() {
  for _ in 1 2 3; do timed "$@"; done |
    awk 'NR == 1 || $1 < c { c = $1 } NR == 1 || $2 < e { e = $2 } END { printf "%.3f %.3f\n", c, e }'
}
# minus "C1 E1" "C2 E2": the first pair less the second, never below zero.
minus() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " ")
    c = x[1] - y[1]; e = x[2] - y[2]; printf "%.3f %.3f\n", (c > 0 ? c : 0), (e > 0 ? e : 0) }'
}
# pair OURS IM: "ours/IM (ours/IM)": processor seconds, then elapsed ones in brackets.
pair() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " ")
    printf "%.2f/%.2f (%.2f/%.2f)", x[1], y[1], x[2], y[2] }'
}

# mean_psnr DIR INPUT...: the frames ffmpeg decodes from INPUT (a GIF it composites, or an
# image sequence) against DIR's frameNNN.ppm, frame by frame.
mean_psnr() {
  local dir=$1
  shift
  ffmpeg -v error -i "$dir/frame%03d.ppm" "$@" -lavfi \
    "[0]settb=1/25,setpts=N,format=rgb24[a];[1]settb=1/25,setpts=N,format=rgb24[b];[a][b]psnr=stats_file=$dir/psnr.txt" \
    -f null - </dev/null
  sed -n 's/.*psnr_avg:\([^ ]*\).*/\1/p' "$dir/psnr.txt" |
    awk '$1 == "inf" { $1 = 99 } { s += $1; n++ } END { printf "%.2f", n ? s / n : 0 }'
}

# ImageMagick's result as frames ffmpeg reads exactly.
im_psnr() {
  convert "$1/$2.miff" -scene 0 "$1/$2-%03d.png"
  mean_psnr "$1" -i "$1/$2-%03d.png"
}

# The effects' names in the dialog's order.
mapfile -t effects < <(cd "$build/bin" && "$root/scripts/wine-run.sh" ./zxhost.exe --list-effects |
  tr -d '\r' | sed -E 's/^ *[0-9]+  (.*[^ ]) +(renders|no preview).*/\1/')

echo
echo "Best palette (--palette best) against ImageMagick's -colors 256, every effect's default build,"
echo "measured natively (this machine runs 32-bit code itself); load when it began: $(cut -d' ' -f1-3 /proc/loadavg)."
echo "Seconds of the reduction alone: processor (elapsed), plain the best of 3 runs, ImageMagick's"
echo "dithered one run:"
row() { printf '| %-30s | %6s | %-12s | %-12s | %-25s | %-25s | %-24s |\n' "$@"; }
row "Effect" "frames" "PSNR ours/IM" "dithered" "seconds ours/IM" "dithered" "GIF bytes ours/gifsicle"
row "$(printf -- '-%.0s' {1..30})" "------" "------------" "------------" "$(printf -- '-%.0s' {1..25})" \
  "$(printf -- '-%.0s' {1..25})" "$(printf -- '-%.0s' {1..24})" | tr ' ' '-'
chosen=("${@:2}")
[ ${#chosen[@]} -gt 0 ] || chosen=("${!effects[@]}")
for i in "${chosen[@]}"; do
  dir=$work/$i
  mkdir -p "$dir"
  if ! (cd "$build/bin" && "$root/scripts/wine-run.sh" ./zxhost.exe --quiet --fresh --effect "$i" \
          --set Truecolour=1 --no-optimise --out "$dir/tc.png") >/dev/null 2>&1; then
    row "${effects[$i]}" "-" "not built" "" "" "" ""
    continue
  fi
  python3 "$root/tests/host/apng_frames.py" "$dir/tc.png" "$dir/split" >/dev/null
  frames=$(ls "$dir"/split-*.png | wc -l)
  convert $(for ((n = 0; n < frames; n++)); do echo "$dir/split-$n.png"; done) -alpha off \
    -scene 0 "$dir/frame%03d.ppm"
  rm -f "$dir"/split-*.png "$dir/tc.png"

  read -r _ cpu cpu_dither _ elapsed elapsed_dither _ < <(
    "$root/scripts/wine-run.sh" "$build/bin/palette_bench.exe" "$dir" | tr -d '\r')
  reading=$(best_of_three convert "$dir"/frame*.ppm "$dir/tc.miff")
  im=$(minus "$(best_of_three convert "$dir"/frame*.ppm +dither -colors 256 "$dir/im.miff")" "$reading")
  im_dither=$(minus "$(timed convert "$dir"/frame*.ppm -dither FloydSteinberg -colors 256 \
    "$dir/im-dither.miff")" "$reading")
  gifsicle -O3 "$dir/ours-whole.gif" -o "$dir/gifsicle.gif"
  ours_bytes=$(stat -c %s "$dir/ours.gif") gifsicle_bytes=$(stat -c %s "$dir/gifsicle.gif")
  row "${effects[$i]}" "$frames" \
    "$(mean_psnr "$dir" -i "$dir/ours.gif")/$(im_psnr "$dir" im)" \
    "$(mean_psnr "$dir" -i "$dir/ours-dither.gif")/$(im_psnr "$dir" im-dither)" \
    "$(pair "$cpu $elapsed" "$im")" "$(pair "$cpu_dither $elapsed_dither" "$im_dither")" \
    "$ours_bytes/$gifsicle_bytes ($(awk -v a="$ours_bytes" -v b="$gifsicle_bytes" 'BEGIN { printf "%.2f", a / b }'))"
  rm -rf "$dir"
done
