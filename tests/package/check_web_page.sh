#!/usr/bin/env bash
# The web page as a user gets it: one file that names no other (no script,
# style sheet or image of its own elsewhere), with the flicker notice, on
# which the panel's scenarios pass, opened from disk in Chromium with every
# request refused. Usage: check_web_page.sh OndravaN-VERSION-web.html
set -euo pipefail
page="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
fail() {
  echo "FAIL [web page]: $*" >&2
  exit 1
}
! grep -Piq '<(script|link|img|iframe)[^>]+(src|href)=(?!"data:)' "$page" || fail "it names another file"
grep -q 'fotosensibler Epilepsie' "$page" || fail "no flicker notice"
ONDRAVA_PAGE="$page" node --test --test-name-pattern='^panel' \
  "$here/../web/page.test.mjs" >/dev/null || fail "the panel's scenarios fail on it"
echo "web page: $(basename "$page"), $(($(stat -c %s "$page") / 1024)) KiB, one file, runs from disk"
