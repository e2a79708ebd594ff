#!/usr/bin/env bash
# Renders a short demo through the plug-in with tapestrine-render and prints a one-line summary.
set -euo pipefail
cd "$(dirname "$0")/.."
plugin=${1:-"$HOME/.vst/VEK 417 Tapestrine.so"}
render=build/tools/tapestrine-render
mkdir -p out
"$render" --plugin "$plugin" --info
