#!/usr/bin/env bash
# The frames of every animation, built in WebAssembly under node, equal the
# native build's byte for byte, BMP and GIF, at a table of sizes: the
# smallest, odd ones, and the two big screens. Each build is the first of a
# fresh process, so that the noise is the same.
set -euo pipefail
native="$1"
web="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
compared=0
while read -r width height count; do
  for animation in spirale flicker spirnoise starnoise; do
    rm -rf "$work/native" "$work/web"
    mkdir "$work/native" "$work/web"
    "$native" "$work/native" "$animation" "$width" "$height" "$count"
    node --no-experimental-fetch "$web" "$work/web" "$animation" "$width" "$height" "$count"
    files=0
    for file in "$work"/native/*; do
      cmp "$file" "$work/web/$(basename "$file")" ||
        { echo "$animation at $width x $height: $(basename "$file") differs"; exit 1; }
      files=$((files + 1))
    done
    [ "$files" -eq $((count + 1)) ] || { echo "$animation at $width x $height: $files files"; exit 1; }
    compared=$((compared + files))
  done
  echo "$width x $height, $count frames: the same in WebAssembly"
done <<'SIZES'
1 1 4
7 5 4
201 133 16
1920 1080 16
3840 2160 4
SIZES
echo "$compared files identical"
