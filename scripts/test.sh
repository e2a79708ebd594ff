#!/usr/bin/env bash
# Runs every test: the native suites, the same suites under ASan+UBSan, the Windows smoke tests
# under Wine and a short fuzzing run. Expects scripts/build.sh (or setup.sh) to have run.
set -uo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
passed=0; failed=0
log=$(mktemp)

count_ctest() {   # adds the counts of ctest's closing line to the totals
  local line total nfail
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then failed=$((failed + 1)); return; fi
  nfail=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + total - nfail)); failed=$((failed + nfail))
}

step() { echo; echo "=== $*"; }

step "native tests"
ctest --test-dir build --output-on-failure -j "$JOBS" 2>&1 | tee "$log"
count_ctest

step "sanitizer build and tests (ASan + UBSan)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAPESTRINE_SANITIZE=ON >/dev/null &&
  cmake --build build-asan -j "$JOBS" >"$log.build" 2>&1 || { tail -n 50 "$log.build"; failed=$((failed + 1)); }
if [ -d build-asan ]; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$JOBS" -LE "ardour|no-sanitizer" 2>&1 | tee "$log"
  count_ctest
fi

if [ -x scripts/wine-tests.sh ] || [ -f scripts/wine-tests.sh ]; then
  step "Windows builds under Wine"
  bash scripts/wine-tests.sh 2>&1 | tee "$log"
  line=$(grep -E '^wine: [0-9]+ passed, [0-9]+ failed' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    passed=$((passed + $(sed -E 's/wine: ([0-9]+) passed.*/\1/' <<<"$line")))
    failed=$((failed + $(sed -E 's/.*passed, ([0-9]+) failed.*/\1/' <<<"$line")))
  else
    failed=$((failed + 1))
  fi
fi

if [ -f scripts/fuzz.sh ]; then
  step "fuzzing the chunk reader (${FUZZ_SECONDS:-30} s)"
  if bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}" >"$log" 2>&1; then
    passed=$((passed + 1)); tail -n 12 "$log"
  else
    failed=$((failed + 1)); tail -n 60 "$log"
  fi
fi

rm -f "$log" "$log.build"
echo
echo "all: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
