#!/usr/bin/env bash
# The Windows program as a user gets it: the zip holds the exe, its README and
# licence and no DLL, and the exe imports only DLLs that ship with Windows;
# the installer, run silently under Wine for the current user, puts the
# program, a Start menu entry and an entry among the installed apps in place,
# the installed exe starts, and the uninstaller, run silently, leaves nothing.
# Usage: check_windows_package.sh OndravaN-VERSION-windows-x64.zip OndravaN-VERSION-setup.exe
# (in a Wine session: tests/win32/session.sh).
set -euo pipefail
zip="$(realpath "$1")"
setup="$(realpath "$2")"
work="$(mktemp -d)"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL [windows package]: $*" >&2
  exit 1
}
deadline=120
source "$(dirname "$0")/../support/eventually.sh"

listed="$(unzip -Z1 "$zip" | sort | tr '\n' ' ')"
[ "$listed" = "LICENSE.txt OndravaN.exe README.txt " ] || fail "the zip holds: $listed"
unzip -q "$zip" -d "$work/unpacked"
imports="$(x86_64-w64-mingw32-objdump -p "$work/unpacked/OndravaN.exe" | awk '/DLL Name:/ {print $3}' |
  tr '[:upper:]' '[:lower:]' | sort | tr '\n' ' ')"
for dll in $imports; do
  case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | comdlg32.dll | msvcrt.dll | winmm.dll |\
      opengl32.dll) ;;
    *) fail "the exe imports $dll, which does not ship with Windows" ;;
  esac
done
echo "imports: $imports"

drive="$WINEPREFIX/drive_c"
user_dir="$(ls -d "$drive"/users/* | grep -v -e /Public$ | head -1)"
installed="$user_dir/AppData/Local/Programs/Ondrava"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Ondrava.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ondrava'

wine "$setup" /S
for file in OndravaN.exe README.txt LICENSE.txt uninstall.exe; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
cmp -s "$installed/OndravaN.exe" "$work/unpacked/OndravaN.exe" || fail "the installed exe is not the zip's"
[ -f "$shortcut" ] || fail "no Start menu entry"
wine reg query "$key" /v DisplayName 2>/dev/null | grep -q Ondrava || fail "not among the installed apps"
wine reg query "$key" /v QuietUninstallString 2>/dev/null | grep -q '/S' || fail "no silent uninstall"

wine "$installed/OndravaN.exe" &
app_pid=$!
eventually xdotool search --onlyvisible --name '^Ondrava$' || fail "the installed exe shows no panel"
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# The uninstaller copies itself away and returns at once; the copy removes
# the folder last.
wine "$installed/uninstall.exe" /S
eventually sh -c "! test -e '$installed'" || fail "left behind: $(ls -A "$installed")"
[ ! -e "$shortcut" ] || fail "the Start menu entry is left"
uninstalled() { ! wine reg query "$key" >/dev/null 2>&1; }
eventually uninstalled || fail "still among the installed apps"
echo "passed: windows package"
