#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Safe to run again.
set -euo pipefail
APT=(apt-get -o DPkg::Lock::Timeout=600 -y)
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO "${APT[@]}" update
$SUDO "${APT[@]}" install --no-install-recommends \
  build-essential cmake ninja-build pkg-config git ca-certificates python3 \
  clang libclang-rt-14-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libsndfile1-dev libcairo2-dev libx11-dev libxtst-dev fonts-dejavu-core \
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev dpkg-dev \
  wine wine64 wine32:i386 \
  xvfb xauth \
  ardour lsp-plugins-vst dpf-plugins-vst

# JUCE 7 for the AAX bridge (aax/): Debian's module sources and CMake package. It pulls in about
# 140 packages (GTK, WebKit, ALSA, curl development files) that the bridge does not use; the
# bridge compiles only the modules it needs, once, into one static library.
$SUDO "${APT[@]}" install --no-install-recommends juce-modules-source

# A metric-compatible Arial for the Wine prefix of the editor tests only (scripts/wine-tests.sh):
# Liberation Sans from Debian's fonts-liberation2, unpacked into a folder fontconfig does not read,
# so that what the Linux build's cairo gets for "Arial" stays as it is.
wine_fonts=/usr/local/share/tapestrine/wine-fonts
if ! ls "$wine_fonts"/LiberationSans-*.ttf >/dev/null 2>&1; then
  fonts_tmp="$(mktemp -d)"
  (cd "$fonts_tmp" && apt-get download fonts-liberation2)
  dpkg-deb -x "$fonts_tmp"/fonts-liberation2_*.deb "$fonts_tmp/unpacked"
  $SUDO mkdir -p "$wine_fonts"
  $SUDO cp "$fonts_tmp"/unpacked/usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf "$wine_fonts/"
  rm -rf "$fonts_tmp"
fi

# The Windows x86-64 bridge's JUCE needs libpng and libjpeg, which Debian does not build for MinGW:
# cross-built once from Debian's sources into the win64 tree's prefix (skipped when present), as
# the calling user, not as root.
bash "$(dirname "${BASH_SOURCE[0]}")/build-codecs.sh"
