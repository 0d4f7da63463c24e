#!/usr/bin/env bash
# Start to first frame of the Windows program under wine, on an X server
# (Xvfb): the tool beside minimal Qt Widgets windows built the same way.
# Prints the medians and the tool's ratios to them. Needs the Windows build
# (bash scripts/windows.sh); an extra argument gives the number of starts.
set -euo pipefail
cd "$(dirname "$0")/.."
TOLVARO_QT_WINDOWS=$(bash scripts/windows_qt.sh | tail -n1)
export TOLVARO_QT_WINDOWS WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="$TOLVARO_QT_WINDOWS/bin;/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib"
cmake --build --preset windows --target start_bench >/dev/null
# The wine server kept running, so that no start pays for it.
mkdir -p "$WINEPREFIX"
wineserver -p 600 </dev/null >/dev/null 2>&1
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
status=0
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" wine build/windows/bench/windows/start_bench.exe "$@" || status=$?
wineserver -k
exit $status
