#!/usr/bin/env bash
# Videos through ffmpeg: zxhost.exe under Wine runs the Unix ffmpeg, learns how it ended, and
# leaves a whole video or nothing. Checked with ffprobe and by decoding the video and its
# sound with ffmpeg: the frames' times and repeats (the scripted plug-in's fixtures), the
# padding of odd sizes, ffmpeg's errors shown, a missing ffmpeg refused before anything is
# built, and the vertical digital VU meter in sync with a sound of bursts made by sox.
# Usage: video_end_to_end.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"
cd "$work" || exit 1

# host [ARGS...]: runs the host from the programs' folder (the samples beside it); sets $status.
host() {
  (cd "$bin" && "$here/../../scripts/wine-run.sh" "$bin/zxhost.exe" "$@") \
    >"$work/stdout" 2>"$work/stderr"
  status=$?
}
script() {
  export ZXTEST_SCRIPT=$1 ZXTEST_RESULTS="Z:$work/results.txt"
}
# probe FILE FIELD...: ffprobe's answer for each stream, "value,value|".
probe() {
  local file=$1 fields
  shift
  fields=$(printf '.%s,' codec_type "$@")
  ffprobe -v error -show_streams -of json "$file" | jq -r ".streams[] | [${fields%,}] | map(tostring) | join(\",\")" | tr '\n' '|'
}
# Every decoded video frame's md5, one a line.
frame_sums() { ffmpeg -v error -i "$1" -map 0:v -f framemd5 - | grep -v '^#' | cut -d, -f6; }

temp_folder=$(find "${WINEPREFIX:-$build/wineprefix}/drive_c/users" -maxdepth 4 -ipath '*/AppData/Local/Temp' | head -1)
temp_before=$(ls "$temp_folder" 2>/dev/null | grep -c '^zx')

echo "-- every frame for exactly its delay: a constant rate, frames repeated"
# Delays of 10, 20 and 30 hundredths: 10 frames a second, the frames shown 1, 2 and 3 times.
script "new 64 32 8 3 0; add 10 0 -1; add 20 0 -1; add 30 0 -1; end 1"
host --plugin "$bin/zxscript.dll" --out "$work/timed.mp4"
expect "timed: exit" 0 "$status"
expect "timed: streams" "video,h264,yuv420p,64,32,10/1|" \
  "$(probe timed.mp4 codec_name pix_fmt width height r_frame_rate)"
expect "timed: frame times" "0.000000 0.100000 0.200000 0.300000 0.400000 0.500000" \
  "$(ffprobe -v error -select_streams v -show_frames -of json timed.mp4 | jq -r '[.frames[].pts_time] | join(" ")')"
expect "timed: length" "0.600000" "$(ffprobe -v error -select_streams v -show_entries stream=duration -of csv=p=0 timed.mp4)"
sums=($(frame_sums timed.mp4))
expect "timed: repeats show the same picture" "yes yes yes" \
  "$([ "${sums[1]}" = "${sums[2]}" ] && echo yes) $([ "${sums[3]}" = "${sums[4]}" ] && echo yes) $([ "${sums[4]}" = "${sums[5]}" ] && echo yes)"
expect "timed: each frame its own picture" "3" "$(printf '%s\n' "${sums[0]}" "${sums[1]}" "${sums[3]}" | sort -u | wc -l)"
expect "timed: no loop, no sound" "0" "$(ffprobe -v error -select_streams a -show_entries stream=index -of csv=p=0 timed.mp4 | wc -l)"

echo "-- odd sizes padded with the background colour, and said so; WebM and Matroska"
script "new 5 3 8 2 0; add 4 0 -1 still; add 4 0 -1 still; end 1"
for format in webm mkv; do
  host --plugin "$bin/zxscript.dll" --out "$work/odd.$format"
  expect "odd $format: exit" 0 "$status"
  expect "odd $format: padded, said" \
    "zxhost: the frames are 5 x 3, and the video takes only even sizes: it is 6 x 4, padded on the right and at the bottom with the background colour #000000" \
    "$(grep -F 'padded' stderr | tr -d '\r')"
done
expect "odd webm: VP9" "video,vp9,6,4|" "$(probe odd.webm codec_name width height)"
expect "odd mkv: H.264" "video,h264,6,4|" "$(probe odd.mkv codec_name width height)"
# The padding column and row are the background colour (black) in the decoded picture.
expect "odd: padding is black" "0 of 4" \
  "$(ffmpeg -v error -i odd.mkv -frames:v 1 -vf format=gray,crop=1:4:5:0 -f rawvideo -pix_fmt gray - | od -An -tu1 | awk '{ for (i = 1; i <= NF; i++) if ($i > 20) n++ } END { print n + 0 " of " NF }')"

echo "-- ffmpeg's own errors shown, how it ended learnt, nothing left behind"
# A stand-in that lists the encoders, then fails as an encoder would.
cat >"$work/failing-ffmpeg" <<'SH'
#!/bin/sh
case "$*" in
  *-encoders*) printf ' V..... libx264 H.264\n A..... aac AAC\n' ;;
  *) echo "failing-ffmpeg: the encoder gave up" >&2; exit 3 ;;
esac
SH
chmod +x "$work/failing-ffmpeg"
script "new 64 32 8 1 0; add 10 0 -1; end 1"
host --plugin "$bin/zxscript.dll" --ffmpeg "$work/failing-ffmpeg" --out "$work/failed.mp4"
expect "failing ffmpeg: exit" 1 "$status"
expect "failing ffmpeg: its words shown" "failing-ffmpeg: the encoder gave up" "$(grep -o 'failing-ffmpeg: .*' stderr | tr -d '\r')"
expect "failing ffmpeg: its status learnt" "1" "$(grep -c 'ffmpeg failed (exit status 3; its messages are above): nothing was written' stderr)"
expect "failing ffmpeg: no video, no temporary file" "" "$(ls "$work" | grep -E '^failed|\.tmp$')"

echo "-- no ffmpeg: refused before anything is built, the settings file left as it was"
settings_file=$(find "${WINEPREFIX:-$build/wineprefix}/drive_c/users" -iname ZXFXPLG1.INI | head -1)
before=$(md5sum <"$settings_file")
# A PATH with every program but ffmpeg.
mkdir -p "$work/path"
for program in /usr/bin/* /usr/local/bin/*; do
  case "${program##*/}" in ffmpeg) ;; *) ln -sf "$program" "$work/path/" ;; esac
done
while IFS='|' read -r what message path args; do
  eval "PATH='$path' host --effect Radar --set MainDelay=5 $args --log $work/refused.jsonl"
  expect "$what: exit" 2 "$status"
  expect "$what: one line" "$message" "$(grep -oF -- "$message" stderr | head -1)"
  expect "$what: one line only" "1" "$(grep -c . stderr)"
  expect "$what: nothing built" "" "$(jq -r 'select(.op == "press") | .button' refused.jsonl 2>/dev/null)"
  expect "$what: settings file untouched" "$before" "$(md5sum <"$settings_file")"
  expect "$what: no video" "no file" "$([ -e "$work/none.mp4" ] && echo file || echo no file)"
done <<CASES
not on the PATH|zxhost: a video needs ffmpeg, and the PATH has none: install it (on Debian: apt-get install ffmpeg) or name it with --ffmpeg PATH|$work/path|--out $work/none.mp4
not there|zxhost: --ffmpeg Z:${work//\//\\}\\missing: Z:${work//\//\\}\\missing is not a file|$PATH|--ffmpeg $work/missing --out $work/none.mp4
not runnable|zxhost: ffmpeg (/bin/false) could not be run: exit status 1|$PATH|--ffmpeg /bin/false --out $work/none.mp4
lacking the encoder|zxhost: ffmpeg ($work/failing-ffmpeg) lacks the libvpx-vp9 encoder a .webm video needs|$PATH|--ffmpeg $work/failing-ffmpeg --out $work/none.webm
CASES

echo "-- in sync: the vertical VU meter with Match Time, over bursts at 1.0, 2.5 and 4.0 s"
# Five seconds of silence with a tenth of a second of 1 kHz at each burst; 100 frames of the
# meter then last 5 hundredths each (5000 ms / 100 frames), and burst b starts frame 20 b.
sox -n -r 44100 -c 2 -b 16 burst.wav synth 0.1 sine 1000
for seconds in 1.0 1.4 1.4 0.9; do sox -n -r 44100 -c 2 -b 16 "quiet$seconds.wav" trim 0 "$seconds"; done
sox quiet1.0.wav burst.wav quiet1.4.wav burst.wav quiet1.4.wav burst.wav quiet0.9.wav bursts.wav
host --fresh --effect "Digital VU Meter (vertical)" --sound "$work/bursts.wav" \
  --set MainVUDigVertFrames=100 --set MainVUDigVertMatchTime=1 --out "$work/meter.mp4"
expect "meter: exit" 0 "$status"
expect "meter: said the sound" "1" "$(grep -c 'with the sound Z:.*bursts.wav' stderr)"
expect "meter: streams" "video,h264,yuv420p,0.000000|audio,aac,null,0.000000|" \
  "$(probe meter.mp4 codec_name pix_fmt start_time)"
sound=$(soxi -D bursts.wav)
for type in v a; do
  length=$(ffprobe -v error -select_streams $type -show_entries stream=duration -of csv=p=0 meter.mp4)
  expect "meter: $type track as long as the sound (within a frame)" "yes" \
    "$(awk -v a="$length" -v b="$sound" 'BEGIN { d = a - b; print (d < 0 ? -d : d) <= 0.05 ? "yes" : "no " a }')"
done
# The brightest frame near each burst (mean grey of the decoded frames), and the first loud
# twentieth of a second of the decoded sound: both within one frame of the burst.
size=$(probe meter.mp4 width height | cut -d'|' -f1 | cut -d, -f2,3 | tr , x)
ffmpeg -v error -i meter.mp4 -map 0:v -f rawvideo -pix_fmt gray meter.grey
ffmpeg -v error -i meter.mp4 -map 0:a -ac 1 -ar 8000 -f s16le meter.pcm
expect "meter: frames and sound at the bursts" "20 50 80|20 50 80" "$(python3 - "$size" <<'PY'
import struct, sys
w, h = map(int, sys.argv[1].split("x"))
data = open("meter.grey", "rb").read()
means = [sum(data[i:i + w * h]) / (w * h) for i in range(0, len(data), w * h)]
brightest = [max(range(b - 8, b + 9), key=lambda f: means[f]) for b in (20, 50, 80)]
pcm = open("meter.pcm", "rb").read()
samples = struct.unpack("<%dh" % (len(pcm) // 2), pcm)
frames = [max(abs(s) for s in samples[f * 400:(f + 1) * 400] or [0]) for f in range(len(samples) // 400)]
loud = [next(f for f in range(b - 8, b + 9) if frames[f] > 8000) for b in (20, 50, 80)]
near = lambda found: " ".join(str(b) if abs(f - b) <= 1 else "frame %d" % f for f, b in zip(found, (20, 50, 80)))
print(near(brightest) + "|" + near(loud))
PY
)"
expect "no temporary file left" "$temp_before" "$(ls "$temp_folder" 2>/dev/null | grep -c '^zx')"

[ "$failures" -eq 0 ] && echo "every video check passed"
exit $((failures > 0))
