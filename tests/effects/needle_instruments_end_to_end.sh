#!/usr/bin/env bash
# Builds the four needle instruments through the real dialog in zxhost.exe and decodes the GIFs
# with ImageMagick: the gauges from their defaults (frame count, size, a needle that moves),
# and both analog VU meters with Match Time from a WAV that sox writes, whose delays must be
# those of the digital meter on the same sound and frame count.
# Usage: needle_instruments_end_to_end.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"

# How many different pictures the animation shows.
pictures() { convert "$work/$1.gif" -coalesce -format '%#\n' info: | sort -u | wc -l; }

echo "-- gauges from their defaults: 64 and 128 frames whose needles move"
build_gif tachometer --effect Tachometer
expect "tachometer exit" 0 "$status"
expect "tachometer sizes" "64 129 129" "$(identify -format '%w %h\n' "$work/tachometer.gif" | sort | uniq -c | sed 's/^ *//')"
[ "$(pictures tachometer)" -gt 30 ] || expect "tachometer needle moves" "more than 30 pictures" "$(pictures tachometer)"
build_gif altimeter --effect Altimeter
expect "altimeter exit" 0 "$status"
expect "altimeter sizes" "128 142 142" "$(identify -format '%w %h\n' "$work/altimeter.gif" | sort | uniq -c | sed 's/^ *//')"
[ "$(pictures altimeter)" -gt 60 ] || expect "altimeter hands move" "more than 60 pictures" "$(pictures altimeter)"

echo "-- the analog meters from their defaults: 128 frames of the sample sound"
build_gif rectangular --effect "Analog VU Meter (rectangular)"
expect "rectangular exit" 0 "$status"
expect "rectangular sizes" "128 286 120" "$(identify -format '%w %h\n' "$work/rectangular.gif" | sort | uniq -c | sed 's/^ *//')"
build_gif round --effect "Analog VU Meter (round)"
expect "round exit" 0 "$status"
expect "round sizes" "128 260 135" "$(identify -format '%w %h\n' "$work/round.gif" | sort | uniq -c | sed 's/^ *//')"

echo "-- with Match Time, the analog meters keep the digital meter's delays"
sox -n -r 8000 -c 2 -b 16 "$work/tone.wav" synth 3 sine 440 fade 1.5 3 0.5
build_gif digital --effect "Digital VU Meter (vertical)" --set "MainVUDigVertSound=Z:$work/tone.wav" \
  --set MainVUDigVertFrames=16 --set MainVUDigVertMatchTime=1
expect "digital exit" 0 "$status"
delays=$(identify -format '%T\n' "$work/digital.gif" | sort | uniq -c | sed 's/^ *//' | tr '\n' '|')
expect "digital delays" "16 18|" "$delays"
for meter in Square Round; do
  name="Analog VU Meter (rectangular)"
  [ $meter = Round ] && name="Analog VU Meter (round)"
  build_gif "match$meter" --effect "$name" --set "MainVUAnalog${meter}Sound=Z:$work/tone.wav" \
    --set "MainVUAnalog${meter}Frames=16" --set "MainVUAnalog${meter}MatchTime=1"
  expect "$meter exit" 0 "$status"
  expect "$meter delays" "$delays" \
    "$(identify -format '%T\n' "$work/match$meter.gif" | sort | uniq -c | sed 's/^ *//' | tr '\n' '|')"
done

[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $((failures > 0))
