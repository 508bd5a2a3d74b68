#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's 32-bit prefix (created on first use,
# with the fonts the dialogs need), with a silent, prompt-free Wine, an X display and a
# null sound device. Usage: wine-run.sh PROGRAM.exe [ARGS...]; the exit status is the
# program's.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The prefix lives in the build folder of the program run (the folder whose bin/ holds it,
# beside CMakeCache.txt), so that every build folder has its own; else in the tree's build/.
program_build=$(cd "$(dirname "${1:-.}")/.." 2>/dev/null && pwd || true)
if [ -z "${ZX_BUILD_DIR:-}" ] && [ -n "$program_build" ] && [ -f "$program_build/CMakeCache.txt" ]; then
  ZX_BUILD_DIR=$program_build
fi
build_dir=${ZX_BUILD_DIR:-$here/../build}

export WINEPREFIX=${WINEPREFIX:-$build_dir/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
# No sound card here: ALSA's null device gives Wine a wave-out device that accepts and
# finishes playback.
export ALSA_CONFIG_PATH=${ALSA_CONFIG_PATH:-$here/alsa-null.conf}

if [ -z "${DISPLAY:-}" ]; then
  # The program learns that nobody can see its windows: a dialog left to the user is refused.
  ZX_OWN_DISPLAY=1 ZX_PRIVATE_DISPLAY=1 exec "$here/with-display.sh" "$0" "$@"
fi

"$here/wine-prefix.sh"
# The prefix's server and its helper processes (services, the desktop) outlive the program.
# Started here, apart from the program's output streams, they hold none of them open, so that
# whoever reads them (a test runner, a pipe) sees them end when the program ends. A server
# that already runs answers at once with a nonzero status. Programs starting together wait
# for the one that starts the server until its helpers are up: a program let through
# earlier would start them itself, and they would hold its streams open until the server
# ends.
(
  flock 9
  if wineserver </dev/null >/dev/null 2>&1 9>&-; then
    wine wineboot </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.server-lock"
if [ -z "${ZX_OWN_DISPLAY:-}" ]; then
  exec wine "$@"
fi
# The display goes away with this program: let Wine's desktop and server end first.
unset ZX_OWN_DISPLAY
status=0
wine "$@" || status=$?
wineserver -w
exit $status
