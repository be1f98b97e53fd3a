#!/usr/bin/env bash
# Two fresh processes that do the same give the same noise, byte for byte;
# within one run the stream goes on, so a second build differs.
set -euo pipefail
dump="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/a" "$work/b"
"$dump" "$work/a"
"$dump" "$work/b"
count=0
for file in "$work"/a/*.bmp; do
  cmp "$file" "$work/b/$(basename "$file")"
  count=$((count + 1))
done
[ "$count" -eq 64 ] || { echo "expected 64 frames, found $count"; exit 1; }
! cmp -s "$work/a/flicker1.bmp" "$work/a/flicker2.bmp" || { echo "frames 1 and 2 equal"; exit 1; }
! cmp -s "$work/a/flicker1.bmp" "$work/a/flicker_again1.bmp" || { echo "rebuild repeated"; exit 1; }
echo "64 frames identical in both runs"
