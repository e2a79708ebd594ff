#!/usr/bin/env bash
# Configures and builds deliverables through the presets of CMakePresets.json: by default the native
# Linux tree (plug-in, tools, tests), and the x86-64 and i686 Windows cross builds; or the presets
# named on the command line (scripts/build.sh native). Build folders: build/, build-win64/,
# build-win32/. The sanitizer trees (presets asan and tsan) are built by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(native win64 win32)
for preset in "${presets[@]}"; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$JOBS"
done
