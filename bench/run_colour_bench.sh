#!/usr/bin/env bash
# Runs the colour-reduction benchmark and, on the same frames in the same run, ImageMagick's
# reduction to one shared palette with Floyd-Steinberg dithering (each the best of three runs,
# the machine being shared), then measures both results against the source frames: the mean
# over the frames of ImageMagick's PSNR. Where the
# plug-in's 32-bit code runs under qemu's user-mode emulator, ImageMagick is also timed under
# the same emulator, so that both sides are measured on equal terms.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../build}
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT

if [ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] && grep -q enabled /proc/sys/fs/binfmt_misc/qemu-i386; then
  where="under qemu's user-mode emulator (this machine runs 32-bit code only through it)"
  emulated=1
else
  where="natively (this machine runs 32-bit code itself)"
  emulated=
fi

"$here/../scripts/wine-run.sh" "$build/bin/colour_bench.exe" "$frames" | tr -d '\r' | tee "$frames/ours.txt"
ours=$(sed -n 's/^whole reduction (palette, then dithered remap, \([0-9]*\) threads): \([0-9.]*\) s$/\2 \1/p' "$frames/ours.txt")
ours_seconds=${ours% *}
threads=${ours#* }

# Seconds taken by a command.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
}

imagemagick() {
  "$@" /usr/bin/convert "$frames"/frame*.ppm -dither FloydSteinberg +map "$frames/reduced.gif"
}
# The best of three runs of a command.
best_seconds() {
  for _ in 1 2 3; do seconds "$@"; echo; done | sort -n | head -1
}
im_seconds=$(best_seconds imagemagick)
if [ -n "$emulated" ] && [ -x /usr/bin/qemu-x86_64-static ]; then
  im_emulated=$(best_seconds imagemagick /usr/bin/qemu-x86_64-static)
fi

# The mean over the frames of the PSNR of reduced frames (PREFIXnnn.ppm) against the source.
mean_psnr() {
  local prefix=$1
  for source in "$frames"/frame*.ppm; do
    n=${source##*/frame}
    compare -metric PSNR "$source" "$frames/$prefix$n" null: 2>&1 || true
    echo
  done | awk '$1 ~ /^[0-9.]+$/ { sum += $1; count++ } $1 == "inf" { sum += 99; count++ }
              END { if (count) printf "%.2f", sum / count; else printf "n/a" }'
}
convert "$frames/reduced.gif" -scene 0 "$frames/im%03d.ppm"
ours_psnr=$(mean_psnr ours)
im_psnr=$(mean_psnr im)

echo
echo "Colour reduction, 128 frames of 256 x 256 (quantise + dithered remap), best of 3 runs each,"
echo "measured $where:"
printf '| %-58s | %7s | %14s |\n' "reduction" "seconds" "mean PSNR (dB)"
printf '| %-58s | %7.2f | %14s |\n' "plug-in (palette, then dithered remap, $threads threads)" "$ours_seconds" "$ours_psnr"
printf '| %-58s | %7.2f | %14s |\n' "ImageMagick convert -dither FloydSteinberg +map, native" "$im_seconds" "$im_psnr"
if [ -n "${im_emulated:-}" ]; then
  printf '| %-58s | %7.2f | %14s |\n' "ImageMagick, under the same emulator as the plug-in" "$im_emulated" "$im_psnr"
fi
awk -v o="$ours_seconds" -v m="$im_seconds" \
  'BEGIN { if (o > 0) printf "The plug-in'"'"'s reduction takes 1/%.1f of ImageMagick'"'"'s time.\n", m / o }'
