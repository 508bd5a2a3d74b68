#!/usr/bin/env bash
# The tachometer page in the substitute host's screenshot: its curve editor shows the dial's
# three zones with the default curve over them (grey line, black points), counted in the
# editor's part of the picture with ImageMagick.
# Usage: editor_screenshot.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"

# Pixels of one exact colour in the editor's part of the screenshot.
count() { convert "$work/page.png" -crop 200x100+362+150 +repage -fill '#010203' +opaque "$1" \
  -fill white -opaque "$1" -fill black -opaque '#010203' -format '%[fx:round(mean*w*h)]' info:; }

"$here/../../scripts/wine-run.sh" "$bin/zxhost.exe" --fresh --effect Tachometer --press cancel \
  --screenshot "$work/page.png" >/dev/null 2>"$work/host.err"
status=$?
expect "host exit" 0 "$status"
for zone in '#FF0000 500' '#FFFF00 2000' '#FFFFFF 2000' '#606060 300' '#000000 250'; do
  set -- $zone
  n=$(count "$1")
  [ "$n" -gt "$2" ] || expect "pixels of $1 in the editor" "more than $2" "$n"
done

[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $((failures > 0))
