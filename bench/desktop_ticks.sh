#!/usr/bin/env bash
# The desktops' work at each refresh at 3840 × 2160 (bench/TickBench.cpp),
# on a screen a little larger: Qt under X11 (Xvfb; as it chooses by itself,
# and with OpenGL asked for), Qt under Wayland
# (weston's headless back end) and the Windows build under Wine (Xvfb with
# openbox, with GDI as it chooses by itself and with OpenGL asked for), each
# with the display server's own CPU beside the program's.
# Not a test: it asserts nothing and times on a machine that may be busy.
# Usage: bench/desktop_ticks.sh [SECONDS]   (from the top folder, after
# ./scripts/test has built build/; the Windows build's figures after
# ./scripts/windows has built build-windows/ too)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-3}"
if [ ! -x build/bench/tick_bench ]; then
  echo "bench/desktop_ticks.sh: build/bench/tick_bench is missing; ./scripts/test builds it" >&2
  exit 1
fi
source tests/support/eventually.sh
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# CPU seconds the process has used so far.
cpu_of() { awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"; }
# run_measured SERVER_PID COMMAND...: runs the command, then says what the server used meanwhile.
run_measured() {
  local server="$1" before after start
  shift
  before="$(cpu_of "$server")"
  start=$SECONDS
  "$@"
  after="$(cpu_of "$server")"
  awk -v a="$after" -v b="$before" -v t=$((SECONDS - start)) \
    'BEGIN { printf "the display server meanwhile: %.2f s of CPU a second\n", (a - b) / t }'
}

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 3900x2300x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  eventually test -s "$work/display"
  export DISPLAY=":$(cat "$work/display")"
  eventually xdpyinfo
}

echo "== Qt, X11 (Xvfb)"
start_xvfb
QT_QPA_PLATFORM=xcb run_measured "$xvfb_pid" build/bench/tick_bench "$seconds"
echo "== Qt, X11, OpenGL asked for (Mesa's rasteriser in software here)"
QT_QPA_PLATFORM=xcb ONDRAVA_DARSTELLUNG=opengl run_measured "$xvfb_pid" \
  build/bench/tick_bench "$seconds"

echo "== Qt, Wayland (weston, headless)"
export XDG_RUNTIME_DIR="$work"
weston --backend=headless-backend.so --socket=ondrava-ticks --idle-time=0 --width=3900 --height=2300 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
pids+=("$weston_pid")
eventually test -S "$work/ondrava-ticks"
WAYLAND_DISPLAY=ondrava-ticks QT_QPA_PLATFORM=wayland run_measured "$weston_pid" \
  build/bench/tick_bench "$seconds"

if [ -x build-windows/bench/tick_bench.exe ]; then
  echo "== Win32, Wine (Xvfb, openbox)"
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=("$!")
  eventually sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
  export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
  wineboot -i >/dev/null 2>&1
  run_measured "$xvfb_pid" wine build-windows/bench/tick_bench.exe "$seconds"
  echo "== Win32, Wine, OpenGL asked for (Mesa's rasteriser in software here)"
  ONDRAVA_DARSTELLUNG=opengl run_measured "$xvfb_pid" wine build-windows/bench/tick_bench.exe "$seconds"
  wineserver -k || true
fi
