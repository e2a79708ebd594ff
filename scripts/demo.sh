#!/usr/bin/env bash
# Renders a short demo through the plug-in with tapestrine-render and prints a one-line summary:
#   demo: out/demo.wav 4.00 s, peak 0.246, 6 echoes of 3 bursts
# The phrase is three decaying tone bursts that tapestrine-render generates itself, starting after
# the taps' one-second fade-in; echoes are the sounds in the output that were not in the phrase.
set -euo pipefail
cd "$(dirname "$0")/.."
plugin=${1:-"$HOME/.vst/VEK 417 Tapestrine.so"}
render=build/tools/tapestrine-render
mkdir -p out
"$render" --plugin "$plugin" --info

# Tap 1 at 250 ms panned left, tap 2 at 375 ms panned right, in Time mode. The effect traces its
# creation and destruction on standard error; only real errors are let through.
summary=$("$render" --plugin "$plugin" --tone-bursts 1.0@440,1.5@660,2.0@880 --rate 48000 --length 192000 \
  --out out/demo.wav --summary \
  --set TimeMode=0 --set DelayT1=0.03125 --set PanTap1=0.2 \
  --set DelayT2=0.046875 --set ActTap2=1 --set PanTap2=0.8 2> >(grep -v "Tapestrine::st" >&2) | grep '^summary: ')

field() { sed -nE "s/.* $1=([^ ]+).*/\1/p" <<<"$summary"; }
bursts=$(field input_onsets)
echo "demo: out/demo.wav $(field seconds) s, peak $(field peak), $(($(field onsets) - bursts)) echoes of $bursts bursts"
