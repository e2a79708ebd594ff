#!/usr/bin/env bash
# Instruction counts of every case of bench/change_count.cpp under callgrind, one line each: for the
# blocks after changes the instructions per block and per set, for the sets while paused those per
# measured set and per pause (all the measured sets of one pause together, e.g. one pass over every
# parameter), for the reads between blocks those of the default program's block, per set, of the
# reads of every value and text (per_reads) and the turn's sets and reads over the block (turn/block,
# which must stay at most 1), and the block after each turn, which takes its sets (taking), with the
# turn's reads over it (reads/taking, which must stay at most 1 however many parameters the turn set).
# Callgrind collects the measured calls alone, so the counts repeat from
# run to run where timings do not; each case takes a few seconds (the warm-up runs under callgrind too).
# Usage: bench/change_counts.sh [build-dir] [plugin .so to count instead of the built one]
# Environment: BLOCKS (blocks per block case, default 200), PAUSES (pauses per paused case, default 10),
# TURNS (turns per reads case, default 50).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
blocks=${BLOCKS:-200}
pauses=${PAUSES:-10}
turns=${TURNS:-50}
ninja -C "$build" tapestrine_change_count >/dev/null
if [ $# -ge 2 ]; then export TAPESTRINE_BENCH_PLUGIN="$2"; fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The inclusive instructions of the counted function called $1 in callgrind's file $2 (0 when it never ran).
inclusive() {
  callgrind_annotate --inclusive=yes --auto=no --threshold=100 "$2" |
    awk -v f="bench::$1(" '!n && index($0, f) { n = $1; gsub(",", "", n) } END { print n ? n : 0 }'
}

echo "plug-in: ${TAPESTRINE_BENCH_PLUGIN:-the one $build built}"
row='%-30s %10s %14s %14s %14s %14s %14s %10s %14s %12s\n'
# shellcheck disable=SC2059 # the format is the row's
printf "$row" case calls per_block per_set per_pause sets_per_pause per_reads turn/block taking reads/taking
"$build/bench/change_count" list | while read -r kind rest; do
  case $kind in block) times=$blocks ;; paused) times=$pauses ;; *) times=$turns ;; esac
  # shellcheck disable=SC2086 # rest is the case's arguments
  valgrind --tool=callgrind --toggle-collect='*countedBlock*' --toggle-collect='*countedSet*' \
    --toggle-collect='*countedReads*' --toggle-collect='*countedTakingBlock*' --callgrind-out-file="$out/callgrind.out" \
    "$build/bench/change_count" "$kind" $rest "$times" >"$out/log" 2>"$out/err" || { cat "$out/err" >&2; exit 1; }
  # A reads case whose turn outlasted the stall limit's floor says so.
  grep '^warning:' "$out/log" >&2 || true
  # "blocks: N, sets: M", "pauses: N, sets: M" or "turns: N, sets: M"
  read -r calls sets < <(sed -nE 's/^[a-z]+: ([0-9]+), sets: ([0-9]+)$/\1 \2/p' "$out/log")
  block=$(inclusive countedBlock "$out/callgrind.out")
  set=$(inclusive countedSet "$out/callgrind.out")
  reads=$(inclusive countedReads "$out/callgrind.out")
  taking=$(inclusive countedTakingBlock "$out/callgrind.out")
  per_set=-
  [ "$sets" -gt 0 ] && per_set=$((set / sets))
  # shellcheck disable=SC2059
  case $kind in
    block) printf "$row" "block $rest" "$calls" $((block / calls)) "$per_set" - - - - - - ;;
    paused) printf "$row" "paused $rest" "$calls" - "$per_set" $((set / calls)) $((sets / calls)) - - - - ;;
    *) printf "$row" "reads $rest" "$calls" $((block / calls)) "$per_set" - $((sets / calls)) $((reads / calls)) \
      "$(awk -v t=$((set + reads)) -v b="$block" 'BEGIN { printf "%.2f", b ? t / b : 0 }')" $((taking / calls)) \
      "$(awk -v r="$reads" -v k="$taking" 'BEGIN { printf "%.2f", k ? r / k : 0 }')" ;;
  esac
done
