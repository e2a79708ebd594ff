#!/usr/bin/env bash
# Runs one CTest entry of a GoogleTest program (a suite or a case): the program and its arguments.
# Passes the output through and keeps the program's exit status, except that an entry in which
# nothing failed, nothing passed and something was skipped exits 77, which CTest reports as
# skipped: the machine could not run any of its cases.
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" 2>&1 | tee "$out"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ] && grep -q '^\[  PASSED  \] 0 tests\.' "$out" && grep -q '^\[  SKIPPED \]' "$out"; then
  exit 77
fi
exit "$status"
