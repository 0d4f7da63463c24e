#!/usr/bin/env bash
# The installer as a Windows user's silent install runs it, in a fresh wine
# prefix on a private X server: "/S" puts exactly the zip's files (and the
# uninstaller) into the user's programs folder, a Start-menu shortcut and the
# entry in the list of installed programs; the uninstaller, run silently,
# then leaves none of them behind.
#
# Usage: installer_check.sh INSTALLER_EXE PACKAGE_ZIP
set -euo pipefail

installer=$(realpath "$1")
zip=$(realpath "$2")
work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
readonly KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvaro'

source "$(dirname "$0")/../e2e/steps.sh"
step() { step_name=$1; echo "-- $step_name"; }
finish() {
  local status=$?
  wineserver -k 2>/dev/null || true
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
  ((status == 0)) || $failure_reported || echo "FAILED at step: $step_name: the check stopped (status $status)" >&2
  return $status
}
trap finish EXIT

# Polls COMMAND until it succeeds, for at most SECONDS.
wait_for() {
  local seconds=$1 description=$2 deadline
  shift 2
  deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || fail "$description (not within ${seconds}s)"
    sleep 0.2
  done
}

step "start: X server and a fresh wine prefix"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
wait_for 20 "the X server reports its display" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -p "$WINEPREFIX"
wineserver -p 600 </dev/null >/dev/null 2>&1
wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot could not make the prefix" "$(cat "$work/wineboot.log")"
user=$(whoami)
programs="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs"
installed="$programs/Tolvaro"
shortcut="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tolvaro.lnk"
mkdir "$work/zip"
unzip -q "$zip" -d "$work/zip"

step "install: /S without administrator rights"
wine "$installer" /S >"$work/install.log" 2>&1 || fail "the installer failed" "$(cat "$work/install.log")"
wait_for 60 "the uninstaller is written last" test -f "$installed/uninstall.exe"

step "install: exactly the zip's files, and the uninstaller"
listing() { (cd "$1" && find . -type f | LC_ALL=C sort); }
expected=$( (listing "$work/zip/Tolvaro"; echo ./uninstall.exe) | LC_ALL=C sort)
actual=$(listing "$installed")
[ "$actual" = "$expected" ] || fail "the installed files differ from the zip's" "$(diff <(echo "$expected") <(echo "$actual"))"
(cd "$work/zip/Tolvaro" && find . -type f -print0 | while IFS= read -r -d '' file; do
  cmp -s "$file" "$installed/$file" || { echo "$file"; exit 1; }
done) >"$work/differing" || fail "an installed file differs from the zip's" "$(cat "$work/differing")"

step "install: the Start-menu shortcut and the entry among installed programs"
test -f "$shortcut" || fail "no shortcut $shortcut"
entry=$(wine reg query "$KEY" 2>/dev/null | tr -d '\r') || fail "no registry key $KEY"
for value in 'DisplayName    REG_SZ    Tolvaro' 'UninstallString    REG_SZ    "C:\users\'"$user"'\AppData\Local\Programs\Tolvaro\uninstall.exe"'; do
  grep -qF "$value" <<<"$entry" || fail "the registry key lacks: $value" "$entry"
done
# The program has no homepage: the entry names no address.
if grep -q 'URLInfoAbout\|URLUpdateInfo\|HelpLink' <<<"$entry"; then fail "the registry key names an address" "$entry"; fi

step "uninstall: /S removes everything it installed"
wine "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed" "$(cat "$work/uninstall.log")"
wait_for 60 "the program's folder is removed" eval '! test -e "$installed"'
test ! -e "$shortcut" || fail "the shortcut is left behind"
if wine reg query "$KEY" >/dev/null 2>&1; then fail "the registry key is left behind"; fi

echo "PASSED: installer"
