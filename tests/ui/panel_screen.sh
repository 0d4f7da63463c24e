#!/usr/bin/env bash
# Runs a widget test on an X server whose window manager keeps a strip along
# the bottom of the screen free, as a desktop's panel or task bar does, so
# that the screen's available area is smaller than the screen. The test is
# told the strip's height in TOLVARO_TEST_PANEL.
#
# Usage: panel_screen.sh PANEL_HEIGHT SHOTS_DIR TEST_PROGRAM [ARGS...]
set -euo pipefail

panel=$1
shots=$2
shift 2
source "$(dirname "$0")/../e2e/desktop.sh"

desktop_start "$shots" "$panel"
step "the test on a screen with a panel of $panel pixels"
env QT_QPA_PLATFORM=xcb TOLVARO_TEST_PANEL="$panel" XDG_RUNTIME_DIR="$desktop_work" "$@" ||
  fail "the test failed"
desktop_finish
