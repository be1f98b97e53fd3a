#!/usr/bin/env bash
# Runs a command as a client of a real Wayland compositor: weston with its
# headless back end, started here on a socket of its own and ended afterwards.
# Usage: on_weston.sh COMMAND [ARGS...]; the command gets WAYLAND_DISPLAY and
# ONDRAVA_TEST_PLATFORM=wayland.
set -euo pipefail
runtime="$(mktemp -d)"
chmod 700 "$runtime"
weston_pid=""
cleanup() {
  if [ -n "$weston_pid" ]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$runtime"
socket="ondrava-$$"
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  --width=1280 --height=1024 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
end=$((SECONDS + 60))
until [ -S "$runtime/$socket" ]; do
  kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime/weston.log" >&2; exit 1; }
  [ $SECONDS -lt $end ] || { echo "weston did not start" >&2; exit 1; }
  sleep 0.05
done
# Under the leak checker: the whole stack of each allocation, since Qt's
# Wayland client loads Mesa's EGL driver and unloads it before the check,
# and only whole stacks still name a library that the suppressions list.
if [ -n "${LSAN_OPTIONS:-}" ]; then export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0"; fi
WAYLAND_DISPLAY="$socket" ONDRAVA_TEST_PLATFORM=wayland QT_QPA_PLATFORM=wayland "$@"
