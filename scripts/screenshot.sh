#!/usr/bin/env bash
# Renders the main window at its start size on a virtual X server (Xvfb) with
# a window manager (openbox) into the folder given (default
# build/screenshots): both pages as the program starts, both with a small
# roster and a duel report, the generator page with an editor open, and the
# window with the forum preview beside it. With --readme, the README's
# pictures in docs/ are replaced by the new ones. Builds what it needs first.
#   bash scripts/screenshot.sh [--readme] [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
readme=false
if [ "${1:-}" = "--readme" ]; then
  readme=true
  shift
fi
out="${1:-build/screenshots}"
preset="${TOLVARO_PRESET:-debug}"
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" --target tolvaro_screenshots
mkdir -p "$out"
out="$(cd "$out" && pwd)"

# Wide enough for the preview beside the window.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -dpi 96 -nolisten tcp 3>"$out/.display" >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=
trap 'kill $wm_pid "$xvfb_pid" 2>/dev/null || true; rm -f "$out/.display"' EXIT
for _ in $(seq 100); do
  [ -s "$out/.display" ] && break
  sleep 0.1
done
export DISPLAY=":$(cat "$out/.display")"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb "build/$preset/tests/ui/tolvaro_screenshots" "$out"

if $readme; then
  mkdir -p docs
  cp "$out/tsGen.png" "$out/tsBat.png" "$out/preview.png" docs/
  echo "docs/tsGen.png, docs/tsBat.png and docs/preview.png updated"
fi
