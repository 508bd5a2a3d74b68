#!/usr/bin/env bash
# Builds every effect that renders from its built-in settings through zxhost.exe twice, with its
# frames stored as changes and whole (--no-optimise), and checks that ImageMagick composites
# both files to the same pictures, frame for frame, and that the changes are within a tenth of
# what gifsicle -O3 makes of the same frames; then the countdown with "&Supercompress" and
# "&Transparent" on, whose frames come with a transparent index of their own. Every effect
# renders: one whose build fails fails the test. Usage: effects_stored_as_changes.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"

effects=("Alien Overflight" "Altimeter" "Audio Spectrum" "Analog VU Meter (rectangular)"
  "Analog VU Meter (round)" "Bar Graph" "Bubble Chamber" "Countdown"
  "Digital VU Meter (horizontal)" "Digital VU Meter (vertical)" "Extraterrestrial Data Pad"
  "Jacob's Ladder" "Lissajous Figure" "Magic Eye" "Plasma Arc" "Radar" "Tachometer" "Sound Map"
  "Sound Scan" "Stopwatch")
# What a frame costs that repaints nothing: its control extension, its descriptor and one
# pixel's data. gifsicle folds such a frame into the one before; zxhost keeps every frame.
repeat_cost=23

# build NAME OUT [ARGS...]: the effect's default build; sets $status. The sound effects read
# "default.wav" from the current folder, as a host running in bin would.
build() {
  local name=$1 out=$2
  shift 2
  (cd "$bin" && "$here/../../scripts/wine-run.sh" ./zxhost.exe --fresh --effect "$name" "$@" \
    --out "$out" --log "$out.jsonl" >/dev/null 2>&1)
  status=$?
}

# same_pictures NAME FILE [ARGS...]: builds the effect both ways into FILE.gif and
# FILE-whole.gif and compares them; 1 when the build failed.
same_pictures() {
  local name=$1 file=$2 changes whole frames
  shift 2
  build "$name" "$file.gif" "$@"
  echo "-- $name $*"
  expect "$name exit" 0 "$status"
  [ "$status" -eq 0 ] || return 1
  build "$name" "$file-whole.gif" --no-optimise "$@"
  expect "$name whole exit" 0 "$status"
  changes=$(convert "$file.gif" -coalesce -depth 8 rgba:- | md5sum)
  whole=$(convert "$file-whole.gif" -coalesce -depth 8 rgba:- | md5sum)
  frames=$(identify "$file-whole.gif" | wc -l)
  expect "$name: same pictures" "$frames $whole" "$(identify "$file.gif" | wc -l) $changes"
  expect "$name: same delays" "$(identify -format '%T ' "$file-whole.gif")" \
    "$(identify -format '%T ' "$file.gif")"
}

rendered=0
for name in "${effects[@]}"; do
  file=$work/$(echo "$name" | tr -cd 'A-Za-z')
  same_pictures "$name" "$file" || continue
  frames=$(identify "$file-whole.gif" | wc -l)
  gifsicle -O3 "$file-whole.gif" -o "$file-gifsicle.gif"
  size=$(stat -c %s "$file.gif")
  theirs=$(stat -c %s "$file-gifsicle.gif")
  folded=$((frames - $(identify "$file-gifsicle.gif" | wc -l)))
  bound=$(((theirs + folded * repeat_cost) * 11 / 10))
  echo "   $size bytes; gifsicle -O3: $theirs ($folded repeated frames folded)"
  expect "$name: size within a tenth of gifsicle -O3" "at most $bound" \
    "$([ "$size" -le "$bound" ] && echo "at most $bound" || echo "$size")"
  rendered=$((rendered + 1))
done
expect "effects that render" "${#effects[@]}" "$rendered"
same_pictures Countdown "$work/supercompressed" --set MainSupercompress=1 --set MainTransparent=1

# The unchanged pixels of a supercompressed frame carry the frame's own transparent index, so a
# viewer keeps what the frames before showed there: the animation looks as the plain build does.
build Countdown "$work/plain.gif" --no-optimise
expect "supercompressed countdown looks as the plain one" \
  "$(convert "$work/plain.gif" -coalesce -depth 8 rgb:- | md5sum)" \
  "$(convert "$work/supercompressed-whole.gif" -coalesce -depth 8 rgb:- | md5sum)"

[ "$failures" -eq 0 ] && echo "$rendered effects: the same pictures, within the size"
exit $((failures > 0))
