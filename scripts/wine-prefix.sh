#!/usr/bin/env bash
# Creates the Wine prefix named by WINEPREFIX once: a 32-bit prefix with the dialog fonts
# copied in, the common Windows font names mapped to the Liberation fonts, and top-level
# windows left unmanaged. Later calls return at once. Safe when several programs start at the
# same time.
set -euo pipefail
: "${WINEPREFIX:?}"
stamp=$WINEPREFIX/.zentrix-ready
# The registry settings have a stamp of their own, so that a prefix made before a setting
# was added gets it too.
settings_stamp=$WINEPREFIX/.zentrix-settings-2
[ -e "$stamp" ] && [ -e "$settings_stamp" ] && exit 0

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -e "$stamp" ] && [ -e "$settings_stamp" ] && exit 0

if [ ! -e "$stamp" ]; then
  echo "wine-prefix: creating $WINEPREFIX" >&2
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w

  fonts=$WINEPREFIX/drive_c/windows/Fonts
  mkdir -p "$fonts"
  for f in ms_sans_serif.ttf sserife.fon tahoma.ttf; do
    src=$(find /usr/share/wine /usr/share/fonts -name "$f" -print -quit 2>/dev/null)
    [ -n "$src" ] && cp "$src" "$fonts/"
  done
fi

# Top-level windows are left unmanaged: with no window manager on the display (Xvfb), Wine's
# X11 driver otherwise waits two seconds for one to confirm that a window it hides is
# withdrawn, every time a dialog closes. Wine then draws the windows' frames itself.
reg=$(mktemp --suffix=.reg)
cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
REG
wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1
wineserver -w
rm -f "$reg"
touch "$stamp" "$settings_stamp"
