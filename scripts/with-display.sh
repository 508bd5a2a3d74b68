#!/usr/bin/env bash
# Runs a command with an X display: the one in DISPLAY, or else a private Xvfb with a
# 24-bit screen that is started for the command and stopped when it ends. Everything the
# command starts (a whole test run, say) shares that one display.
#
# Xvfb picks a free display number itself and writes it to us once it accepts connections
# (-displayfd): the server's own lock decides, so two runs started at the same moment never
# share a display, and neither can stop the other's.
set -uo pipefail

if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi

number_file=$(mktemp) || { echo "with-display: no temporary file" >&2; exit 125; }
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" \
  >/dev/null 2>&1 &
xvfb_pid=$!

number=
for _ in $(seq 100); do
  if [ "$(wc -l <"$number_file")" -ge 1 ]; then
    number=$(head -n 1 "$number_file")
    break
  fi
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
rm -f "$number_file"

if [ -z "$number" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
  kill "$xvfb_pid" 2>/dev/null
  echo "with-display: could not start Xvfb" >&2
  exit 125
fi
export DISPLAY=":$number"

stop_xvfb() { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
trap stop_xvfb EXIT
trap 'exit 130' INT TERM

"$@"
