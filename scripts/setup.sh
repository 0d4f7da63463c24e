#!/usr/bin/env bash
# Installs with apt whatever the build and the tests need and is missing, and
# makes the Russian locale that the end-to-end test runs the program under.
# Idempotent: apt is not touched when everything is there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core fonts-liberation2 fontconfig
  xvfb xauth
  librsvg2-bin dpkg-dev file lintian desktop-file-utils appstream xdotool x11-utils
  openbox xclip x11-apps x11-xkb-utils xkb-data imagemagick locales
)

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

locale="ru_RU.UTF-8"
if ! locale -a | grep -qix "ru_RU.utf8"; then
  echo "Generating the $locale locale"
  if grep -q "^# *$locale UTF-8" /etc/locale.gen; then
    "${sudo_cmd[@]}" sed -i "s/^# *$locale UTF-8/$locale UTF-8/" /etc/locale.gen
  else
    echo "$locale UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
