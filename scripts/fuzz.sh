#!/usr/bin/env bash
# Builds the chunk reader fuzz target with clang and runs it for a number of seconds.
#   scripts/fuzz.sh [seconds]      (default 60; CI runs it briefly)
# Build folder: build-fuzz in the repository, or $FUZZ_BUILD_DIR. Findings are written to
# <build>/fuzz/findings; the run fails when libFuzzer reports one.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAPESTRINE_FUZZ=ON >/dev/null
ninja -C "$build" chunk_reader_fuzz chunk_reader_seeds

corpus="$build/fuzz/corpus"
findings="$build/fuzz/findings"
mkdir -p "$corpus" "$findings"
"$build/fuzz/chunk_reader_seeds" "$corpus"

# close_fd_mask=2 silences the readers' value messages; libFuzzer keeps its own reports.
"$build/fuzz/chunk_reader_fuzz" -max_total_time="$seconds" -max_len=16384 -close_fd_mask=2 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$corpus"
