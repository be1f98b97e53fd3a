#!/usr/bin/env bash
# End-to-end scenarios: the real OndravaN in a real X server (Xvfb), driven by
# xdotool at the controls' client coordinates, looked at through screenshots.
# Usage: e2e.sh OndravaN SCENARIO. Leaves no process behind, also on failure.
set -euo pipefail
program="$1"
scenario="$2"
work="$(mktemp -d)"
xvfb_pid=""
app_pid=""

cleanup() {
  set +e
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap 'status=$?; cleanup; exit $status' EXIT

fail() {
  echo "FAIL [$scenario]: $*" >&2
  exit 1
}

# Waits up to 10 s for a command to succeed.
eventually() {
  local deadline=$((SECONDS + 10))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

start_program() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  eventually test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"
  "$program" 2>"$work/stderr" &
  app_pid=$!
  eventually panel_window || fail "the panel did not appear"
  panel="$(panel_window)"
  eval "$(xdotool getwindowgeometry --shell "$panel")"
  panel_x=$X
  panel_y=$Y
}

visible_windows() { xdotool search --onlyvisible --name '^Ondrava$' 2>/dev/null; }

panel_window() {
  for w in $(visible_windows); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -eq 286 ] && { echo "$w"; return 0; }
  done
  return 1
}

video_window() {
  for w in $(visible_windows); do
    [ "$w" != "$panel" ] && { echo "$w"; return 0; }
  done
  return 1
}

no_video_window() { ! video_window; }

# click X Y: a left click at the panel's client coordinates.
click() { xdotool mousemove --sync $((panel_x + $1)) $((panel_y + $2)) click 1; }

# Button centres: left 8, width 169, height 25.
button() {
  local top
  case "$1" in
    spirale) top=168 ;; flicker) top=224 ;; spirnoise) top=256 ;; starnoise) top=288 ;;
    speichern) top=328 ;; stop) top=360 ;; pause) top=392 ;; ende) top=424 ;;
  esac
  click 92 $((top + 12))
}

shot() { import -window "$(video_window)" "$1"; }

same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }

# Saves the current frames through the dialog under the stem given.
save_frames() {
  button speichern
  eventually xdotool search --onlyvisible --name 'Save' || fail "no save dialog"
  sleep 0.3
  xdotool type --delay 2 "$1"
  xdotool key Return
}

# The screenshot shows one of the frames saved under the stem.
shows_a_saved_frame() {
  for frame in "$2"??.bmp; do
    same_image "$1" "$frame" && return 0
  done
  return 1
}

count_files() { ls "$work"/"$1"??.bmp 2>/dev/null | wc -l; }
has_files() { [ "$(count_files "$1")" -eq "$2" ]; }

scenario_animations() {
  start_program
  for kind in spirale flicker spirnoise starnoise; do
    button "$kind"
    eventually video_window || fail "$kind: no video window"
    video="$(video_window)"
    eval "$(xdotool getwindowgeometry --shell "$video")"
    [ "$X" -ge $((panel_x + 286)) ] || fail "$kind: the video window overlaps the panel (x $X)"
    [ "$WIDTH" -eq 200 ] && [ "$HEIGHT" -eq 200 ] || fail "$kind: video window ${WIDTH}x$HEIGHT"
    sleep 0.3
    shot "$work/$kind.png"
    save_frames "$work/$kind"
    eventually has_files "$kind" 16 || fail "$kind: $(count_files "$kind") files saved"
    sleep 0.2
    shows_a_saved_frame "$work/$kind.png" "$work/$kind" || fail "$kind: the window shows no frame of its own"
  done
}

scenario_message_box() {
  start_program
  button speichern
  eventually xdotool search --onlyvisible --name '^Ondravan$' || fail "no message box captioned Ondravan"
  xdotool key Return
  eventually sh -c '! xdotool search --onlyvisible --name "^Ondravan$"' || fail "the box stayed"
}

scenario_pause_stop_key() {
  start_program
  button spirale
  eventually video_window || fail "no video window"
  shot "$work/a.png"; sleep 0.15; shot "$work/b.png"
  same_image "$work/a.png" "$work/b.png" && fail "the spiral does not turn"
  button pause
  sleep 0.1
  shot "$work/c.png"; sleep 0.3; shot "$work/d.png"
  same_image "$work/c.png" "$work/d.png" || fail "Pause did not freeze the picture"
  button stop
  eventually no_video_window || fail "Stop did not hide the video window"
  button flicker
  eventually video_window || fail "no video window after Stop"
  xdotool windowfocus --sync "$(video_window)"
  xdotool key a
  eventually no_video_window || fail "a key did not hide the video window"
  button spirale
  eventually video_window || fail "the panel no longer works"
}

# Six screenshots about 0.1 s apart; prints how many neighbours are equal.
# At 300 ms per frame at least two pairs must be equal, at 40 ms none can be.
equal_neighbours() {
  local equal=0
  for k in 1 2 3 4 5 6; do shot "$work/s$k.png"; sleep 0.1; done
  for k in 1 2 3 4 5; do same_image "$work/s$k.png" "$work/s$((k + 1)).png" && equal=$((equal + 1)); done
  echo $equal
}

scenario_sliders() {
  start_program
  button spirale
  eventually video_window || fail "no video window"
  # At 40 ms per frame, screenshots a few frames apart always differ.
  [ "$(equal_neighbours)" -eq 0 ] || fail "at 40 ms per frame screenshots repeat"
  click 180 44          # beside the delay slider's thumb: a page step, and the focus
  xdotool key End       # 300 ms per frame
  sleep 0.2
  [ "$(equal_neighbours)" -ge 2 ] || fail "at 300 ms per frame every screenshot differs"
  click 180 112         # the frame-count slider: rebuilds, and the video window comes forward
  sleep 0.3
  xdotool windowfocus --sync "$panel"
  xdotool key End       # 40 frames: rebuilt
  sleep 0.5
  save_frames "$work/forty"
  eventually has_files forty 40 || fail "$(count_files forty) frames saved, not 40"
}

# "Ende": the program ends with status 0 (under the address sanitizer that
# also means no leak was found).
quit_program() {
  button ende
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status: $(tail -5 "$work/stderr")"
}

scenario_ende() {
  start_program
  button spirale
  eventually video_window || fail "no video window"
  quit_program
}

"scenario_$scenario"
[ -z "$app_pid" ] || quit_program
echo "passed: $scenario"
