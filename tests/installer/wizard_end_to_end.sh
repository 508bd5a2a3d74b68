#!/usr/bin/env bash
# The installer in a Wine prefix of this test's own: from the command line (installed and
# removed silently and through its entry's commands), then from welcome to close through its
# real wizard driven by wizard_tests.exe (fake hosts of each kind, a tampered copy,
# placements that fail); then the plug-in it installed runs in the substitute host on the
# samples it placed, and is removed again, its entry gone from the system's list of
# installed programs. Info-ZIP's unzip checks the archive the installer carries.
# Usage: wizard_end_to_end.sh BUILD_DIR
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"
run() { "$here/../../scripts/wine-run.sh" "$@"; }

export WINEPREFIX=$work/prefix WINEARCH=win32
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$work"' EXIT
"$here/../../scripts/wine-prefix.sh"
# A new prefix's documents folder is the Unix home, which every other prefix shares: the
# samples this test places and removes go to a documents folder of its own.
for documents in "$WINEPREFIX"/drive_c/users/*/Documents; do
  if [ -L "$documents" ]; then rm "$documents" && mkdir "$documents"; fi
done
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

# The programs the system lists as installed, as "key|||name" lines.
installed() { WINEDEBUG=-all wine uninstaller --list 2>/dev/null | tr -d '\r'; }
entry='Zentrix 1 Plugin|||Zentrix 1 Plugin'

# Without the wizard first (each of those tests removes what it installed), then the wizard,
# whose last installation stays for the runs below.
mkdir -p "$build/installer-screenshots"
export ZX_INSTALLER=$(windows "$bin/install.exe")
run "$bin/wizard_tests.exe" --gtest_filter='CommandLine.*' || failures=$((failures + 1))
expect "no entry in the installed programs before the wizard" "" "$(installed | grep -F "$entry" || true)"
ZX_TAMPERED_INSTALLER=$(windows "$work/tampered.exe") \
ZX_SCREENSHOTS=$(windows "$build/installer-screenshots") \
  run "$bin/wizard_tests.exe" --gtest_filter='Wizard.*' || failures=$((failures + 1))
expect "the entry in the installed programs after the installation" "$entry" \
  "$(installed | grep -F "$entry" || true)"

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

# Removed without questions: the entry goes from the list of installed programs.
status=0
run "$bin/install.exe" /UNINSTALL /S || status=$?
expect "the uninstallation's exit status" "0" "$status"
expect "no entry in the installed programs after the uninstallation" "" \
  "$(installed | grep -F "$entry" || true)"
expect "the plug-in removed" "no" "$([ -e "$WINEPREFIX/drive_c/Hosts/Framolt/plugin/zxfxplg1.dll" ] && echo yes || echo no)"

exit $((failures > 0))
