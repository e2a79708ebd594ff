#!/usr/bin/env bash
# Builds and runs the processing benchmarks: ns per stereo sample and real-time factor at 48 kHz
# for the default program, four taps and eight taps at block sizes 64 and 512; then the reverb stage
# alone, per network.
# Usage: scripts/bench.sh [build-dir] [plugin .so to measure instead of the built one]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
ninja -C "$build" tapestrine_bench tapestrine_reverb_bench
if [ $# -ge 2 ]; then export TAPESTRINE_BENCH_PLUGIN="$2"; fi
# The effect traces its creation and destruction on standard error; keep only real errors.
"$build/bench/tapestrine_bench" --benchmark_counters_tabular=true 2> >(grep -v "Tapestrine::st" >&2)
"$build/bench/tapestrine_reverb_bench" --benchmark_counters_tabular=true
