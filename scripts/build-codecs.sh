#!/usr/bin/env bash
# Cross-builds the image codecs that JUCE's graphics module needs into a prefix for the x86-64
# Windows bridge: libpng and libjpeg-turbo from Debian's source packages, static, with the
# project's MinGW toolchain file. zlib is Debian's MinGW package (libz-mingw-w64-dev, installed by
# scripts/install-deps.sh). Debian's JUCE has its bundled copies of these libraries removed.
#
# The sources come through apt with a private configuration: its source entries are the
# machine's own apt entries turned into deb-src entries, its lists and caches live in a scratch
# folder, and nothing of the system's apt setup changes. Root is not needed.
#
# Skipped when the prefix holds a finished build (its versions.txt). Prints the versions built.
#
# Usage: scripts/build-codecs.sh [PREFIX]   (default: build-win64/codecs, which the win64 tree reads)
# Environment: JOBS (parallel compile jobs, default 4)
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
prefix="${1:-$repo/build-win64/codecs}"
jobs="${JOBS:-4}"
toolchain="$repo/cmake/mingw-x86_64.cmake"
versions="$prefix/versions.txt"

if [ -f "$versions" ]; then
  echo "codecs: already built in $prefix"
  sed 's/^/codecs: /' "$versions"
  exit 0
fi

for tool in apt-get dpkg-source cmake ninja x86_64-w64-mingw32-gcc-posix; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "codecs: missing tool $tool (see scripts/install-deps.sh)" >&2
    exit 1
  fi
done
if [ ! -f /usr/x86_64-w64-mingw32/lib/libz.a ]; then
  echo "codecs: no MinGW zlib (/usr/x86_64-w64-mingw32/lib/libz.a; package libz-mingw-w64-dev)" >&2
  exit 1
fi

mkdir -p "$(dirname "$prefix")"
work="$(mktemp -d "$(dirname "$prefix")/codecs-work-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# --- A private apt that knows the machine's archives as source archives ---------------------------
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >>"$apt_dir/sources.list"
fi
for list in /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$list" >>"$apt_dir/sources.list"
done
for entry in /etc/apt/sources.list.d/*.sources; do
  [ -f "$entry" ] || continue
  sed -E 's/^Types:.*$/Types: deb-src/' "$entry" >"$apt_dir/sources.list.d/$(basename "$entry")"
done
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
APT::Sandbox::User "$(id -un)";
EOF
export APT_CONFIG="$apt_dir/apt.conf"

echo "codecs: reading the source package lists"
# An entry that serves no sources (a third-party archive) fails alone; the packages below must
# still be found.
apt-get -q update >"$work/apt-update.log" 2>&1 || grep -E '^(E|W):' "$work/apt-update.log" >&2 || true

# Fetches and unpacks a source package into $work/src/<package>; prints the version it got. Tries
# the newest version first: an archive may list a version (a security update) whose files it does
# not serve.
fetch_source() {
  local package="$1" version
  for version in $(apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -urV); do
    rm -rf "$work/src/$package"
    mkdir -p "$work/src/$package"
    if (cd "$work/src/$package" && apt-get -q source "$package=$version" >"$work/source-$package.log" 2>&1); then
      echo "$version"
      return 0
    fi
    echo "codecs: $package $version could not be fetched, trying an older version" >&2
  done
  echo "codecs: no source of $package could be fetched" >&2
  tail -5 "$work/source-$package.log" >&2 2>/dev/null || true
  return 1
}

# The unpacked source folder of a package (dpkg-source names it <package>-<upstream version>).
source_dir() {
  find "$work/src/$1" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1
}

cross_cmake() {
  local name="$1" src="$2"
  shift 2
  cd "$work"
  cmake -S "$src" -B "$work/build-$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/$name-configure.log" 2>&1 ||
    { tail -20 "$work/$name-configure.log" >&2; return 1; }
  cmake --build "$work/build-$name" -j "$jobs" >"$work/$name-build.log" 2>&1 ||
    { grep -E 'error' "$work/$name-build.log" | head -20 >&2; return 1; }
  cmake --install "$work/build-$name" >"$work/$name-install.log" 2>&1 ||
    { tail -20 "$work/$name-install.log" >&2; return 1; }
}

png_version="$(fetch_source libpng1.6)"
jpeg_version="$(fetch_source libjpeg-turbo)"
zlib_version="$(dpkg-query -W -f '${Version}' libz-mingw-w64-dev)"

rm -rf "${prefix:?}"
echo "codecs: building libpng $png_version"
cross_cmake libpng "$(source_dir libpng1.6)" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
  -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_FILES=ON
echo "codecs: building libjpeg-turbo $jpeg_version"
jpeg_src="$(source_dir libjpeg-turbo)"
# No nasm: the plain C code paths.
cross_cmake libjpeg "$jpeg_src" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF

# JUCE's loader reads libjpeg's internal declarations (jpegint.h), which are not installed.
cp "$jpeg_src/jpegint.h" "$prefix/include/"
# The Windows jconfig.h declares `boolean` only when windows.h was not read; JUCE reads jpeglib.h
# inside a namespace of its own after windows.h and needs the declaration there. A repeated
# typedef of the same type is valid C++.
jconfig="$prefix/include/jconfig.h"
if grep -q '__RPCNDR_H__' "$jconfig"; then
  sed -i -E '/#ifndef __RPCNDR_H__/{N;N;s/#ifndef __RPCNDR_H__[^\n]*\n(typedef unsigned char boolean;)\n#endif/\1/}' "$jconfig"
fi
if ! grep -qx 'typedef unsigned char boolean;' "$jconfig" || grep -q '__RPCNDR_H__' "$jconfig"; then
  echo "codecs: could not make the boolean declaration in $jconfig unconditional" >&2
  exit 1
fi

# Only the libraries and headers are used; libjpeg-turbo's tools and manuals are not.
rm -rf "${prefix:?}/bin" "${prefix:?}/share"

for library in libpng16.a libjpeg.a; do
  if [ ! -f "$prefix/lib/$library" ]; then
    echo "codecs: $prefix/lib/$library was not built" >&2
    exit 1
  fi
done
{
  echo "libpng1.6 $png_version"
  echo "libjpeg-turbo $jpeg_version"
  echo "zlib (libz-mingw-w64-dev) $zlib_version"
} >"$versions"
sed 's/^/codecs: built /' "$versions"
