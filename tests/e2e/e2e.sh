#!/usr/bin/env bash
# End-to-end scenarios: the real OndravaN in a real X server (Xvfb), driven by
# xdotool with the mouse at the controls' client coordinates and with the
# keyboard, looked at through screenshots and the files it saves. Nothing
# waits for a fixed time: every step waits for what it needs to see (a window,
# a file, a changed screenshot, the focus), with a deadline generous enough
# for a sanitizer build on a busy machine.
# Usage: e2e.sh OndravaN SCENARIO. Leaves no process behind, also on failure.
set -euo pipefail
program="$1"
scenario="$2"
work="$(mktemp -d)"
mkdir "$work/frames" "$work/shots"
xvfb_pid=""
app_pid=""
deadline=90

cleanup() {
  set +e
  if [ -n "$app_pid" ]; then
    kill -9 "$app_pid" 2>/dev/null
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
  [ -s "$work/stderr" ] && tail -5 "$work/stderr" >&2
  exit 1
}

# Polls a command until it succeeds; fails after the deadline.
eventually() {
  local end=$((SECONDS + deadline))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.05
  done
}

start_program() {
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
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
  eventually panel_has_focus || fail "the panel did not get the keyboard"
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

panel_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$panel" ]; }

save_dialog() { xdotool search --onlyvisible --name '^Save' 2>/dev/null | head -1; }
dialog_has_focus() { local d; d="$(save_dialog)" && [ -n "$d" ] && [ "$(xdotool getwindowfocus)" = "$d" ]; }

# click X Y [BUTTON]: a click at the panel's client coordinates.
click() { xdotool mousemove --sync $((panel_x + $1)) $((panel_y + $2)) click "${3:-1}"; }

# Button centres: left 8, width 169, height 25.
button() {
  local top
  case "$1" in
    spirale) top=168 ;; flicker) top=224 ;; spirnoise) top=256 ;; starnoise) top=288 ;;
    speichern) top=328 ;; stop) top=360 ;; pause) top=392 ;; ende) top=424 ;;
  esac
  click 92 $((top + 12))
}

# Slider centres: delay 8, 32, 177 × 41; count 8, 104, 177 × 25.
delay_slider() { click "$1" 52 "${2:-1}"; }
count_slider() { click "$1" 116 "${2:-1}"; }

# Repeated keys, one after another: keys N KEY.
keys() { for _ in $(seq "$1"); do xdotool key "$2"; done; }

# shot: a screenshot of the video window into a new file; prints its name.
shot() {
  local file
  file="$(mktemp -p "$work/shots" --suffix=.png)"
  import -window "$(video_window)" "$file" && echo "$file"
}

same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }

# The video window's picture changes (playback runs).
picture_changes() {
  local first next
  first="$(shot)" || return 1
  local end=$((SECONDS + deadline))
  while [ $SECONDS -lt $end ]; do
    next="$(shot)" || return 1
    same_image "$first" "$next" || return 0
  done
  return 1
}

# The picture stays the same over $1 seconds (as measured, by screenshots
# taken one after another); fails when no such run is seen before the deadline.
picture_holds_for() {
  local hold_us=$(($1 * 1000000)) previous current since
  previous="$(shot)" || return 1
  since=${EPOCHREALTIME/./}
  local end=$((SECONDS + deadline))
  while [ $SECONDS -lt $end ]; do
    current="$(shot)" || return 1
    if same_image "$previous" "$current"; then
      [ $((${EPOCHREALTIME/./} - since)) -ge $hold_us ] && return 0
    else
      since=${EPOCHREALTIME/./}
    fi
    previous="$current"
  done
  return 1
}

count_files() { find "$work/frames" -maxdepth 1 -name "$1??.bmp" | wc -l; }
has_files() { [ "$(count_files "$1")" -eq "$2" ]; }
has_any_file() { [ -n "$(find "$work/frames" -name "$1*")" ]; }

# Saves the current frames through the dialog under the stem given, by the
# keyboard when the focus is on "Speichern" already, else by the mouse.
save_frames() {
  [ "${2:-mouse}" = keyboard ] && xdotool key Return || button speichern
  eventually dialog_has_focus || fail "no save dialog with the keyboard"
  xdotool type --delay 2 "$work/frames/$1"
  xdotool key Return
}

# The screenshot shows one of the frames saved under the stem.
shows_a_saved_frame() {
  local now
  now="$(shot)" || return 1
  for frame in "$work/frames/$1"??.bmp; do
    same_image "$now" "$frame" && return 0
  done
  return 1
}

scenario_animations() {
  start_program
  for kind in spirale flicker spirnoise starnoise; do
    button "$kind"
    eventually video_window || fail "$kind: no video window"
    video="$(video_window)"
    eval "$(xdotool getwindowgeometry --shell "$video")"
    [ "$X" -ge $((panel_x + 286)) ] || fail "$kind: the video window overlaps the panel (x $X)"
    [ "$WIDTH" -eq 200 ] && [ "$HEIGHT" -eq 200 ] || fail "$kind: video window ${WIDTH}x$HEIGHT"
    panel_has_focus || fail "$kind: building took the keyboard from the panel"
    save_frames "$kind"
    eventually has_files "$kind" 16 || fail "$kind: $(count_files "$kind") files saved"
    eventually shows_a_saved_frame "$kind" || fail "$kind: the window shows no frame of its own"
  done
}

scenario_message_box() {
  start_program
  button speichern
  eventually xdotool search --onlyvisible --name '^Ondravan$' || fail "no message box captioned Ondravan"
  xdotool key Return
  eventually sh -c '! xdotool search --onlyvisible --name "^Ondravan$"' || fail "the box stayed"
  eventually panel_has_focus || fail "the panel did not get the keyboard back"
}

scenario_pause_stop_key() {
  start_program
  button spirale
  eventually video_window || fail "no video window"
  picture_changes || fail "the spiral does not turn"
  button pause
  picture_holds_for 1 || fail "Pause did not freeze the picture"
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

scenario_sliders() {
  start_program
  button spirale
  eventually video_window || fail "no video window"
  picture_changes || fail "at 40 ms per frame the picture stands still"
  delay_slider 180      # beside the delay slider's thumb: a page step, and the focus
  xdotool key End       # 300 ms per frame
  picture_holds_for 0 || fail "at 300 ms per frame no two screenshots in a row are equal"
  count_slider 180      # a page step: rebuilt twice (the step and the release)
  xdotool key End       # 40 frames: rebuilt; the saving below comes after it
  save_frames forty
  eventually has_files forty 40 || fail "$(count_files forty) frames saved, not 40"
}

# Tab round the whole panel both ways, and right and middle clicks on both
# sliders, rebuild nothing: the noise saved before and after is the same.
scenario_tab_through() {
  start_program
  button flicker
  eventually video_window || fail "no video window"
  save_frames before
  eventually has_files before 16 || fail "$(count_files before) files saved before"
  eventually panel_has_focus || fail "the panel did not get the keyboard back"
  keys 10 Tab
  keys 10 shift+Tab
  for b in 2 3; do
    delay_slider 180 $b
    count_slider 180 $b
  done
  keys 10 Tab
  save_frames after
  eventually has_files after 16 || fail "$(count_files after) files saved after"
  video_window >/dev/null || fail "the video window was closed"
  for k in $(seq -w 1 16); do
    cmp -s "$work/frames/before$k.bmp" "$work/frames/after$k.bmp" || fail "frame $k was rebuilt"
  done
}

# Every control by the keyboard alone, the focus starting on the first
# animation button: choose, change both sliders step by step, save, pause,
# stop, quit. The video window is never closed by a key meant for the panel.
scenario_keyboard() {
  start_program
  xdotool key space     # "Variabler Wahrnehmungsraum"
  eventually video_window || fail "Space did not choose the animation"
  panel_has_focus || fail "building took the keyboard from the panel"
  xdotool key space     # again: rebuilt, not closed
  keys 7 Tab            # the delay slider
  keys 2 Right          # 42 ms per frame
  xdotool key Tab       # the frame-count slider
  keys 2 Right          # 18 frames
  keys 4 shift+Tab      # "Speichern"
  save_frames keys keyboard
  video_window >/dev/null || fail "a key meant for the panel closed the video window"
  eventually has_files keys 18 || fail "$(count_files keys) frames saved, not 18"
  eventually panel_has_focus || fail "the panel did not get the keyboard back"
  xdotool key Tab Return  # "Pause"
  picture_holds_for 1 || fail "Pause did not freeze the picture"
  keys 4 Tab            # "Stop"
  xdotool key KP_Enter
  eventually no_video_window || fail "Stop did not hide the video window"
  keys 7 Tab            # "Ende"
  xdotool key Return
  wait_for_exit
}

# Killed while it saves 40 frames of 1500 × 900: only files of the chosen
# names are left, each a complete BMP.
scenario_kill_while_saving() {
  start_program
  button spirale
  eventually video_window || fail "no video window"
  xdotool windowsize --sync "$(video_window)" 1500 900
  count_slider 180
  xdotool key End       # 40 frames
  save_frames killed
  eventually has_any_file killed || fail "saving did not begin"
  kill -9 "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  local size=$((54 + 4 * 1500 * 900)) count=0
  for file in "$work/frames"/* "$work/frames"/.[!.]*; do
    [ -e "$file" ] || continue
    count=$((count + 1))
    [[ "$(basename "$file")" =~ ^killed[0-4][0-9]\.bmp$ ]] || fail "a stray file: $(basename "$file")"
    [ "$(stat -c %s "$file")" -eq "$size" ] || fail "$(basename "$file") is not complete"
    [ "$(head -c 2 "$file")" = BM ] || fail "$(basename "$file") is no BMP"
  done
  [ "$count" -ge 1 ] || fail "no file was saved"
  echo "killed with $count complete files"
}

scenario_no_display() {
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >"$work/out" 2>"$work/stderr" || status=$?
  [ "$status" -eq 1 ] || fail "exit status $status without a display"
  [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "not one line: $(cat "$work/stderr")"
  grep -q "Keine Anzeige" "$work/stderr" || fail "not German: $(cat "$work/stderr")"
  grep -q "xvfb-run -a" "$work/stderr" || fail "no way out named: $(cat "$work/stderr")"
}

# The program ends with status 0 (under the address sanitizer that also
# means no leak was found).
wait_for_exit() {
  local status=0
  eventually sh -c "! kill -0 $app_pid" || fail "the program did not end"
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status"
}

quit_program() {
  button ende
  wait_for_exit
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
