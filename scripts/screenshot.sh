#!/usr/bin/env bash
# Renders the main window at its start size on a virtual X server (Xvfb) into
# the folder given (default build/screenshots): both pages as the program
# starts, both with a small roster and a duel report, and the generator page
# with an editor open. With --readme, the README's pictures in docs/ are
# replaced by the new ones. Builds what it needs first.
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

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/.display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$out/.display"' EXIT
for _ in $(seq 100); do
  [ -s "$out/.display" ] && break
  sleep 0.1
done
DISPLAY=":$(cat "$out/.display")" QT_QPA_PLATFORM=xcb "build/$preset/tests/ui/tolvaro_screenshots" "$out"

if $readme; then
  mkdir -p docs
  cp "$out/tsGen.png" "$out/tsBat.png" docs/
  echo "docs/tsGen.png and docs/tsBat.png updated"
fi
