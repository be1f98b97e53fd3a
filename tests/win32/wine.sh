#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, as CTest's emulator: in the
# Wine prefix and on the X display that tests/win32/session.sh set up, or in
# a session of its own where none is running. A crash fails (Wine's
# debugger would otherwise wait on a dialog, or exit 0 without a display).
set -euo pipefail
export WINEDLLOVERRIDES="winedbg.exe=d;${WINEDLLOVERRIDES:-}"
export WINEDEBUG="${WINEDEBUG:--all}"
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$0")/session.sh" "$0" "$@"
fi
exec wine "$@"
