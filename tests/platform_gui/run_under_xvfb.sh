#!/usr/bin/env bash
# Runs a test program on a private Xvfb display. The display number is drawn at random from a wide
# range, so that suites started at the same moment (ctest -j, other build trees) do not pick the
# same one and end up on each other's server. -noreset keeps the server from restarting (and
# refusing connections for a moment) each time the last client of one test closes.
set -euo pipefail
exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-noreset -screen 0 1024x768x24" "$@"
