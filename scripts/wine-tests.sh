#!/usr/bin/env bash
# Builds the Windows smoke programs with the MinGW cross toolchains (x86-64 and i686) and runs each
# under Wine. 64-bit programs run with the 64-bit loader in a 64-bit prefix, 32-bit programs with the
# 32-bit loader in a 32-bit prefix. A program passes only when it prints its "OK <name>" line: a
# 32-bit program that Wine cannot start exits 0 without output.
#
# Machines differ in whether the kernel executes 32-bit x86 programs at all. Before the i686 runs a
# tiny 32-bit program tells: where it cannot run, the i686 programs are still built, and each run is
# reported as SKIP and counted as skipped. Where it runs, a missing or broken 32-bit Wine fails.
#
# Programs that compare their output with the Linux build find the native reference next to their
# executable; it is rendered here by the native build's wine_native_reference, with the Linux
# editor's pictures (editor_reference.png, editor_reference_graph.png) by wine_editor_reference and
# cairo's picture of the drawing primitives (primitives_reference.png) by wine_primitives_reference.
#
# Programs listed as "x11" (the editor in a window, also the AAX bridge's in an HWND view container)
# run on a private Xvfb display, in a prefix of their own that uses Wine's X11 driver and has an
# Arial: Liberation Sans (metric-compatible) from the folder scripts/install-deps.sh fills, and
# Wine's font replacement Arial -> Liberation Sans.
# The fonts go into that prefix only; what fontconfig picks for the Linux build stays as it is.
#
# Ends with "wine: N passed, N failed, N skipped"; the exit status is non-zero when anything failed.
#
# Environment:
#   BUILD_ROOT        folder that holds build, build-win64 and build-win32 (default: the repository)
#   NATIVE_BUILD_DIR  overrides $BUILD_ROOT/build (the native tree that renders the reference)
#   WIN64_BUILD_DIR   overrides $BUILD_ROOT/build-win64
#   WIN32_BUILD_DIR   overrides $BUILD_ROOT/build-win32
#   WINE64_LOADER     the 64-bit Wine loader (default: wine64 on PATH, else where Debian puts it)
#   WINE32_LOADER     the 32-bit Wine loader (default: where Debian puts it)
#   WINE_TEST_PREFIX  folder for the two Wine prefixes (default: a scratch folder, deleted at the end)
#   WINE_TEST_TIMEOUT seconds allowed per program (default 120; a program whose manifest line gives
#                     its own allowance in a fifth field gets the larger of the two)
#   WINE_TEST_ONLY    names of the programs to run, separated by blanks (default: all); the others
#                     are left out of the counts
#   WINE_TEST_FONTS   folder with the LiberationSans-*.ttf files for the "x11" prefix (default: where
#                     scripts/install-deps.sh puts them)
set -u

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_root="${BUILD_ROOT:-$repo}"
native_dir="${NATIVE_BUILD_DIR:-$build_root/build}"
timeout_s="${WINE_TEST_TIMEOUT:-120}"
fonts_dir="${WINE_TEST_FONTS:-/usr/local/share/tapestrine/wine-fonts}"
passed=0
failed=0
skipped=0

pass() { echo "PASS $*"; passed=$((passed + 1)); }
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
skip() { echo "SKIP $*"; skipped=$((skipped + 1)); }
finish() {
  echo "wine: $passed passed, $failed failed, $skipped skipped"
  [ "$failed" -eq 0 ]
  exit
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tapestrine-wine-XXXXXX")"
prefix_root="${WINE_TEST_PREFIX:-$scratch}"
mkdir -p "$prefix_root"
wineserver=""
cleanup() {
  local p
  for p in "$prefix_root/win64" "$prefix_root/win32" "$prefix_root/win64-x11" "$prefix_root/win32-x11"; do
    if [ -n "$wineserver" ] && [ -d "$p" ]; then WINEPREFIX="$p" "$wineserver" -k >/dev/null 2>&1; fi
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

# The first candidate that is an executable file.
first_executable() {
  local candidate
  for candidate in "$@"; do
    if [ -n "$candidate" ] && [ -f "$candidate" ] && [ -x "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

# /usr/bin/wine is a launcher that prefers the 32-bit loader even for 64-bit programs, so each loader
# is looked up by itself. Debian keeps both in /usr/lib/wine; wine64 is not on its PATH.
wine64="$(first_executable "${WINE64_LOADER:-}" "$(command -v wine64 2>/dev/null)" /usr/lib/wine/wine64 \
  /usr/lib/x86_64-linux-gnu/wine/wine64)"
wine32="$(first_executable "${WINE32_LOADER:-}" /usr/lib/wine/wine /usr/lib/i386-linux-gnu/wine/wine)"
wineserver="$(first_executable "$(command -v wineserver 2>/dev/null)" /usr/lib/wine/wineserver)"

for tool in cmake ninja x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    fail "missing tool: $tool (see scripts/install-deps.sh)"
    finish
  fi
done

# Exit status of a static 32-bit x86 Linux program that only exits: 0 where the kernel runs 32-bit
# programs, 126 ("Exec format error") where it cannot. Without an assembler that can make one, the
# 32-bit Wine loader's --version answers the same question.
run_32bit_probe() {
  local dir="$scratch/probe32"
  mkdir -p "$dir"
  printf '.globl _start\n_start:\n\tmovl $1, %%eax\n\txorl %%ebx, %%ebx\n\tint $0x80\n' >"$dir/exit0.s"
  if as --32 -o "$dir/exit0.o" "$dir/exit0.s" >/dev/null 2>&1 &&
    ld -m elf_i386 -o "$dir/exit0" "$dir/exit0.o" >/dev/null 2>&1; then
    "$dir/exit0" >/dev/null 2>&1
  elif [ -n "$wine32" ]; then
    "$wine32" --version >/dev/null 2>&1
  fi
}

# Creates a prefix of the given kind (win64 or win32) with its own loader. Empty output on success,
# else the reason.
make_prefix() {
  local kind="$1" loader="$2" prefix="$3"
  [ -f "$prefix/system.reg" ] && return 0
  echo "creating $kind Wine prefix $prefix" >&2
  WINEARCH="$kind" WINEPREFIX="$prefix" timeout "$timeout_s" "$loader" wineboot --init >"$scratch/$kind-prefix.log" 2>&1
  WINEPREFIX="$prefix" "$wineserver" -w >/dev/null 2>&1
  if [ ! -f "$prefix/system.reg" ]; then
    echo "could not create the $kind Wine prefix: $(tail -n 1 "$scratch/$kind-prefix.log")"
  fi
}

# Programs that create windows but read no pixels (the text box test) run on Wine's null display
# driver: windows, focus and messages without an X display. Wine's desktop
# process keeps the driver it started with, so the session that wrote the setting is ended here:
# in that session a program's first window fails ("no driver could be loaded").
use_null_display() {
  local loader="$1" prefix="$2"
  WINEPREFIX="$prefix" timeout "$timeout_s" "$loader" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
    >/dev/null 2>&1
  WINEPREFIX="$prefix" "$wineserver" -w >/dev/null 2>&1
}

# A prefix for the "x11" programs: X11 driver (the default), Liberation Sans as Arial. Empty output on
# success, else the reason.
make_x11_prefix() {
  local kind="$1" loader="$2" prefix="$3"
  local problem
  problem="$(make_prefix "$kind" "$loader" "$prefix")"
  if [ -n "$problem" ]; then
    echo "$problem"
    return
  fi
  if ! ls "$fonts_dir"/LiberationSans-*.ttf >/dev/null 2>&1; then
    echo "no Liberation Sans in $fonts_dir (see scripts/install-deps.sh)"
    return
  fi
  mkdir -p "$prefix/drive_c/windows/Fonts"
  cp "$fonts_dir"/LiberationSans-*.ttf "$prefix/drive_c/windows/Fonts/"
  WINEPREFIX="$prefix" timeout "$timeout_s" "$loader" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial \
    /d "Liberation Sans" /f >/dev/null 2>&1
  WINEPREFIX="$prefix" "$wineserver" -w >/dev/null 2>&1
}

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# Why the programs of each kind cannot run; empty when they can. A skip reason never hides a failure.
problem64=""
skip32=""
problem32=""
# The same for the "x11" programs, which also need Xvfb; their prefixes are made when first needed.
x11_problem=""
command -v xvfb-run >/dev/null 2>&1 || x11_problem="no xvfb-run (xvfb; see scripts/install-deps.sh)"
x11_problem64=""
x11_problem32=""
x11_made64=""
x11_made32=""
if [ -z "$wine64" ]; then
  problem64="no 64-bit Wine loader (wine64; see scripts/install-deps.sh)"
elif [ -z "$wineserver" ]; then
  problem64="no wineserver (see scripts/install-deps.sh)"
else
  problem64="$(make_prefix win64 "$wine64" "$prefix_root/win64")"
  [ -z "$problem64" ] && use_null_display "$wine64" "$prefix_root/win64"
fi
run_32bit_probe
probe32=$?
if [ "$probe32" -eq 126 ]; then
  skip32="this machine cannot execute 32-bit programs"
elif [ -z "$wine32" ]; then
  problem32="no 32-bit Wine loader (wine32:i386; see scripts/install-deps.sh)"
elif ! "$wine32" --version >/dev/null 2>&1; then
  problem32="the 32-bit Wine loader $wine32 does not run"
elif [ -z "$wineserver" ]; then
  problem32="no wineserver (see scripts/install-deps.sh)"
else
  problem32="$(make_prefix win32 "$wine32" "$prefix_root/win32")"
  [ -z "$problem32" ] && use_null_display "$wine32" "$prefix_root/win32"
fi

# The Linux build's output for the programs that compare with it.
reference=""
render_reference() {
  echo "== native reference: $native_dir"
  if [ ! -f "$native_dir/build.ninja" ] &&
    ! cmake -S "$repo" -B "$native_dir" -G Ninja >"$scratch/native-configure.log" 2>&1; then
    tail -20 "$scratch/native-configure.log"
    fail "native reference: configure failed"
    return
  fi
  if ! ninja -C "$native_dir" wine_native_reference >"$scratch/native-build.log" 2>&1; then
    grep -E "error|Error" "$scratch/native-build.log" | head -10
    fail "native reference: build failed"
    return
  fi
  mkdir -p "$scratch/config"
  if ! XDG_CONFIG_HOME="$scratch/config" "$native_dir/tests/wine/wine_native_reference" \
    "$scratch/native_reference.txt" >"$scratch/native-run.log" 2>&1; then
    tail -20 "$scratch/native-run.log"
    fail "native reference: the Linux plug-in failed its own smoke run"
    return
  fi
  reference="$scratch/native_reference.txt"
  if ! ninja -C "$native_dir" wine_editor_reference wine_primitives_reference >"$scratch/native-editor-build.log" 2>&1; then
    grep -E "error|Error" "$scratch/native-editor-build.log" | head -10
    fail "native pictures: build failed"
    return
  fi
  if ! "$native_dir/tests/wine/wine_primitives_reference" "$scratch/primitives_reference.png" \
    >"$scratch/native-primitives-run.log" 2>&1; then
    tail -20 "$scratch/native-primitives-run.log"
    fail "native primitives picture: cairo did not render"
    return
  fi
  if ! XDG_CONFIG_HOME="$scratch/config" "$native_dir/tests/wine/wine_editor_reference" \
    "$scratch/editor_reference.png" "$scratch/editor_reference_graph.png" >"$scratch/native-editor-run.log" 2>&1; then
    tail -20 "$scratch/native-editor-run.log"
    fail "native editor reference: the Linux editor did not render"
    return
  fi
  pictures=("$scratch/editor_reference.png" "$scratch/editor_reference_graph.png" "$scratch/primitives_reference.png")
}
pictures=()
render_reference

# Runs one "x11" program on a private Xvfb display with a wineserver of that display, for at most
# the given seconds.
run_on_display() {
  local loader="$1" prefix="$2" exe="$3" allowed="$4"
  (cd "$(dirname "$exe")" && xvfb-run -a -n $((100 + RANDOM % 800)) -s "-noreset -screen 0 1280x1024x24" \
    sh -c '"$1" -k >/dev/null 2>&1; timeout "$2" "$3" "$4"; r=$?; "$1" -k >/dev/null 2>&1; exit $r' \
    sh "$wineserver" "$allowed" "$loader" "$exe" 2>&1)
}

run_arch() {
  local arch="$1" toolchain="$2" dir="$3" loader="$4" prefix="$5" skip_reason="$6" problem="$7"
  shift 7
  echo "== $arch: configuring $dir"
  mkdir -p "$dir"
  if ! cmake -S "$repo" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/$toolchain" "$@" \
    >"$dir/configure.log" 2>&1; then
    tail -20 "$dir/configure.log"
    fail "$arch configure (log: $dir/configure.log)"
    return
  fi
  local manifest="$dir/wine_tests.txt"
  if [ ! -f "$manifest" ]; then
    fail "$arch: no $manifest (tests/wine not configured)"
    return
  fi
  local kind name target exe allowed
  while IFS=$'\t' read -r kind name target exe allowed; do
    [ -n "$kind" ] || continue
    if [ -n "${WINE_TEST_ONLY:-}" ] && ! grep -qw -- "$name" <<<"$WINE_TEST_ONLY"; then continue; fi
    if [ -z "$allowed" ] || [ "$allowed" -lt "$timeout_s" ]; then allowed="$timeout_s"; fi
    if [ "$kind" = "skip" ]; then
      skip "$name ($arch): $target"
      continue
    fi
    if ! ninja -C "$dir" "$target" >"$dir/$target.build.log" 2>&1; then
      grep -E "error|Error" "$dir/$target.build.log" | head -10
      fail "$name ($arch): build failed (log: $dir/$target.build.log)"
      continue
    fi
    if [ -n "$skip_reason" ]; then
      skip "$name ($arch): $skip_reason"
      continue
    fi
    if [ -n "$problem" ]; then
      fail "$name ($arch): $problem"
      continue
    fi
    rm -f "$(dirname "$exe")/native_reference.txt" "$(dirname "$exe")"/*_reference*.png
    [ -n "$reference" ] && cp "$reference" "$(dirname "$exe")/native_reference.txt"
    [ "${#pictures[@]}" -gt 0 ] && cp "${pictures[@]}" "$(dirname "$exe")/"
    local output status
    if [ "$kind" = "x11" ]; then
      local x11_prefix="$prefix-x11"
      if [ -n "$x11_problem" ]; then
        fail "$name ($arch): $x11_problem"
        continue
      fi
      if [ "$arch" = x86-64 ] && [ -z "$x11_made64" ]; then
        x11_problem64="$(make_x11_prefix win64 "$loader" "$x11_prefix")"
        x11_made64=1
      elif [ "$arch" = i686 ] && [ -z "$x11_made32" ]; then
        x11_problem32="$(make_x11_prefix win32 "$loader" "$x11_prefix")"
        x11_made32=1
      fi
      local own_problem="$x11_problem64"
      [ "$arch" = i686 ] && own_problem="$x11_problem32"
      if [ -n "$own_problem" ]; then
        fail "$name ($arch): $own_problem"
        continue
      fi
      output="$(WINEPREFIX="$x11_prefix" run_on_display "$loader" "$x11_prefix" "$exe" "$allowed")"
      status=$?
    else
      output="$(cd "$(dirname "$exe")" && WINEPREFIX="$prefix" timeout "$allowed" "$loader" "$exe" 2>&1)"
      status=$?
    fi
    output="${output//$'\r'/}"
    if [ "$status" -eq 0 ] && grep -qx "OK $name" <<<"$output"; then
      pass "$name ($arch)"
    else
      printf '%s\n' "$output" | tail -20
      fail "$name ($arch): exit $status, no \"OK $name\" line"
    fi
  done <"$manifest"
}

# The x86-64 tree's AAX bridge links the codec libraries of scripts/build-codecs.sh. A tree outside
# the repository without its own uses the repository's build-win64 copy.
win64_dir="${WIN64_BUILD_DIR:-$build_root/build-win64}"
codecs_option=()
if [ ! -f "$win64_dir/codecs/versions.txt" ] && [ -f "$repo/build-win64/codecs/versions.txt" ]; then
  codecs_option=(-DTAPESTRINE_CODECS_PREFIX="$repo/build-win64/codecs")
fi
run_arch x86-64 mingw-x86_64.cmake "$win64_dir" "$wine64" "$prefix_root/win64" "" "$problem64" \
  "${codecs_option[@]}"
run_arch i686 mingw-i686.cmake "${WIN32_BUILD_DIR:-$build_root/build-win32}" "$wine32" "$prefix_root/win32" \
  "$skip32" "$problem32"

finish
