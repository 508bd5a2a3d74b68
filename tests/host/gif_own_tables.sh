#!/usr/bin/env bash
# A frame's own colour table in the GIF holds only the entries its stored pixels use, moved
# to the front in their order, and every pixel keeps its colour. The scripted test plug-in
# hands frames of 4-bit images (tables of 16 entries): the still picture uses black, red (or
# yellow in a frame's own colours) and green, never blue. Usage: gif_own_tables.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"
cd "$work" || exit 1

host() {
  "$here/../../scripts/wine-run.sh" "$bin/zxhost.exe" --plugin "$bin/zxscript.dll" "$@" \
    >"$work/stdout" 2>"$work/stderr"
  status=$?
}

# own_tables FILE: for every frame, the entries of the colour table of its own ("-": none).
own_tables() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
at = 13 + (3 << ((data[10] & 7) + 1) if data[10] & 0x80 else 0)
def after_blocks(at):
    while data[at]:
        at += data[at] + 1
    return at + 1
tables = []
while data[at] != 0x3B:
    if data[at] == 0x21:
        at = after_blocks(at + 2)
        continue
    flags = data[at + 9]
    entries = 2 << (flags & 7) if flags & 0x80 else 0
    tables.append(str(entries) if entries else "-")
    at = after_blocks(at + 10 + 3 * entries + 1)
print("|".join(tables) + "|")
PY
}

# colours FILE FRAME: the colours of pixels (0,0), (2,0), (4,0) and (3,3) of the frame as a
# viewer shows it, as hexadecimal RGB.
colours() {
  convert "$1" -coalesce "$1-%d.png"
  convert "$1-$2.png" -alpha off -depth 8 -format \
    '%[hex:p{0,0}] %[hex:p{2,0}] %[hex:p{4,0}] %[hex:p{3,3}]' info:
}

# The still picture in the task's colours, then in its own twice (a table cut to black,
# yellow and green: 3 entries, stored as 4), then with the blue sprite over (3,3) in its own.
export ZXTEST_SCRIPT="new 12 8 2 4 -1; add 10 0 -1 still; add 10 0 -1 still local;
  add 10 0 -1 still local; add 10 0 -1 sprite local; end 1" ZXTEST_RESULTS="Z:$work/results.txt"
host --fresh --no-optimise --out "$work/whole.gif"
expect "whole: exit" 0 "$status"
expect "whole: own tables" "-|4|4|4|" "$(own_tables whole.gif)"
expect "whole: the task's colours" "000000 FF0000 00FF00 FF0000" "$(colours whole.gif 0)"
expect "whole: its own colours" "000000 FFFF00 00FF00 FFFF00" "$(colours whole.gif 1)"
expect "whole: its own colours with blue" "000000 FFFF00 00FF00 0000FF" "$(colours whole.gif 3)"

# Stored as changes, each own table is 2 entries: the first own frame repaints red as yellow
# and leaves the rest transparent (the entry of black, which it does not change); the second
# changes nothing (one pixel, left as it is); the sprite's pixels change to blue alone.
host --fresh --out "$work/changes.gif"
expect "changes: exit" 0 "$status"
expect "changes: the same pictures" "$(convert whole.gif -coalesce -depth 8 rgba:- | md5sum)" \
  "$(convert changes.gif -coalesce -depth 8 rgba:- | md5sum)"
expect "changes: own tables" "-|2|2|2|" "$(own_tables changes.gif)"

[ "$failures" -eq 0 ] && echo "every own-table check passed"
exit $((failures > 0))
