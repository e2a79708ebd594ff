#!/usr/bin/env bash
# One command from a fresh machine: install packages, build every deliverable, install the Linux
# plug-in where Linux hosts look (~/.vst) and render a short demo through it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

plugin="build/plugin/VEK 417 Tapestrine.so"
mkdir -p "$HOME/.vst"
install -m 0755 "$plugin" "$HOME/.vst/"
echo "installed: $HOME/.vst/VEK 417 Tapestrine.so"

bash scripts/demo.sh "$HOME/.vst/VEK 417 Tapestrine.so"
