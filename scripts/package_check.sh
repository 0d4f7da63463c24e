#!/usr/bin/env bash
# Builds the Debian package from the release build and checks it the way a
# Debian system meets it: its file list, its dependencies, no maintainer
# scripts, lintian, the desktop entry, the AppStream data, and the program of
# the unpacked package showing its window with an icon on an X server.
# Stops at the first failed check with a line naming it.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "package check FAILED: $*" >&2
  exit 1
}
passed() { echo "package check ok: $*"; }

rm -rf build/package
cmake --workflow --preset package
# What the build says the package is: its name, version and desktop id.
source build/release/packaging/package_facts.sh

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

deb="build/package/${package_name}_${package_version}_amd64.deb"
[ -f "$deb" ] || fail "no package $deb"
passed "$deb"

# The file list: exactly these files, nothing else.
expected="$work/expected"
{
  echo "usr/games/Tolvaro"
  echo "usr/share/applications/$app_id.desktop"
  echo "usr/share/metainfo/$app_id.metainfo.xml"
  for size in 16 22 24 32 48 64 128 256; do
    echo "usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  done
  echo "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  echo "usr/share/man/man6/Tolvaro.6.gz"
  echo "usr/share/man/ru/man6/Tolvaro.6.gz"
  echo "usr/share/doc/$package_name/copyright"
  echo "usr/share/doc/$package_name/changelog.gz"
} | sort >"$expected"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/files"
diff -u "$expected" "$work/files" >&2 || fail "file list (- expected, + in the package)"
passed "file list"

# Depends: the shared libraries' packages and what the program loads by name.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g')
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-translations-l10n fonts-liberation2; do
  grep -Fxq "$needed" <<<"$depends_names" || fail "Depends lacks $needed"
done
passed "Depends"

# Nothing runs on install or removal and nothing is kept as a configuration
# file, so removing the package takes away every file it brought.
control_files=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$control_files" = "control md5sums " ] || fail "control archive holds more than control and md5sums: $control_files"
passed "no maintainer scripts or configuration files"

lintian --display-info --fail-on error,warning "$deb" || fail "lintian"
passed "lintian"

# The program has no homepage: the package names no address for one.
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "the package names a homepage: $(dpkg-deb -f "$deb" Homepage)"
passed "no homepage"

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ -x "$root$(entry Exec)" ] || fail "the desktop entry's Exec=$(entry Exec) is not the packaged program"
[ "$(entry Icon)" = "$app_id" ] || fail "the desktop entry's Icon=$(entry Icon) is not $app_id"
passed "desktop entry"

metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
! grep -q '<url\|<image' "$metainfo" || fail "the AppStream data names an address"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream data does not launch $app_id.desktop"
passed "AppStream data"

# The unpacked program on an X server: its window comes up, carries the icon
# that a desktop shows for it, and the class that its desktop entry names.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
QT_QPA_PLATFORM=xcb "$root/usr/games/Tolvaro" 2>"$work/program.log" &
program_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$program_pid" --name '^Tolvaro$' | head -n 1) ||
  fail "the unpacked program showed no window ($(cat "$work/program.log"))"
icon=$(xprop -id "$window" _NET_WM_ICON)
for size in 16 32 48; do
  grep -q "Icon ($size x $size)" <<<"$icon" || fail "the window has no ${size}x$size icon: $(head -n 1 <<<"$icon")"
done
xprop -id "$window" WM_CLASS | grep -q "\"$(entry StartupWMClass)\"" ||
  fail "the window's class is not the desktop entry's StartupWMClass=$(entry StartupWMClass)"
passed "the unpacked program shows its window with its icon"
