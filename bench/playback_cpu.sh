#!/usr/bin/env bash
# playback_cpu.sh PROGRAM...: the CPU a playing spiral costs, as a user sees it:
# the real program in the X server of $DISPLAY, "Variabler Wahrnehmungsraum"
# chosen, the video window made 800 x 600 (40 ms per frame, 16 frames), the
# pointer moved off the windows, then ten seconds of the process's CPU time
# (and, under Wine, the wineserver's) from /proc, in seconds per second.
# Under Wine: tests/win32/session.sh bench/playback_cpu.sh wine build-windows/panel/OndravaN.exe
# On Linux:   tests/win32/session.sh bench/playback_cpu.sh build/panel/OndravaN
set -euo pipefail
source "$(dirname "$0")/../tests/support/eventually.sh"
"$@" >/dev/null 2>&1 &
launched=$!
trap 'kill "$launched" 2>/dev/null || true' EXIT
windows() { xdotool search --onlyvisible --name '^Ondrava$' 2>/dev/null; }
eventually windows || { echo "no panel" >&2; exit 1; }
panel="$(windows | head -1)"
read -r x y < <(xwininfo -id "$panel" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
xdotool mousemove --sync $((x + 92)) $((y + 180)) click 1
two_windows() { [ "$(windows | wc -l)" -ge 2 ]; }
eventually two_windows || { echo "no video window" >&2; exit 1; }
video="$(windows | grep -vx "$panel" | head -1)"
xdotool windowsize --sync "$video" 800 600
xdotool mousemove --sync 0 1000
pid="$(pgrep -x OndravaN.exe || pgrep -x OndravaN)"
server=""
[ "$1" = wine ] && server="$(pgrep wineserver | head -1 || true)"
ticks() { [ -n "$1" ] && awk '{print $14 + $15}' "/proc/$1/stat" || echo 0; }
# Ten seconds of playing, measured; the wait is the measurement itself.
before=$(ticks "$pid") server_before=$(ticks "$server")
sleep 10
echo "program: $(($(ticks "$pid") - before))/1000 s per s; wineserver: $(($(ticks "$server") - server_before))/1000 s per s"
