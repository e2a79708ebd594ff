#!/usr/bin/env bash
# Runs every test: the native suites, the same suites under ASan+UBSan, the threaded suites under
# ThreadSanitizer, the Windows smoke tests under Wine and a short fuzzing run. Expects
# scripts/build.sh (or setup.sh) to have run; each tree is brought up to date before its tests, and a
# tree that does not build is reported once and its tests are not run.
#
# Every step's counts reach the closing line "all: N passed, N failed, N skipped" (skipped: tests that
# could not run on this machine, such as the 32-bit Windows programs where it cannot execute them).
# Each step prints its wall time, and a table of them comes before the closing line.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/steps.sh
JOBS=${JOBS:-$(nproc)}
passed=0
failed=0
skipped=0
log=$(mktemp)
trap 'rm -f "$log" "$log.build"' EXIT

# Adds the counts of the ctest run in $log: its closing line gives the total and the failures; the
# tests it lists as not run (skipped or disabled) count as skipped, not as passed.
count_ctest() {
  local line total nfail nskip
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    echo "FAIL ctest gave no result"
    failed=$((failed + 1))
    return
  fi
  nfail=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  nskip=$(grep -cE '^[[:space:]]+[0-9]+ - .* \((Skipped|Disabled)\)$' "$log")
  passed=$((passed + total - nfail - nskip))
  failed=$((failed + nfail))
  skipped=$((skipped + nskip))
}

# Configures one tree from its preset (with the given extra cache options) and builds what its
# build preset names: the sanitizer trees only the programs their tests run. A failure is reported
# and counted once; the caller then leaves that tree's tests alone.
build_tree() {
  local preset="$1" what="$2"
  shift 2
  if cmake --preset "$preset" "$@" >"$log.build" 2>&1 &&
    cmake --build --preset "$preset" -j "$JOBS" >>"$log.build" 2>&1; then
    return 0
  fi
  tail -n 50 "$log.build"
  echo "FAIL $what: the build failed, its tests were not run"
  failed=$((failed + 1))
  return 1
}

# ThreadSanitizer maps memory at fixed addresses, which some kernels' wide address randomisation
# defeats; running without randomisation avoids that where the kernel lets us.
without_aslr() {
  if setarch "$(uname -m)" -R true >/dev/null 2>&1; then
    setarch "$(uname -m)" -R "$@"
  else
    "$@"
  fi
}

step "native build"
if build_tree native "native build"; then
  step "native tests"
  ctest --preset native -j "$JOBS" 2>&1 | tee "$log"
  count_ctest
fi

# The sanitizer trees link the native tree's compiled JUCE (the AAX bridge's framework) instead of
# compiling it twice more, and build only the programs their tests run.
juce_prebuilt="$PWD/build/aax/juce/libtapestrine_juce.a"
[ -f "$juce_prebuilt" ] || juce_prebuilt=""

step "sanitizer build (ASan + UBSan)"
if build_tree asan "sanitizer build (ASan + UBSan)" -DTAPESTRINE_JUCE_PREBUILT="$juce_prebuilt"; then
  step "sanitizer tests (ASan + UBSan)"
  # The test preset holds the sanitizers' options and leaves out what cannot run under them: Ardour
  # cannot load a sanitizer-built plug-in, and every test that loads the plug-in brings in its
  # editor's cairo and Xlib, whose once-per-process blocks are suppressed for all.
  ctest --preset asan -j "$JOBS" 2>&1 | tee "$log"
  count_ctest
fi

step "thread sanitizer build (the threaded tests' programs)"
if build_tree tsan "thread sanitizer build" -DTAPESTRINE_JUCE_PREBUILT="$juce_prebuilt"; then
  step "threaded tests under ThreadSanitizer"
  # The test preset selects the threaded tests and holds ThreadSanitizer's options.
  threaded=$(ctest --preset tsan -N | sed -nE 's/^Total Tests: ([0-9]+)$/\1/p')
  if [ "${threaded:-0}" -eq 0 ]; then
    echo "no threaded tests"
  else
    without_aslr ctest --preset tsan -j "$JOBS" 2>&1 | tee "$log"
    count_ctest
  fi
fi

step "Windows builds under Wine"
bash scripts/wine-tests.sh 2>&1 | tee "$log"
line=$(grep -E '^wine: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped' "$log" | tail -n 1)
if [ -n "$line" ]; then
  read -r wine_passed wine_failed wine_skipped < <(sed -E 's/^wine: ([0-9]+) passed, ([0-9]+) failed, ([0-9]+) skipped.*/\1 \2 \3/' <<<"$line")
  passed=$((passed + wine_passed))
  failed=$((failed + wine_failed))
  skipped=$((skipped + wine_skipped))
else
  echo "FAIL the Wine run gave no result"
  failed=$((failed + 1))
fi

step "fuzzing the chunk reader (${FUZZ_SECONDS:-30} s)"
if bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}" >"$log" 2>&1; then
  passed=$((passed + 1))
  tail -n 12 "$log"
else
  failed=$((failed + 1))
  tail -n 60 "$log"
  echo "FAIL fuzzing"
fi

steps_table "test steps (wall time):"
echo
echo "all: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
