#!/usr/bin/env bash
# Builds and runs the benchmarks: the processing suite (ns per stereo sample and real-time factor of
# every named configuration; by default at 48 kHz, blocks 64 and 512, long delays; with --full at
# 44.1/48/96/192 kHz, blocks 1/64/512/4096, short and long delays), then bench/compare: the same
# configurations against LSP Artistic Delay Stereo in one process, with the ratios; last, the tap
# filter, drive and modulation stages alone beside the plain eight-tap engine, the feedback
# network's stages alone, per feedback mode, and the reverb stage alone, per network.
# Usage: scripts/bench.sh [--full] [build-dir] [plugin .so to measure instead of the built one]
set -euo pipefail
cd "$(dirname "$0")/.."
filter='/48k/b(64|512)/(long|own)/'
if [ "${1:-}" = "--full" ]; then
  filter='.'
  shift
fi
build=${1:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
ninja -C "$build" tapestrine_bench tapestrine_compare tapestrine_tap_stages_bench tapestrine_feedback_bench \
  tapestrine_reverb_bench
if [ $# -ge 2 ]; then export TAPESTRINE_BENCH_PLUGIN="$2"; fi
# The effect traces its creation and destruction on standard error; keep only real errors.
quiet() { "$@" 2> >(grep -v "Tapestrine::st" >&2); }
quiet "$build/bench/tapestrine_bench" --benchmark_counters_tabular=true --benchmark_filter="$filter"
echo
if [ -e /usr/lib/vst/lsp-plugins/art-delay-stereo.so ]; then
  quiet "$build/bench/compare"
else
  echo "bench/compare skipped: lsp-plugins-vst is not installed"
fi
echo
"$build/bench/tapestrine_tap_stages_bench" --benchmark_counters_tabular=true
"$build/bench/tapestrine_feedback_bench" --benchmark_counters_tabular=true
echo
quiet "$build/bench/tapestrine_reverb_bench" --benchmark_counters_tabular=true
