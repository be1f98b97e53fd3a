#!/usr/bin/env bash
# The Debian package as a user gets it: lintian finds no error and no warning; its Depends
# come from the binary; its desktop entry and AppStream metadata validate;
# installed with apt-get, /usr/bin/OndravaN passes an end-to-end scenario
# (panel, animations, saving); removed again, none of its files is left.
# Usage: check_package.sh ondrava_VERSION_ARCH.deb (as root).
set -euo pipefail
deb="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
installed_here=""
cleanup() {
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
            /usr/share/icons/hicolor/48x48/apps/ondrava.png /usr/share/man/man1/OndravaN.1.gz; do
  [ -e "$path" ] || fail "$path is not installed"
done
"$here/../e2e/e2e.sh" /usr/bin/OndravaN animations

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
