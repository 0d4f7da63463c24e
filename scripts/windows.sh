#!/usr/bin/env bash
# Builds the Windows program here and tests it under wine: sets up the
# machine, builds Qt for Windows unless it is cached, then configures,
# builds, runs the tests under wine and packages (the "windows" workflow),
# and last drives the portable zip through a user's journey and checks the
# installer. Leaves the zip and the installer in build/windows/package/.
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh windows

echo "== Qt for Windows"
TOLVARO_QT_WINDOWS=$(bash scripts/windows_qt.sh | tail -n1)
export TOLVARO_QT_WINDOWS

echo "== Windows build, tests under wine, packages"
# The tests run in a wine prefix of the build's own, made before they start
# so that no test waits for it.
export WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p build/windows
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
cmake --workflow --preset windows

echo "== Windows journey through the zip, under wine"
package=build/windows/package
zip=$(ls "$package"/tolvaro-*-windows-x64.zip)
bash tests/windows/zip_journey.sh "$zip" build/windows/tests/windows/clipboard_text.exe build/windows/screenshots

echo "== Windows installer, under wine"
bash tests/windows/installer_check.sh "$(ls "$package"/tolvaro-*-setup.exe)" "$zip"
