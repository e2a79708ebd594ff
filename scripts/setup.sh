#!/usr/bin/env bash
# One command from a fresh machine: install packages, build every deliverable, install the Linux
# plug-in where Linux hosts look (~/.vst) and render a short demo through it. Prints each step's
# wall time, and a table of them before the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/steps.sh

step "packages"
bash scripts/install-deps.sh
for preset in native win64 win32; do
  step "build: $preset"
  bash scripts/build.sh "$preset"
done

steps_table "setup steps (wall time):"

# The demo takes a second; its summary stays the closing line.
echo
plugin="build/plugin/VEK 417 Tapestrine.so"
mkdir -p "$HOME/.vst"
install -m 0755 "$plugin" "$HOME/.vst/"
echo "installed: $HOME/.vst/VEK 417 Tapestrine.so"
bash scripts/demo.sh "$HOME/.vst/VEK 417 Tapestrine.so"
