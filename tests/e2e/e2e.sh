#!/usr/bin/env bash
# End-to-end scenarios: the real OndravaN in a real X server (Xvfb), bare or
# under a window manager (ONDRAVA_E2E_WM=openbox), driven by xdotool with the
# mouse at the controls' client coordinates and with the keyboard, looked at
# through screenshots, window properties and the files it saves. Nothing
# waits for a fixed time: every step waits for what it needs to see (a window,
# a file, a changed screenshot, the focus, a size), with a deadline generous
# enough for a sanitizer build on a busy machine.
# Usage: e2e.sh OndravaN SCENARIO. Leaves no process behind, also on failure.
# OndravaN.exe runs under Wine, under openbox unless ONDRAVA_E2E_WM is set
# and empty (bare Xvfb makes Wine wait 2 s for a window manager at every
# hidden window), in a Wine prefix of its own: a copy of
# ONDRAVA_WINE_TEMPLATE where that is set, else a new one.
set -euo pipefail
program="$1"
scenario="$2"
work="$(mktemp -d)"
mkdir "$work/frames" "$work/shots"
launcher=()
windows_paths=""   # set: the program names files the Windows way (Z:\tmp\…)
if [[ "$program" == *.exe ]]; then
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all
  # A crash fails instead of starting the debugger; no Mono or Gecko installer.
  export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
  if [ -n "${ONDRAVA_WINE_TEMPLATE:-}" ]; then cp -a "$ONDRAVA_WINE_TEMPLATE" "$WINEPREFIX"; fi
  launcher=(wine)
  windows_paths=1
  ONDRAVA_E2E_WM="${ONDRAVA_E2E_WM-openbox}"
fi
xvfb_pid=""
wm_pid=""
app_pid=""
deadline=90
wm="${ONDRAVA_E2E_WM:-}"
screens=(-screen 0 1920x1200x24)
heads=()     # set: two screens side by side, an Xephyr with Xinerama heads inside Xvfb
xephyr_pid=""
scale=1

cleanup() {
  set +e
  if [ -n "$app_pid" ]; then
    kill -9 "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
  fi
  [ ${#launcher[@]} -gt 0 ] && wineserver -k 2>/dev/null
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
  fi
  if [ -n "$xephyr_pid" ]; then
    kill "$xephyr_pid" 2>/dev/null
    wait "$xephyr_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap 'status=$?; cleanup; exit $status' EXIT

# note STEP: what the keyboard and the windows were like, for a failure's report.
note() {
  echo "$1: focus $(xdotool getwindowfocus 2>/dev/null), panel ${panel:-?}, video $(video_window 2>/dev/null || echo none)" >>"$work/trace"
}

fail() {
  echo "FAIL [$scenario]: $*" >&2
  [ -s "$work/trace" ] && cat "$work/trace" >&2
  [ -s "$work/stderr" ] && tail -5 "$work/stderr" >&2
  if [ -n "$wm_pid" ]; then
    echo "window manager: active $(xprop -root _NET_ACTIVE_WINDOW 2>&1 | cut -d' ' -f5-)," \
         "$(kill -0 "$wm_pid" 2>/dev/null && echo running || echo ended)" >&2
    [ -s "$work/wm.log" ] && tail -5 "$work/wm.log" >&2
  fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    local w
    echo "keyboard at $(xdotool getwindowfocus 2>&1); windows on show:" >&2
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      echo "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\"" >&2
    done
  fi
  if [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb has ended:" >&2
    tail -5 "$work/xvfb.log" >&2
  fi
  exit 1
}

source "$(dirname "$0")/../support/eventually.sh"

start_display() {
  # -noreset: a server that resets when its last client leaves refuses the next one meanwhile.
  Xvfb -displayfd 3 "${screens[@]}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  eventually test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"
  eventually xdpyinfo || fail "the X server does not answer"
  if [ ${#heads[@]} -gt 0 ]; then
    Xephyr -displayfd 4 +xinerama "${heads[@]}" -nolisten tcp -noreset 4>"$work/nested" 2>/dev/null &
    xephyr_pid=$!
    eventually test -s "$work/nested" || fail "Xephyr did not start"
    export DISPLAY=":$(cat "$work/nested")"
    eventually xdpyinfo || fail "Xephyr does not answer"
  fi
  [ "$wm" = openbox ] && start_window_manager
  # Wine reads the keyboard's layout once, when it starts: xdotool's way of
  # typing a character the layout lacks (mapping a spare key to it just then)
  # comes too late for it, so "ü" gets the spare key of its own beforehand.
  if [ -n "$windows_paths" ]; then xmodmap -e 'keycode 94 = udiaeresis Udiaeresis'; fi
  # At the first key of xdotool's keyboard a window manager reads the keymap
  # again and grabs its keys anew; a key meanwhile goes past it to the window
  # (an Alt+F4 that closes nothing, on a busy machine). One key now, before
  # the program: the window manager is done with it once it frames the panel.
  xdotool key shift
  return 0
}

wm_settled() { wm_ready || ! kill -0 "$wm_pid" 2>/dev/null; }
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# openbox, started again should it give up on a display that was not quite ready.
start_window_manager() {
  for _ in 1 2 3; do
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    eventually wm_settled || fail "openbox neither started nor ended"
    wm_ready && return 0
    wait "$wm_pid" 2>/dev/null || true
  done
  fail "openbox did not start: $(cat "$work/wm.log")"
}

# start_program [ENV...]: the program with the environment given, and its panel.
start_program() {
  [ -n "$xvfb_pid" ] || start_display
  env "$@" "${launcher[@]}" "$program" 2>"$work/stderr" &
  app_pid=$!
  eventually visible_windows || fail "the panel did not appear"
  panel="$(visible_windows | head -1)"
  # Wine gives no window the X server's keyboard without a window manager:
  # there it follows the pointer.
  if [ -n "$wm" ] || [ ${#launcher[@]} -eq 0 ]; then
    eventually panel_has_focus || fail "the panel did not get the keyboard"
  fi
  # Under a window manager the panel gives way to its frame once it is framed.
  # (Under Wine, Wine draws no frame of its own: openbox's is not Windows'.)
  if [ -n "$wm" ] && [ ${#launcher[@]} -eq 0 ]; then
    eventually outer_size_is "$panel" $((286 * scale)) $((486 * scale)) ||
      fail "the panel's outer size: $(outer "$panel")"
  fi
}

visible_windows() { xdotool search --onlyvisible --name '^Ondrava$' 2>/dev/null; }

# The visible "Ondrava" window that is not the panel. A search of all windows
# can miss one while another window is destroyed meanwhile (a dialog closing):
# a window not found is looked for twice more.
video_window() {
  local w attempt
  for attempt in 1 2 3; do
    for w in $(visible_windows); do
      [ "$w" != "$panel" ] && { echo "$w"; return 0; }
    done
  done
  return 1
}

no_video_window() { ! video_window; }
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
panel_has_focus() { has_focus "$panel"; }

# client WINDOW: "x y width height" of the client area on the screen.
client() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# frame WINDOW: "left right top bottom" of the frame a window manager put round it.
frame() {
  local extents
  extents="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$' | tr -d ,)"
  [ -n "$extents" ] && echo $extents || echo 0 0 0 0
}

# outer WINDOW: "left top right bottom" of the window with its frame, right and bottom excluded.
outer() {
  local x y w h l r t b
  read -r x y w h < <(client "$1")
  read -r l r t b < <(frame "$1")
  echo $((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))
}

outer_left_is() { [ "$(outer "$1" | cut -d' ' -f1)" = "$2" ]; }
has_frame() { [ "$(frame "$1")" != "0 0 0 0" ]; }
outer_size_is() {
  local l t r b
  read -r l t r b < <(outer "$1")
  [ "$((r - l)) $((b - t))" = "$2 $3" ]
}
client_size_is() { [ "$(client "$1" | cut -d' ' -f3-)" = "$2 $3" ]; }
client_size_differs() { ! client_size_is "$@"; }
client_at() { [ "$(client "$1" | cut -d' ' -f1-2)" = "$2 $3" ]; }
client_left_at_least() { [ "$(client "$1" | cut -d' ' -f1)" -ge "$2" ]; }

apart() {
  local al at ar ab bl bt br bb
  read -r al at ar ab < <(outer "$1")
  read -r bl bt br bb < <(outer "$2")
  [ "$ar" -le "$bl" ] || [ "$br" -le "$al" ] || [ "$ab" -le "$bt" ] || [ "$bb" -le "$at" ]
}

has_state() { xprop -id "$1" _NET_WM_STATE | grep -q "$2"; }
lacks_state() { ! has_state "$@"; }

# Gives a window the keyboard: through the window manager where there is one.
focus() {
  if [ -n "$wm" ]; then xdotool windowactivate --sync "$1"; else xdotool windowfocus --sync "$1"; fi
}

save_dialog() {
  xdotool search --onlyvisible --name '^(Save As|Speichern unter|Speichern als)$' 2>/dev/null | head -1
}
box_has_focus() {
  local b
  b="$(xdotool search --onlyvisible --name '^Ondravan$' 2>/dev/null | head -1)"
  [ -n "$b" ] && [ "$(xdotool getwindowfocus)" = "$b" ]
}
dialog_has_focus() { local d; d="$(save_dialog)" && [ -n "$d" ] && [ "$(xdotool getwindowfocus)" = "$d" ]; }

# click X Y [BUTTON]: a click at the panel's client coordinates (in its own
# pixels, which a scale factor makes larger on the screen).
click() {
  local x y w h
  read -r x y w h < <(client "$panel")
  pointer_to $((x + $1 * scale)) $((y + $2 * scale))
  xdotool click "${3:-1}"
}

# pointer_to X Y: the pointer there, waited for (mousemove --sync waits for a
# motion that never comes when the pointer is there already).
pointer_to() {
  [ "$(xdotool getmouselocation | cut -d' ' -f1-2)" = "x:$1 y:$2" ] || xdotool mousemove --sync "$1" "$2"
}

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

# picture_holds_for MS: the picture stays the same over MS milliseconds (as
# measured, by screenshots taken one after another). Fails when no such run
# is seen before the deadline.
picture_holds_for() {
  local hold_us=$(($1 * 1000)) previous current since taken
  previous="$(shot)" || return 1
  since=${EPOCHREALTIME/./}
  local end=$((SECONDS + deadline))
  while [ $SECONDS -lt $end ]; do
    current="$(shot)" || return 1
    taken=${EPOCHREALTIME/./}
    if same_image "$previous" "$current"; then
      [ $((taken - since)) -ge $hold_us ] && return 0
    else
      since=$taken
    fi
    previous="$current"
  done
  return 1
}

# The pixels of a picture, as a digest that a screenshot and a saved frame share.
pixels_digest() { convert "$1" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

# The zone's offset in ms, and the local time of day in ms, as the program
# reads its clock, at the moment EPOCHREALTIME gave (microseconds).
zone_offset_ms() {
  local zone sign=1
  zone="$(date +%z)"
  [ "${zone:0:1}" = - ] && sign=-1
  echo $((sign * ((10#${zone:1:2} * 60 + 10#${zone:3:2}) * 60000)))
}
ms_of_day() { echo $((($1 / 1000 + zone_ms) % 86400000)); }

# frames_follow_the_clock STEM DELAY COUNT: the frames on show are those the
# clock chooses at DELAY ms a frame, COUNT frames. Each screenshot is found
# among the frames saved under STEM and judged by the moments between which
# it was taken (less what the picture may trail the clock), however long it
# took: a sample that spans s of the COUNT frames agrees by chance with
# probability s / COUNT. Samples that agree one after another pass once that
# chance is below 1/1000, counting only samples whose spans do not overlap
# (samples within one frame's time are not independent: another delay's
# frames passing by agree with several in a row). A slow machine takes
# fewer, wider samples and needs more of them. A sample that disagrees
# starts the count again (the delay may not have reached the program yet); a
# picture that is none of the frames (caught while it was drawn) and a
# sample as long as a loop tell nothing.
frames_follow_the_clock() {
  local stem="$1" delay="$2" count="$3" trail_ms=150 k zone_ms
  zone_ms="$(zone_offset_ms)"
  local -A index_of=()
  for k in $(seq 1 "$count"); do
    index_of[$(pixels_digest "$work/frames/$stem$(printf %02d "$k").bmp")]=$((k - 1))
  done
  local chance=1000000 counted=-1 before after file index first last span
  # Wide samples need many: a longer deadline than a single wait's.
  local end=$((SECONDS + 3 * deadline))
  while [ $SECONDS -lt $end ]; do
    before=${EPOCHREALTIME/./}
    file="$(shot)" || return 1
    after=${EPOCHREALTIME/./}
    index="${index_of[$(pixels_digest "$file")]:-}"
    [ -n "$index" ] || continue
    first=$((($(ms_of_day "$before") - trail_ms) / delay))
    last=$(($(ms_of_day "$after") / delay))
    span=$((last - first + 1))
    [ "$first" -ge 0 ] && [ "$span" -ge 1 ] && [ "$span" -lt "$count" ] || continue
    if [ $(((index - first % count + count) % count)) -ge "$span" ]; then
      chance=1000000 counted=-1
    elif [ "$first" -gt "$counted" ]; then
      chance=$((chance * span / count)) counted=$last
      [ "$chance" -le 1000 ] && return 0
    fi
  done
  return 1
}

# The whole video window shows a frame: black and white, no background.
shows_only_a_frame() {
  local now
  now="$(shot)" || return 1
  ! convert "$now" -format %c histogram:info:- | grep -v -e '#FFFFFF' -e '#000000' | grep -q .
}

count_files() { find "$work/frames" -maxdepth 1 -name "$1??.bmp" | wc -l; }
has_files() { [ "$(count_files "$1")" -eq "$2" ]; }
has_any_file() { [ -n "$(find "$work/frames" -name "$1*")" ]; }

# typed_path PATH: PATH as the program's save dialog takes it.
typed_path() {
  if [ -n "$windows_paths" ]; then echo "Z:${1//\//\\}"; else echo "$1"; fi
}

# Saves the current frames through the dialog under the stem given, by the
# keyboard when the focus is on "Speichern" already, else by the mouse.
save_frames() {
  [ "${2:-mouse}" = keyboard ] && xdotool key Return || button speichern
  eventually dialog_has_focus || fail "no save dialog with the keyboard"
  xdotool type --delay 2 "$(typed_path "$work/frames/$1")"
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

# save_every_animation [PREFIX]: each of the four animations chosen, shown
# beside the panel without taking its keyboard, and saved as PREFIXKIND01.bmp ….
save_every_animation() {
  local kind video
  for kind in spirale flicker spirnoise starnoise; do
    button "$kind"
    eventually video_window || fail "$kind: no video window"
    video="$(video_window)"
    eventually apart "$video" "$panel" || fail "$kind: the video window overlaps the panel"
    client_size_is "$video" 200 200 || fail "$kind: video window $(client "$video")"
    panel_has_focus || fail "$kind: building took the keyboard from the panel"
    save_frames "${1:-}$kind"
    eventually has_files "${1:-}$kind" 16 || fail "$kind: $(count_files "${1:-}$kind") files saved"
    eventually shows_a_saved_frame "${1:-}$kind" || fail "$kind: the window shows no frame of its own"
  done
}

scenario_animations() {
  start_program
  save_every_animation
}

# The Windows build saves the same bytes as the Linux build (ONDRAVA_E2E_REFERENCE)
# for the same actions: the four animations, noise included, file for file.
scenario_same_frames_as_linux() {
  [ -n "${ONDRAVA_E2E_REFERENCE:-}" ] || fail "ONDRAVA_E2E_REFERENCE names no Linux build"
  local own_program="$program" own_launcher=("${launcher[@]}") own_paths="$windows_paths"
  program="$ONDRAVA_E2E_REFERENCE" launcher=() windows_paths=""
  start_program
  save_every_animation linux_
  save_gif_as linux_starnoise
  quit_program
  program="$own_program" launcher=("${own_launcher[@]}") windows_paths="$own_paths"
  start_program
  save_every_animation
  save_gif_as starnoise
  cmp -s "$work/frames/linux_starnoise.gif" "$work/frames/starnoise.gif" ||
    fail "the GIF differs from the Linux build's"
  local kind k
  for kind in spirale flicker spirnoise starnoise; do
    for k in $(seq -w 1 16); do
      cmp -s "$work/frames/linux_$kind$k.bmp" "$work/frames/$kind$k.bmp" ||
        fail "$kind$k.bmp differs from the Linux build's"
    done
  done
}

scenario_message_box() {
  start_program
  button speichern
  eventually box_has_focus || fail "no message box captioned Ondravan with the keyboard"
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
  picture_holds_for 1000 || fail "Pause did not freeze the picture"
  button stop
  eventually no_video_window || fail "Stop did not hide the video window"
  button flicker
  eventually video_window || fail "no video window after Stop"
  focus "$(video_window)"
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
  save_frames sixteen   # the frames on show, to tell which one the clock chose
  eventually has_files sixteen 16 || fail "$(count_files sixteen) frames saved, not 16"
  delay_slider 180      # beside the delay slider's thumb: a page step, and the focus
  xdotool key End       # 300 ms per frame
  frames_follow_the_clock sixteen 300 16 || fail "the frames on show do not follow 300 ms per frame"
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
  local video
  video="$(video_window)"
  panel_has_focus || fail "building took the keyboard from the panel"
  note "first space"
  xdotool key space     # again: rebuilt, not closed
  note "second space"
  keys 7 Tab            # the delay slider
  note "tabs"
  keys 2 Right          # 42 ms per frame
  xdotool key Tab       # the frame-count slider
  keys 2 Right          # 18 frames
  note "sliders"
  keys 4 shift+Tab      # "Speichern"
  save_frames keys keyboard
  note "dialog"
  # Asked of the window itself: a search of all windows can miss one while
  # the dialog's windows go.
  is_viewable "$video" || fail "a key meant for the panel closed the video window"
  eventually has_files keys 18 || fail "$(count_files keys) frames saved, not 18"
  eventually panel_has_focus || fail "the panel did not get the keyboard back"
  xdotool key Tab Return  # "Pause"
  picture_holds_for 1000 || fail "Pause did not freeze the picture"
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
  button spirale        # the focus stays on this button
  eventually video_window || fail "no video window"
  xdotool windowsize --sync "$(video_window)" 1500 900
  # By the keyboard: the large video window may cover the panel.
  focus "$panel"
  keys 8 Tab            # the frame-count slider
  xdotool key End       # 40 frames
  keys 4 shift+Tab      # "Speichern"
  save_frames killed keyboard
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

# Under a window manager: the outer bounds are the frame's, the overlap rule
# keeps the frames apart, double click maximises and a click restores, F11
# fills the screen (the frames rebuilt at its size) and returns, a key closes.
scenario_window_manager() {
  start_program
  local x y w h sw sh
  eventually has_frame "$panel" || fail "the panel has no frame"
  eventually outer_size_is "$panel" 286 486 || fail "the panel's outer size: $(outer "$panel")"
  # The panel where the video window's place (0, 0) overlaps it: the video
  # window moves to the panel's right, its frame beside the panel's.
  xdotool windowmove --sync "$panel" 100 0
  local panel_left
  read -r panel_left _ < <(outer "$panel")
  button spirale
  eventually video_window || fail "no video window"
  video="$(video_window)"
  eventually outer_left_is "$video" $((panel_left + 286)) ||
    fail "not moved beside the panel: $(outer "$video") and $(outer "$panel")"
  apart "$video" "$panel" || fail "the frames overlap: $(outer "$video") and $(outer "$panel")"
  client_size_is "$video" 200 200 || fail "the video window's client area $(client "$video")"
  read -r x y w h < <(client "$video")
  xdotool mousemove --sync $((x + 100)) $((y + 100)) click --repeat 2 --delay 60 1
  eventually has_state "$video" MAXIMIZED || fail "a double click did not maximise"
  eventually client_size_differs "$video" 200 200 || fail "maximised, the client area stayed 200 x 200"
  xdotool click 1
  eventually client_size_is "$video" 200 200 || fail "a click did not restore: $(client "$video")"
  read -r sw sh < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
  xdotool key F11
  eventually has_state "$video" FULLSCREEN || fail "F11 did not go full screen"
  eventually client_size_is "$video" "$sw" "$sh" || fail "full screen: $(client "$video")"
  video_window >/dev/null || fail "F11 closed the video window"
  # Frames of the old size would leave the window's grey background showing.
  eventually shows_only_a_frame || fail "the frames were not rebuilt at the screen's size"
  picture_changes || fail "full screen does not play"
  xdotool key F11
  eventually lacks_state "$video" FULLSCREEN || fail "F11 did not return"
  eventually client_size_is "$video" 200 200 || fail "back from full screen: $(client "$video")"
  xdotool key a
  eventually no_video_window || fail "a key did not close the video window"
}

# Two screens side by side: a video window moved to the second one fills
# that one with F11.
scenario_two_screens() {
  screens=(-screen 0 2600x1100x24)
  heads=(-screen 1280x1024+0+0 -screen 1280x1024+1280+0)
  start_program
  xdpyinfo -ext XINERAMA | grep -q "head #1: 1280x1024 @ 1280,0" || fail "no second screen"
  button spirale
  eventually video_window || fail "no video window"
  video="$(video_window)"
  xdotool windowmove --sync "$video" 1500 100
  eventually client_left_at_least "$video" 1280 ||
    fail "the video window did not reach the second screen: $(client "$video")"
  focus "$video"
  xdotool key F11
  eventually client_at "$video" 1280 0 || fail "not full screen on the second screen: $(client "$video")"
  eventually client_size_is "$video" 1280 1024 || fail "full screen: $(client "$video")"
}

# Full screen on a projector, the second screen, while the lecturer works on
# the panel on the first: everything the panel does keeps it, and F11, a key
# or "Stop" leave it for the place, size and state the window had before
# (the frames built at that size), however many times F11 is pressed.
scenario_full_screen() {
  screens=(-screen 0 2600x1100x24)
  heads=(-screen 1280x1024+0+0 -screen 1280x1024+1280+0)
  start_program
  button spirale
  eventually video_window || fail "no video window"
  video="$(video_window)"
  local placed w h screen_left=0
  # First on the panel's own screen, which full screen covers, panel and all:
  # the keyboard on the panel chooses the animation again and saves.
  eventually apart "$video" "$panel" || fail "not beside the panel"
  placed="$(outer "$video")"
  full_screen_by_f11
  xdotool windowfocus --sync "$panel"
  xdotool key space     # "Variabler Wahrnehmungsraum", clicked last, again
  keys 4 Tab            # "Speichern"
  frames_saved_at covered 1280 1024 keyboard
  stays_full_screen "over the panel, choosing and saving"
  focus "$video"
  xdotool key F11
  back_as_placed "beside the panel, after F11"

  # Then on the projector.
  screen_left=1280
  xdotool windowmove --sync "$video" 1500 100
  eventually client_left_at_least "$video" 1280 || fail "not on the projector: $(client "$video")"
  placed="$(outer "$video")"
  read -r w h < <(client "$video" | cut -d' ' -f3-)

  full_screen_by_f11
  xdotool key a
  eventually no_video_window || fail "a key did not close the full-screen window"
  button spirale
  back_as_placed "after a key"
  frames_saved_at key "$w" "$h"

  full_screen_by_f11
  button stop
  eventually no_video_window || fail "Stop did not hide the full-screen window"
  button flicker
  back_as_placed "after Stop"

  full_screen_by_f11
  button starnoise
  frames_saved_at other 1280 1024
  stays_full_screen "another animation and saving"
  button starnoise
  count_slider 180
  button pause
  frames_saved_at same 1280 1024
  stays_full_screen "the same animation, the frame-count slider, Pause"
  focus "$video"
  xdotool key F11
  back_as_placed "after F11"
  frames_saved_at back "$w" "$h"

  # Maximised before full screen: maximised after it.
  local x y
  read -r x y _ _ < <(client "$video")
  pointer_to $((x + 50)) $((y + 50))
  xdotool click --repeat 2 --delay 60 1
  eventually has_state "$video" MAXIMIZED || fail "a double click did not maximise"
  full_screen_by_f11
  xdotool key F11
  eventually has_state "$video" MAXIMIZED || fail "not maximised again after full screen"
  eventually lacks_state "$video" FULLSCREEN || fail "still full screen"
  pointer_to $((x + 50)) $((y + 50))
  xdotool click 1
  back_as_placed "after restoring"

  # 40 presses 5 ms apart end where they began; the 41st goes full screen, and
  # saving afterwards (handled after every key) shows it is where it stays.
  focus "$video"
  xdotool key --delay 5 $(printf 'F11 %.0s' $(seq 40))
  xdotool key F11
  eventually video_full_screen || fail "41 presses: not full screen"
  frames_saved_at quick 1280 1024
  video_full_screen || fail "41 presses: full screen did not last"
  focus "$video"
  xdotool key F11
  back_as_placed "after 42 presses"
}

full_screen_by_f11() {
  focus "$video"
  xdotool key F11
  eventually video_full_screen || fail "F11 did not fill the projector: $(client "$video")"
}
video_full_screen() {
  has_state "$video" FULLSCREEN && client_at "$video" "$screen_left" 0 &&
    client_size_is "$video" 1280 1024
}
stays_full_screen() { video_full_screen || fail "$1 ended full screen: $(client "$video")"; }
# back_as_placed WHAT: the video window is shown with the outer bounds it had.
back_as_placed() {
  eventually video_window || fail "$1: no video window"
  video="$(video_window)"
  eventually sh -c "! xprop -id $video _NET_WM_STATE | grep -q FULLSCREEN" || fail "$1: full screen"
  eventually outer_is "$video" "$placed" || fail "$1: at $(outer "$video"), not $placed"
}
outer_is() { [ "$(outer "$1")" = "$2" ]; }
# frames_saved_at STEM WIDTH HEIGHT [keyboard]: saves the 16 frames; they
# have that size. The save is over once the last file is there: a key sent
# before might go to its progress window, which takes every key meanwhile.
frames_saved_at() {
  save_frames "$1" "${4:-mouse}"
  eventually has_files "$1" 16 || fail "$1: $(count_files "$1") files saved, not 16"
  # Each file appears complete under its name: the first one tells the size.
  local size
  size="$(stat -c %s "$work/frames/${1}01.bmp")"
  [ "$size" -eq $((54 + 4 * $2 * $3)) ] || fail "$1: frames of $size bytes, not $2 x $3"
}

# The platform's dialogs follow the locale; the program's texts stay German.
scenario_locale() {
  local lang title german="Speichern unter" locale_env=()
  if [ -n "$windows_paths" ]; then
    # Wine speaks German where the C library has the locale: one made for the run.
    german="Speichern als"
    mkdir -p "$work/locale"
    localedef -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" 2>/dev/null ||
      [ -d "$work/locale/de_DE.UTF-8" ] || fail "no German locale could be made"
    locale_env=(LOCPATH="$work/locale")
  fi
  for lang in C de_DE.UTF-8; do
    start_program "${locale_env[@]}" LANG="$lang" LC_ALL="$([ -n "$windows_paths" ] && echo "$lang")" \
      LC_MESSAGES= LANGUAGE=
    button speichern    # no animation yet: the program's own German message
    eventually box_has_focus || fail "$lang: no message box with the keyboard"
    xdotool key Return
    eventually panel_has_focus || fail "$lang: the panel did not get the keyboard back"
    button spirale
    eventually video_window || fail "$lang: no video window"
    button speichern
    eventually dialog_has_focus || fail "$lang: no save dialog"
    title="$(xdotool getwindowname "$(save_dialog)")"
    case "$lang" in
      C) [ "$title" = "Save As" ] || fail "LANG=C: the dialog says \"$title\"" ;;
      *) [ "$title" = "$german" ] || fail "LANG=$lang: the dialog says \"$title\"" ;;
    esac
    xdotool key Escape  # cancelled: "Speichern nicht erfolgreich"
    eventually box_has_focus || fail "$lang: no message after cancel"
    xdotool key Return
    eventually panel_has_focus || fail "$lang: the panel did not get the keyboard back"
    quit_program
  done
}

# At a scale factor of 2 the panel is drawn twice as large, while the video
# window's client area stays 200 x 200 of the screen's own pixels: the frames
# are built at that size and shown 1:1, pixel for pixel.
scenario_scale_factor_2() {
  scale=2
  start_program QT_SCALE_FACTOR=2
  client_size_is "$panel" 572 972 || fail "the panel at scale 2: $(client "$panel")"
  button spirale
  eventually video_window || fail "no video window"
  video="$(video_window)"
  client_size_is "$video" 200 200 || fail "the video window at scale 2: $(client "$video")"
  save_frames scaled
  eventually has_files scaled 16 || fail "$(count_files scaled) frames saved"
  [ "$(stat -c %s "$work/frames/scaled01.bmp")" -eq $((54 + 4 * 200 * 200)) ] ||
    fail "the frames are not 200 x 200 pixels"
  eventually shows_a_saved_frame scaled || fail "the screen does not show a frame pixel for pixel"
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

# save_gif_as STEM: the current loop as one GIF, the type chosen in the real
# save dialog by the keyboard (Tab to the type, Down to "GIF-Animation",
# back to the name), then the name typed.
save_gif_as() {
  button speichern
  eventually dialog_has_focus || fail "no save dialog with the keyboard"
  xdotool key Tab Down shift+Tab
  xdotool type --delay 2 "$(typed_path "$work/frames/$1")"
  xdotool key Return
  eventually test -s "$work/frames/$1.gif" || fail "no GIF written: $(ls "$work/frames")"
  eventually panel_has_focus_or_bare || fail "the panel did not get the keyboard back"
}

# The GIF type chosen in the real save dialog: one file, whose frames and
# delays ImageMagick lists; the dialog opens with that type again, and the
# Bitmap type chosen back writes the numbered BMP files as before.
scenario_save_gif() {
  start_program
  button spirale
  eventually video_window || fail "no video window"
  save_gif_as spirale
  local listed
  listed="$(identify -format '%T %W %H\n' "$work/frames/spirale.gif")"
  [ "$(printf '%b' "$listed" | grep -c '^4 200 200$')" -eq 16 ] ||
    fail "ImageMagick lists: $(printf '%b' "$listed" | sort | uniq -c)"
  [ "$(find "$work/frames" -name '*.bmp' | wc -l)" -eq 0 ] || fail "BMP files written too"
  save_frames gif2
  eventually test -s "$work/frames/gif2.gif" || fail "the dialog did not keep the GIF type"
  eventually panel_has_focus_or_bare || fail "the panel did not get the keyboard back"
  button speichern
  eventually dialog_has_focus || fail "no save dialog the third time"
  xdotool key Tab Up shift+Tab
  xdotool type --delay 2 "$(typed_path "$work/frames/bild")"
  xdotool key Return
  eventually has_files bild 16 || fail "$(count_files bild) BMP files after choosing Bitmap back"
}
# The panel has the keyboard, where a window system gives it to a window.
panel_has_focus_or_bare() {
  { [ -z "$wm" ] && [ ${#launcher[@]} -gt 0 ]; } || panel_has_focus
}

# Alt+F4 is the window system's: in the video window it closes the window,
# on the panel it ends the program. Under Wine without a window manager it is
# Windows' own default procedure that makes it a close; there a click gives
# a window the keyboard (Wine's own, which the X server does not show).
scenario_alt_f4() {
  start_program
  button spirale
  eventually video_window || fail "no video window"
  local x y w h video
  video="$(video_window)"
  # Placed beside the panel first: the click goes to where the window is then.
  eventually apart "$video" "$panel" || fail "the video window overlaps the panel"
  read -r x y w h < <(client "$video")
  pointer_to $((x + w / 2)) $((y + h / 2))
  xdotool click 1
  if [ -n "$wm" ]; then
    focus "$video"
    eventually has_focus "$video" || fail "the video window did not get the keyboard"
  fi
  note "before Alt+F4"
  xdotool key alt+F4
  eventually no_video_window || fail "Alt+F4 did not close the video window"
  is_viewable "$panel" || fail "Alt+F4 in the video window closed the panel"
  read -r x y w h < <(client "$panel")
  pointer_to $((x + 230)) $((y + 300))
  xdotool click 1
  [ -n "$wm" ] && focus "$panel"
  xdotool key alt+F4
  wait_for_exit
}

# A stem with umlauts is saved as it stands; a name the system refuses is
# refused in the dialog, by the system's own message, and nothing is written
# under it; the program says the saving failed, and the files saved stay.
scenario_save_names() {
  start_program
  button spirale
  eventually video_window || fail "no video window"
  save_frames "Bilder über Spirale"
  eventually has_files "Bilder über Spirale" 16 || fail "$(count_files "Bilder über Spirale") files saved"
  button speichern
  eventually dialog_has_focus || fail "no save dialog"
  xdotool type --delay 2 "$(typed_path "$work/frames/a|b")"
  xdotool key Return
  eventually refusal_has_focus || fail "the name with | was not refused"
  xdotool key Return
  eventually dialog_has_focus || fail "the dialog did not take the keyboard back"
  xdotool key Escape
  eventually box_has_focus || fail "no message after the refusal"
  xdotool key Return
  eventually panel_has_focus || fail "the panel did not get the keyboard back"
  [ "$(find "$work/frames" -type f | wc -l)" -eq 16 ] || fail "written: $(ls "$work/frames")"
}
refusal_has_focus() {
  local focused
  focused="$(xdotool getwindowfocus)"
  [ "$focused" != "$(save_dialog)" ] && [ "$focused" != "$panel" ] &&
    xdotool getwindowname "$focused" | grep -qi -e invalid -e ungültig
}

# F11 fills the screen with the frames rebuilt at its size, and again returns
# to the window as it was; a key closes it.
scenario_full_screen_and_back() {
  start_program
  button spirale
  eventually video_window || fail "no video window"
  video="$(video_window)"
  focus "$video"
  xdotool key F11
  eventually client_size_is "$video" 1920 1200 || fail "F11: $(client "$video")"
  eventually shows_only_a_frame || fail "full screen shows no frame over the whole screen"
  xdotool key F11
  eventually client_size_is "$video" 200 200 || fail "F11 again: $(client "$video")"
  eventually picture_changes || fail "the spiral does not turn after full screen"
  xdotool key a
  eventually no_video_window || fail "a key did not hide the video window"
}

# Windows at 200 % (192 dots per inch): the panel is laid out twice as large,
# while the video window's client area stays 200 x 200 device pixels, and the
# frames are built and shown 1:1 on them.
scenario_dpi_192() {
  [ -n "$windows_paths" ] || fail "a scenario for the Windows build"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1 ||
    fail "the DPI could not be set"
  wineserver -w
  scale=2
  start_program
  local x y w h
  read -r x y w h < <(client "$panel")
  [ "$w" -ge 540 ] && [ "$h" -ge 900 ] || fail "the panel at 192 DPI: $w x $h"
  button spirale
  eventually video_window || fail "no video window"
  client_size_is "$(video_window)" 200 200 || fail "the video window at 192 DPI: $(client "$(video_window)")"
  save_frames scaled
  eventually has_files scaled 16 || fail "$(count_files scaled) frames saved"
  [ "$(stat -c %s "$work/frames/scaled01.bmp")" -eq $((54 + 4 * 200 * 200)) ] ||
    fail "the frames are not 200 x 200 pixels"
  eventually shows_a_saved_frame scaled || fail "the screen does not show a frame pixel for pixel"
}

"scenario_$scenario"
[ -z "$app_pid" ] || quit_program
echo "passed: $scenario"
