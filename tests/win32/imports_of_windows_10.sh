#!/usr/bin/env bash
# imports_of_windows_10.sh OBJDUMP EXE: fails where EXE imports a function
# that the first Windows 10 (version 1507) lacks: the dots per inch of a
# window and the frames for them came with 1607.
set -euo pipefail
imports="$("$1" -p "$2")"
grep -q "DLL Name: USER32.dll" <<<"$imports" || { echo "no imports of USER32.dll read from $2" >&2; exit 1; }
later="$(grep -oE '\b(GetDpiForWindow|GetDpiForSystem|AdjustWindowRectExForDpi|GetSystemMetricsForDpi|SystemParametersInfoForDpi|SetThreadDpiAwarenessContext)\b' <<<"$imports" | sort -u || true)"
if [ -n "$later" ]; then
  echo "$2 imports what Windows 10 before version 1607 lacks:" $later >&2
  exit 1
fi
