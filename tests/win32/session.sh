#!/usr/bin/env bash
# session.sh COMMAND...: runs COMMAND with a Wine prefix made for the run, a
# persistent wineserver, and an X server under openbox (bare Xvfb makes
# Wine wait 2 s for a window manager at every hidden window). The prefix is
# made once; the end-to-end scenarios copy it (ONDRAVA_WINE_TEMPLATE), each
# for a wineserver and an X server of its own. Everything is ended and
# removed when COMMAND ends; its exit status is the session's.
set -euo pipefail
work="$(mktemp -d "${TMPDIR:-/tmp}/ondrava-wine-XXXXXX")"
export WINEPREFIX="$work/prefix"
# No debugger (a crash fails), and no Mono or Gecko installer in the new prefix.
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
export WINEDEBUG="${WINEDEBUG:--all}"
deadline=120
xvfb_pid=""
wm_pid=""
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "session.sh: $*" >&2
  exit 1
}

source "$(dirname "$0")/../support/eventually.sh"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  2>"$work/xvfb.log" &
xvfb_pid=$!
eventually test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
eventually xdpyinfo || fail "the X server does not answer"
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
eventually sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
  fail "openbox did not start: $(cat "$work/wm.log")"

# The prefix made once, and written out whole (the wineserver ends), then a
# copy of it with a wineserver that stays for the whole session.
export ONDRAVA_WINE_TEMPLATE="$work/template"
WINEPREFIX="$ONDRAVA_WINE_TEMPLATE" wineboot -i >"$work/wineboot.log" 2>&1 ||
  fail "wineboot failed: $(cat "$work/wineboot.log")"
WINEPREFIX="$ONDRAVA_WINE_TEMPLATE" wineserver -w
cp -a "$ONDRAVA_WINE_TEMPLATE" "$WINEPREFIX"
wineserver -p || fail "wineserver did not start"
# Wine's own services start with the first program and stay with the
# wineserver: started here, they hold no test runner's output open.
wine cmd.exe /c exit >"$work/services.log" 2>&1 </dev/null || fail "Wine does not run programs"
status=0
"$@" || status=$?
exit "$status"
