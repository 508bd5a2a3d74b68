#!/usr/bin/env bash
# Renders every effect's built-in build through zxhost.exe into BUILD_DIR/gallery: one GIF an
# effect and index.html showing them side by side, each with its frame count and size, its
# build time, its file size and what gifsicle -O3 makes of it; an effect that does not render
# yet shows its name and "not yet". Every run shares one display and one Wine server.
# Usage: gallery.sh BUILD_DIR (run inside scripts/with-display.sh).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/effect-runs.sh"
build=$(cd "${1:?usage: gallery.sh BUILD_DIR}" && pwd)
bin=$build/bin
out=$build/gallery
export ZX_BUILD_DIR=$build WINEPREFIX=$build/wineprefix WINEARCH=win32

effects=("Alien Overflight" "Altimeter" "Audio Spectrum" "Analog VU Meter (rectangular)"
  "Analog VU Meter (round)" "Bar Graph" "Bubble Chamber" "Countdown"
  "Digital VU Meter (horizontal)" "Digital VU Meter (vertical)" "Extraterrestrial Data Pad"
  "Jacob's Ladder" "Lissajous Figure" "Magic Eye" "Plasma Arc" "Radar" "Tachometer" "Sound Map"
  "Sound Scan" "Stopwatch")

rm -rf "$out"
mkdir -p "$out"
"$here/wine-prefix.sh"
# A server of our own that stays between the runs, ended when the gallery is done; a server
# that already runs (answering with a nonzero status) is left as it is.
own_server=
if wineserver -p </dev/null >/dev/null 2>&1; then
  own_server=1
  trap 'WINEPREFIX=$WINEPREFIX wineserver -k' EXIT
fi

html_escape() { sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g'; }
kb() { awk -v b="$1" 'BEGIN { printf "%.1f KB", b / 1024 }'; }

cells=
rendered=0
for i in "${!effects[@]}"; do
  name=${effects[$i]}
  file=$(printf '%02d-%s.gif' "$i" "$(effect_file "$name")")
  title=$(printf '%s' "$name" | html_escape)
  start=$(date +%s.%N)
  # The sound effects read "default.wav" from the current folder.
  (cd "$bin" && "$here/wine-run.sh" ./zxhost.exe --fresh --effect "$name" \
    --out "$out/$file" --log "$out/$file.jsonl" >/dev/null 2>&1)
  status=$?
  seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  rm -f "$out/$file.jsonl"
  if [ "$status" -ne 0 ] || [ ! -f "$out/$file" ]; then
    echo "gallery: $name: not yet"
    cells+="<figure class=\"none\"><div>not yet</div><figcaption><b>$title</b><br>not yet</figcaption></figure>"$'\n'
    continue
  fi
  frames=$(identify "$out/$file" | wc -l)
  size=$(identify -format '%W&times;%H' "$out/$file[0]")
  bytes=$(stat -c %s "$out/$file")
  gifsicle -O3 "$out/$file" -o "$out/gifsicle.tmp"
  theirs=$(stat -c %s "$out/gifsicle.tmp")
  rm -f "$out/gifsicle.tmp"
  rendered=$((rendered + 1))
  echo "gallery: $name: $frames frames, $bytes bytes (gifsicle -O3 $theirs), built in $seconds s"
  cells+="<figure><img src=\"$file\" alt=\"$title\"><figcaption><b>$title</b><br>$frames frames, $size<br>built in $seconds s<br>$(kb "$bytes"), gifsicle -O3 $(kb "$theirs")</figcaption></figure>"$'\n'
done

cat >"$out/index.html" <<HTML
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Zentrix #1: the effects</title>
<style>
body { font-family: sans-serif; background: #ddd; margin: 1em; }
main { display: flex; flex-wrap: wrap; gap: 12px; align-items: flex-start; }
figure { margin: 0; padding: 8px; background: #fff; border: 1px solid #aaa; text-align: center; }
figure img { display: block; margin: 0 auto 6px; }
figure.none div { width: 120px; height: 80px; line-height: 80px; background: #eee; color: #888; margin: 0 auto 6px; }
figcaption { font-size: 12px; line-height: 1.4; }
</style>
</head>
<body>
<h1>Zentrix #1: the effects</h1>
<p>Every effect's built-in settings, built through zxhost.exe: $rendered of ${#effects[@]} render.</p>
<main>
$cells</main>
</body>
</html>
HTML
echo "gallery: $out/index.html"
