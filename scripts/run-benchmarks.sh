#!/usr/bin/env bash
# Runs every benchmark built in bench/ and prints its figures.
set -euo pipefail
build_dir=${1:-build}
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen
found=0
for b in "$build_dir"/bench/*; do
  if [ -f "$b" ] && [ -x "$b" ]; then
    found=1
    echo "=== $(basename "$b")"
    "$b"
  fi
done
[ "$found" = 1 ] || echo "no benchmarks built"
