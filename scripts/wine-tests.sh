#!/usr/bin/env bash
# Builds the Windows smoke programs with the MinGW cross toolchains (x86-64 and i686) and runs each
# under Wine in a scratch prefix. A program passes only when it prints its "OK <name>" line: a 32-bit
# program that Wine cannot start exits 0 without output. Ends with "wine: N passed, N failed" and a
# non-zero exit status when anything failed.
#
# Environment:
#   BUILD_ROOT        folder that holds build-win64 and build-win32 (default: the repository)
#   WIN64_BUILD_DIR   overrides $BUILD_ROOT/build-win64
#   WIN32_BUILD_DIR   overrides $BUILD_ROOT/build-win32
#   WINE_TEST_PREFIX  Wine prefix to use (default: a scratch folder, deleted at the end)
#   WINE_TEST_TIMEOUT seconds allowed per program (default 120)
set -u

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_root="${BUILD_ROOT:-$repo}"
timeout_s="${WINE_TEST_TIMEOUT:-120}"
passed=0
failed=0

fail() { echo "FAIL $*"; failed=$((failed + 1)); }
pass() { echo "PASS $*"; passed=$((passed + 1)); }

prefix="${WINE_TEST_PREFIX:-}"
scratch_prefix=""
cleanup() {
  if [ -n "$prefix" ] && [ -d "$prefix" ]; then
    WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  fi
  if [ -n "$scratch_prefix" ]; then
    rm -rf "$scratch_prefix"
  fi
}
trap cleanup EXIT

for tool in cmake ninja wine wineserver x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "missing tool: $tool (see scripts/install-deps.sh)"
    echo "wine: 0 passed, 1 failed"
    exit 1
  fi
done

# The prefix must be created after 32-bit Wine is installed, or 32-bit programs cannot start in it.
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "ok installed"; then
  echo "note: wine32:i386 is not installed; the 32-bit programs will fail"
fi

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "$prefix" ]; then
  scratch_prefix="$(mktemp -d "${TMPDIR:-/tmp}/tapestrine-wine-XXXXXX")"
  prefix="$scratch_prefix"
fi
export WINEPREFIX="$prefix"
if [ ! -f "$prefix/system.reg" ]; then
  echo "creating Wine prefix $prefix"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
fi

run_arch() {
  local arch="$1" toolchain="$2" dir="$3"
  echo "== $arch: configuring $dir"
  mkdir -p "$dir"
  if ! cmake -S "$repo" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/$toolchain" >"$dir/configure.log" 2>&1; then
    tail -20 "$dir/configure.log"
    fail "$arch configure (log: $dir/configure.log)"
    return
  fi
  local manifest="$dir/wine_tests.txt"
  if [ ! -f "$manifest" ]; then
    fail "$arch: no $manifest (tests/wine not configured)"
    return
  fi
  local kind name target exe
  while IFS=$'\t' read -r kind name target exe; do
    [ -n "$kind" ] || continue
    if [ "$kind" = "skip" ]; then
      echo "SKIP $name ($arch): $target"
      continue
    fi
    if ! ninja -C "$dir" "$target" >"$dir/$target.build.log" 2>&1; then
      grep -E "error|Error" "$dir/$target.build.log" | head -10
      fail "$name ($arch): build failed (log: $dir/$target.build.log)"
      continue
    fi
    local output status
    output="$(cd "$(dirname "$exe")" && timeout "$timeout_s" wine "$exe" 2>&1)"
    status=$?
    output="${output//$'\r'/}"
    if [ "$status" -eq 0 ] && grep -qx "OK $name" <<<"$output"; then
      pass "$name ($arch)"
    else
      printf '%s\n' "$output" | tail -20
      fail "$name ($arch): exit $status, no \"OK $name\" line"
    fi
  done <"$manifest"
}

run_arch x86-64 mingw-x86_64.cmake "${WIN64_BUILD_DIR:-$build_root/build-win64}"
run_arch i686 mingw-i686.cmake "${WIN32_BUILD_DIR:-$build_root/build-win32}"

echo "wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
