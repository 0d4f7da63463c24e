#!/usr/bin/env bash
# Installs with apt whatever the build and the tests need and is missing, and
# generates the Russian UTF-8 locale that the locale tests and the end-to-end
# test run under. With the argument "windows", also what builds the Windows
# program and tests it under wine. Idempotent: apt and locale-gen are not
# touched when everything is there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libparse-bbcode-perl
  clang libclang-rt-14-dev
  fonts-dejavu-core fonts-liberation2 fontconfig
  xvfb xauth
  librsvg2-bin dpkg-dev file lintian desktop-file-utils appstream xdotool x11-utils
  qt6-translations-l10n
  locales libc-l10n
  openbox xclip x11-apps x11-xkb-utils xkb-data imagemagick
)
if [ "${1:-}" = windows ]; then
  packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 fonts-wine nsis unzip)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# ru_RU.UTF-8, unless the machine has it already.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  echo "Generating the locale ru_RU.UTF-8"
  "${sudo_cmd[@]}" sed -i 's/^# *\(ru_RU\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'ru_RU\.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen
fi
