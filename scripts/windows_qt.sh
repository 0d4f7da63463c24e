#!/usr/bin/env bash
# Builds the part of Qt that Tolvaro needs on Windows (Core, Gui, Widgets, the
# windows platform plugin and the Windows styles) from Debian's own qtbase
# source, cross-compiled with MinGW-w64, and installs it into a cache folder
# outside the work tree. A cache built from the same recipe is reused; a
# changed recipe (this script or the toolchain file) builds a new one.
#
# Prints the installed prefix as its last line of standard output.
#
#   TOLVARO_CACHE   cache root (default /var/cache/tolvaro)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

qt_version=6.4.2
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
recipe=$(cat "$0" "$toolchain" | sha256sum | cut -c1-12)
cache=${TOLVARO_CACHE:-/var/cache/tolvaro}
prefix="$cache/qt-$qt_version-mingw64-$recipe"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

# Debian's source archive, with the same address and keyring as the binary one.
src_list=/etc/apt/sources.list.d/tolvaro-deb-src.sources
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
  echo "Enabling Debian's source archive ($src_list)" >&2
  "${sudo_cmd[@]}" tee "$src_list" >/dev/null <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
fi

work="$cache/qt-build-$recipe"
"${sudo_cmd[@]}" mkdir -p "$cache"
"${sudo_cmd[@]}" chown "$(id -u):$(id -g)" "$cache"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

echo "Fetching the qtbase source from Debian" >&2
apt-get source --download-only qt6-base >&2
# The source with Debian's own patches applied.
dpkg-source --no-check -x qt6-base_*.dsc src >&2

echo "Configuring Qt $qt_version for Windows into $prefix" >&2
mkdir build
cd build
# The source package lacks src/3rdparty/wintab, so tablet events stay off;
# Direct2D stays at its default (the windows plugin's link needs it).
../src/configure -prefix "$prefix" -release -xplatform win32-g++ \
  -qt-host-path /usr -nomake examples -nomake tests \
  -no-opengl -no-dbus -no-icu -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz \
  -qt-pcre -no-libjpeg -no-feature-sql -no-feature-network \
  -no-feature-testlib -no-feature-printsupport -no-feature-concurrent \
  -no-feature-xml -no-feature-vulkan -no-feature-tabletevent \
  -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_CROSSCOMPILING_EMULATOR= \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >&2

echo "Building Qt (about 40 CPU-minutes)" >&2
cmake --build . --parallel "$(nproc)" >&2
rm -rf "$prefix"
cmake --install . >&2
touch "$prefix/.complete"

cd "$cache"
rm -rf "$work"
echo "$prefix"
