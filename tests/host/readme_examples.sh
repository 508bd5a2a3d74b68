#!/usr/bin/env bash
# Runs every command of README.md's example blocks marked "<!-- tested: linux -->" or
# "<!-- tested: windows -->", so that an example that stops working fails the suite. Linux
# lines run as they stand from the source folder, with ~ a scratch folder and build/ the build
# under test; Windows lines run through the same host under Wine from a scratch folder, C:
# being the prefix's drive. Each must exit 0; each --out file must hold an animation.
# Usage: readme_examples.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"
root=$(cd "$here/../.." && pwd)

# The README's tested blocks, one command a line: "linux<TAB>bash text" (continuations
# joined) or "windows<TAB>JSON array of the arguments as cmd.exe would split them".
examples() {
  python3 - "$root/README.md" <<'PY'
import json, re, shlex, sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
i = 0
while i < len(lines):
    marker = re.match(r"<!-- tested: (linux|windows) -->", lines[i])
    i += 1
    if not marker:
        continue
    while not lines[i].startswith("```"):
        i += 1
    i += 1
    command = ""
    while not lines[i].startswith("```"):
        command += lines[i]
        i += 1
        if command.endswith("\\"):
            command = command[:-1]
            continue
        if command.strip():
            if marker.group(1) == "linux":
                print("linux\t" + command)
            else:
                lexer = shlex.shlex(command, posix=True)
                lexer.whitespace_split, lexer.escape, lexer.commenters = True, "", ""
                print("windows\t" + json.dumps(list(lexer)))
        command = ""
PY
}

# check_out WHAT FILE: the file an example wrote holds more than one frame (a video: decoded).
check_out() {
  local frames
  case "$2" in
    *.gif) frames=$(identify "$2" 2>/dev/null | wc -l) ;;
    *.png) frames=$(python3 "$here/apng_frames.py" "$2" "$work/split" 2>/dev/null | head -1 | cut -d' ' -f2) ;;
    *.mp4) frames=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 "$2") ;;
  esac
  expect "$1: frames in $2" "yes" "$([ "${frames:-0}" -gt 1 ] && echo yes || echo "no (${frames:-0})")"
}

prefix_c=${WINEPREFIX:-$build/wineprefix}/drive_c
made_sounds=
mkdir -p "$work/home" "$work/windows"
count=0
while IFS=$'\t' read -r kind command; do
  count=$((count + 1))
  echo "-- $command"
  if [ "$kind" = linux ]; then
    # The example's own words, with the build under test and a scratch home.
    command=${command//build\/bin\//$bin/}
    (cd "$root" && HOME=$work/home eval "$command") >"$work/stdout" 2>"$work/stderr"
    status=$?
    outs=$(grep -o -- '--out [^ ]*' <<<"$command" | cut -d' ' -f2 | sed "s|^~|$work/home|")
  else
    mapfile -t args < <(jq -r '.[]' <<<"$command")
    [ "${args[0]}" = zxhost.exe ] || { expect "windows example starts with zxhost.exe" zxhost.exe "${args[0]}"; continue; }
    for arg in "${args[@]}"; do
      # A Windows path on C: the example names: the sample sound stands in for the user's.
      if [[ $arg =~ ^C:\\(.*\.wav)$ ]]; then
        file=$prefix_c/${BASH_REMATCH[1]//\\//}
        if [ ! -e "$file" ]; then
          mkdir -p "$(dirname "$file")" && cp "$bin/default.wav" "$file" && made_sounds+=" $file"
        fi
      fi
    done
    (cd "$work/windows" && "$root/scripts/wine-run.sh" "$bin/zxhost.exe" "${args[@]:1}") \
      >"$work/stdout" 2>"$work/stderr"
    status=$?
    outs=$(for ((n = 1; n + 1 < ${#args[@]}; n++)); do
             [ "${args[$n]}" = --out ] && echo "$work/windows/${args[$n + 1]}"; done)
  fi
  expect "exit of: $command" 0 "$status"
  [ "$status" -eq 0 ] || sed 's/^/  stderr: /' "$work/stderr"
  for out in $outs; do check_out "$command" "$out"; done
  case "$command" in
    *--info*) expect "--info prints the name" "Zentrix #1" "$(cat "$work/stdout")" ;;
    *--list-effects*) expect "--list-effects names the countdown" "7 Countdown" \
      "$(grep -o '^ *7  Countdown' "$work/stdout" | tr -s ' ' | sed 's/^ //')" ;;
    *--list-settings*) expect "--list-settings shows the page's seconds" "yes" \
      "$(grep -q '^Seconds' "$work/stdout" && echo yes || echo no)" ;;
  esac
done < <(examples)

for file in $made_sounds; do rm -f "$file"; done
rmdir "$prefix_c/Sounds" 2>/dev/null
expect "examples found in README.md" "yes" "$([ "$count" -ge 8 ] && echo yes || echo "no ($count)")"
[ "$failures" -eq 0 ] && echo "every README example ran as expected"
exit $((failures > 0))
