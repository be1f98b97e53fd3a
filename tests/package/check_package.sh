#!/usr/bin/env bash
# The Debian package as a user gets it: lintian finds no error and no warning; its Depends
# come from the binary; its desktop entry and AppStream metadata validate;
# installed with apt-get, /usr/bin/OndravaN passes an end-to-end scenario
# (panel, animations, saving) and ondrava-hoersaal serves the packaged page
# with its broker; removed again, none of its files is left.
# Usage: check_package.sh ondrava_VERSION_ARCH.deb (as root).
set -euo pipefail
deb="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
installed_here=""
hall_pid=""
cleanup() {
  [ -n "$hall_pid" ] && kill "$hall_pid" 2>/dev/null && wait "$hall_pid" 2>/dev/null
  if [ -n "$installed_here" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq ondrava >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL [package]: $*" >&2
  exit 1
}

lintian_status=0
lintian --fail-on error,warning --info "$deb" >"$work/lintian" 2>&1 || lintian_status=$?
grep -v "running with root privileges" "$work/lintian" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
[[ "$depends" == *libqt6widgets6* ]] || fail "Qt 6 Widgets is not among the dependencies"

dpkg-deb -x "$deb" "$work/tree"
desktop-file-validate "$work/tree/usr/share/applications/ondrava.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$work"/tree/usr/share/metainfo/*.metainfo.xml >/dev/null ||
  fail "AppStream metadata"
if dpkg-deb -c "$deb" | grep -qiE 'test|bench'; then fail "the package holds a test or benchmark"; fi

if dpkg-query -W -f='${Status}' ondrava 2>/dev/null | grep -q "install ok installed"; then
  echo "ondrava is installed on this machine already: not installing it again for the test"
  exit 0
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
installed_here=yes
dpkg -L ondrava >"$work/files"
for path in /usr/bin/OndravaN /usr/share/applications/ondrava.desktop \
            /usr/share/icons/hicolor/48x48/apps/ondrava.png /usr/share/man/man1/OndravaN.1.gz \
            /usr/bin/ondrava-hoersaal /usr/share/man/man1/ondrava-hoersaal.1.gz \
            /usr/share/ondrava/hoersaal/index.html; do
  [ -e "$path" ] || fail "$path is not installed"
done
"$here/../e2e/e2e.sh" /usr/bin/OndravaN animations

# One command starts a lecture hall: the broker serves the packaged page.
deadline=60
source "$here/../support/eventually.sh"
serves_the_page() {
  curl -sf "http://127.0.0.1:$port/" -o "$work/served" && cmp -s "$work/served" /usr/share/ondrava/hoersaal/index.html
}
for _ in 1 2 3; do
  port=$((20000 + RANDOM % 10000))
  ondrava-hoersaal --port "$port" --host 127.0.0.1 >"$work/hall.log" 2>&1 &
  hall_pid=$!
  eventually sh -c "! kill -0 $hall_pid 2>/dev/null || curl -sf http://127.0.0.1:$port/ -o /dev/null" || true
  serves_the_page && break
  kill "$hall_pid" 2>/dev/null; wait "$hall_pid" 2>/dev/null || true
  hall_pid=""
done
[ -n "$hall_pid" ] || fail "ondrava-hoersaal served no page: $(cat "$work/hall.log")"
grep -q "^Hörsaal: http://127.0.0.1:$port/" "$work/hall.log" || fail "ondrava-hoersaal printed: $(cat "$work/hall.log")"
grep -Eq "^  http://127.0.0.1:$port/#leiten=[A-Za-z0-9_-]{16,}$" "$work/hall.log" ||
  fail "ondrava-hoersaal printed no link to lead: $(cat "$work/hall.log")"
kill "$hall_pid"
wait "$hall_pid" 2>/dev/null || true
hall_pid=""

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq ondrava >/dev/null
installed_here=""
left=0
while read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then
    echo "left behind: $path" >&2
    left=$((left + 1))
  fi
done <"$work/files"
[ "$left" -eq 0 ] || fail "$left files left after apt-get remove"
echo "passed: package ($(basename "$deb"))"
