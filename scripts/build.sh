#!/usr/bin/env bash
# Configures and builds every deliverable through the presets of CMakePresets.json: the native Linux
# tree (plug-in, tools, tests), and the x86-64 and i686 Windows cross builds. Build folders: build/,
# build-win64/, build-win32/. The sanitizer trees (presets asan and tsan) are built by
# scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}

for preset in native win64 win32; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$JOBS"
done
