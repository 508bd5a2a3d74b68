#!/usr/bin/env bash
# The installer from welcome to close in a Wine prefix of this test's own, through its real
# wizard driven by wizard_tests.exe (fake hosts of each kind, a tampered copy, placements
# that fail); then the plug-in it installed runs in the substitute host on the samples it
# placed, and Info-ZIP's unzip checks the archive the installer carries.
# Usage: wizard_end_to_end.sh BUILD_DIR
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"
run() { "$here/../../scripts/wine-run.sh" "$@"; }

export WINEPREFIX=$work/prefix WINEARCH=win32
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$work"' EXIT
"$here/../../scripts/wine-prefix.sh"
windows() { printf 'Z:%s' "${1//\//\\}"; }
payload=$build/generated/payload.zip
expect "unzip -t accepts the archive" "0" "$(unzip -tq "$payload" >/dev/null 2>&1; echo $?)"

# The help it carries shows every effect built from its defaults, an animated picture each,
# and holds every topic the plug-in's dialogs ask for.
unzip -q "$payload" 'zxfxplg1*' -d "$work/help"
help=$work/help/zxfxplg1.html
for nn in $(seq -w 0 19); do
  expect "help picture $nn shown and animated" "shown, animated" \
    "$(grep -q "src=\"zxfxplg1-$nn.gif\"" "$help" && echo -n shown), $(
      [ "$(identify "$work/help/zxfxplg1-$nn.gif" 2>/dev/null | wc -l)" -gt 1 ] && echo animated)"
done
expect "no effect left unrendered in the help" 0 "$(grep -c 'not yet rendered' "$help")"
for topic in TEXT ADVANCED ABOUT RADAR TACHOMETER ALTIMETER; do
  expect "help topic $topic" 1 "$(grep -c "id=\"$topic\"" "$help")"
done

# A copy of the installer with one byte of its archive changed.
python3 - "$bin/install.exe" "$payload" "$work/tampered.exe" <<'PY'
import sys
program, archive = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
at = program.find(archive)
assert at > 0 and program.find(archive, at + 1) < 0, 'the archive is not in the installer once'
changed = bytearray(program)
changed[at + len(archive) // 2] ^= 0x01
open(sys.argv[3], 'wb').write(changed)
PY

mkdir -p "$build/installer-screenshots"
ZX_INSTALLER=$(windows "$bin/install.exe") ZX_TAMPERED_INSTALLER=$(windows "$work/tampered.exe") \
ZX_SCREENSHOTS=$(windows "$build/installer-screenshots") \
  run "$bin/wizard_tests.exe" || failures=$((failures + 1))

# The plug-in the installer left for the second host, in the substitute host, from a folder
# without samples: the settings the installer seeded lead it to the placed ones.
plugin='C:\Hosts\Framolt\plugin\zxfxplg1.dll'
for effect in "Extraterrestrial Data Pad" "Digital VU Meter (vertical)" "Bar Graph"; do
  name=${effect//[^A-Za-z]/}
  status=0
  (cd "$work" && run "$bin/zxhost.exe" --plugin "$plugin" --effect "$effect" --press build \
    --out "$work/$name.gif" --log "$work/$name.jsonl" >/dev/null 2>"$work/$name.err") || status=$?
  expect "$effect: the host's exit status" "0" "$status"
  expect "$effect: messages" "" "$(grep '"op":"message"' "$work/$name.jsonl" || true)"
  expect "$effect: frames in the document" "yes" \
    "$([ "$(identify "$work/$name.gif" 2>/dev/null | wc -l)" -gt 1 ] && echo yes || echo no)"
done
# The data pad from the placed text looks like the one built beside the programs' samples.
build_gif reference --effect "Extraterrestrial Data Pad"
pictures() { convert "$1" -coalesce -depth 8 rgba:- | md5sum; }
expect "the data pad from the placed text" "$(pictures "$work/reference.gif")" \
  "$(pictures "$work/ExtraterrestrialDataPad.gif")"

exit $((failures > 0))
