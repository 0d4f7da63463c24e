# Helpers for driving a program on a private X server with real input:
# steps with a name, waits on conditions, clicks and keys through xdotool,
# the clipboard through xclip, pixels and screenshots through ImageMagick.
# Sourced by the end-to-end tests; bash only.
#
# A test calls desktop_start SHOTS_DIR first, then start_program, then names
# each step with `step` before driving it. Any failed wait ends the run with
#   FAILED at step: <step>: <what was awaited>
# and leaves one screenshot per step in SHOTS_DIR.

export LC_ALL=C.UTF-8  # text here is UTF-8, whatever the caller's locale
shopt -s extglob
readonly POLL_SECONDS=0.05
source "$(dirname "${BASH_SOURCE[0]}")/keyboard.sh"
source "$(dirname "${BASH_SOURCE[0]}")/steps.sh"

desktop_work=""      # private temporary folder, also for the test's own files
shots_dir=""         # screenshots of the steps, kept on failure
step_count=0
xvfb_pid=""
wm_pid=""
program_pid=""
main_window=""       # X window id of the program's main window
dialog_window=""     # X window id of the last dialog awaited

# The EXIT trap: after a failure (a failed wait, or any command that stopped
# the script) the pictures of the steps and the program's output; then every
# process started here ends.
finish_desktop() {
  local status=$?
  set +e
  if ((status != 0)); then
    $failure_reported || echo "FAILED at step: $step_name: the test stopped (status $status)" >&2
    if [ -n "${DISPLAY:-}" ]; then
      screenshot "failed" || true
      convert_screenshots
      echo "  screenshots of the steps: $shots_dir" >&2
    fi
    if [ -s "$desktop_work/program.log" ]; then
      echo "  program output:" >&2
      sed 's/^/    /' "$desktop_work/program.log" >&2
    fi
  fi
  stop_desktop
}

# Runs COMMAND every POLL_SECONDS until it succeeds (status 0) or SECONDS
# have passed (status 1). A program that has ended fails the step at once.
poll() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    program_running || fail "the program ended" "$(program_status)"
    ((SECONDS < deadline)) || return 1
    sleep "$POLL_SECONDS"
  done
}

program_running() { [ -z "$program_pid" ] || kill -0 "$program_pid" 2>/dev/null; }

program_status() {
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  echo "exit status $status"
}

# As poll, but the step fails with DESCRIPTION when the time is up.
wait_for() {
  local seconds=$1 description=$2
  shift 2
  poll "$seconds" "$@" || fail "$description (not within ${seconds}s)"
}

# Starts the next step; the screen as the step before left it is kept first.
step() {
  screenshot "done" || true
  step_count=$((step_count + 1))
  step_name=$1
  echo "-- $step_name"
}

# xwd is fast; the pictures become PNG only when they are to be looked at.
screenshot() {
  [ -n "$shots_dir" ] && [ -n "${DISPLAY:-}" ] || return 0
  xwd -root -silent >"$(printf '%s/%02d-%s-%s.xwd' "$shots_dir" "$step_count" "${step_name//+([^[:alnum:]])/-}" "$1")"
}

convert_screenshots() {
  local xwd
  for xwd in "$shots_dir"/*.xwd; do
    [ -e "$xwd" ] || continue
    convert "xwd:$xwd" "${xwd%.xwd}.png" && rm -f "$xwd"
  done
}

stop_desktop() {
  local pid
  for pid in $program_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  if [ -n "$desktop_work" ]; then rm -rf "$desktop_work"; fi
}

require_tools() {
  local tool missing=()
  for tool in "$@"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  ((${#missing[@]} == 0)) || fail "missing tools: ${missing[*]} (bash scripts/setup.sh installs them)"
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# desktop_start SHOTS_DIR [PANEL]: a 1024x768 X server at 96 dpi on a free
# display, a window manager and the keyboard map of keyboard.sh. With PANEL,
# the window manager keeps a strip of that many pixels free along the bottom
# of the screen, as a desktop's panel or task bar does.
desktop_start() {
  unset DISPLAY  # never the desktop the test was started from
  shots_dir=$1
  rm -rf "$shots_dir"
  mkdir -p "$shots_dir"
  trap finish_desktop EXIT
  trap 'exit 143' TERM INT HUP
  step "start: X server and window manager"
  require_tools Xvfb openbox xdotool xclip xprop xkbcomp xwd import convert iconv
  desktop_work=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$desktop_work/display" \
    >"$desktop_work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for 20 "the X server reports its display" test -s "$desktop_work/display"
  DISPLAY=":$(head -n1 "$desktop_work/display")"
  export DISPLAY
  local margins=()
  if [ -n "${2:-}" ]; then
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc">%s</openbox_config>\n' \
      "<margins><top>0</top><bottom>$2</bottom><left>0</left><right>0</right></margins>" >"$desktop_work/openbox.xml"
    margins=(--config-file "$desktop_work/openbox.xml")
  fi
  openbox --sm-disable "${margins[@]}" >"$desktop_work/openbox.log" 2>&1 &
  wm_pid=$!
  wait_for 20 "the window manager runs" wm_running
  wait_for 10 "the keyboard map with the Russian letters is loaded" load_keymap
}

# start_program PATH [ENV...]: runs PATH under env ENV and waits for its
# main window (title "$MAIN_TITLE") to be shown, active and focused.
start_program() {
  local program=$1
  shift
  env "$@" "$program" >"$desktop_work/program.log" 2>&1 </dev/null &
  program_pid=$!
  wait_for 30 "the main window is shown" find_main_window
  wait_for 10 "the main window is active and has the keyboard" window_active "$main_window"
}

find_main_window() {
  main_window=$(xdotool search --onlyvisible --name "^${MAIN_TITLE}\$" 2>/dev/null | head -n1)
  [ -n "$main_window" ]
}

window_active() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# A window of the program other than the main window is active and has the
# keyboard: a dialog. Its id goes to dialog_window.
dialog_active() {
  local active
  active=$(xdotool getactivewindow 2>/dev/null) || return 1
  [ -n "$active" ] && [ "$active" != "$main_window" ] || return 1
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$active" ] || return 1
  dialog_window=$active
}

# Shown windows of the program that are neither the main window nor the
# dialog: popups such as a completion list.
popup_windows() {
  local window
  for window in $(xdotool search --onlyvisible --class "$MAIN_TITLE" 2>/dev/null); do
    if [ "$window" != "$main_window" ] && [ "$window" != "$dialog_window" ]; then echo "$window"; fi
  done
}

popup_shown() { [ -n "$(popup_windows)" ]; }

# Positions are in pixels from the top left corner of the main window's
# client area.
click_at() { xdotool mousemove --window "$main_window" "$1" "$2" click 1; }
point_at() { xdotool mousemove --window "$main_window" "$1" "$2"; }
keys() { xdotool key --clearmodifiers "$@"; }

# The colour (#RRGGBB) of one pixel of the main window.
pixel() {
  import -window "$main_window" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n '2s/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p'
}

# pixel_is X Y COLOUR, pixel_is_not X Y COLOUR
pixel_is() { local colour; colour=$(pixel "$1" "$2") && [ -n "$colour" ] && [ "$colour" = "$3" ]; }
pixel_is_not() { local colour; colour=$(pixel "$1" "$2") && [ -n "$colour" ] && [ "$colour" != "$3" ]; }

# pixels_differ X1 Y1 X2 Y2
pixels_differ() {
  local first second
  first=$(pixel "$1" "$2") && second=$(pixel "$3" "$4") && [ -n "$first" ] && [ -n "$second" ] &&
    [ "$first" != "$second" ]
}

# Text for a failure report: indented, with CR and no-break spaces made
# visible.
shown_text() { LC_ALL=C sed -e $'s/\r/<CR>/g' -e $'s/\xc2\xa0/<NBSP>/g' -e 's/^/| /'; }

clipboard() { xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null; }

# The clipboard holds exactly the bytes of FILE.
clipboard_matches() { cmp -s <(clipboard) "$1"; }

# Puts a marker into the clipboard and waits until it is served, so that a
# later copy is known to be the program's.
clear_clipboard() {
  printf 'clipboard cleared by the test' >"$desktop_work/marker"
  xclip -selection clipboard -i "$desktop_work/marker" >/dev/null 2>&1 </dev/null
  wait_for 10 "the clipboard is cleared" clipboard_matches "$desktop_work/marker"
}

# put_on_clipboard FILE: the clipboard holds the text of FILE, served as
# UTF-8 text as a desktop program serves it.
put_on_clipboard() {
  xclip -selection clipboard -t UTF8_STRING -i "$1" >/dev/null 2>&1 </dev/null
  wait_for 10 "the clipboard takes the text" clipboard_matches "$1"
}

# paste_text TEXT: Ctrl+V of TEXT into the focused control.
paste_text() {
  printf '%s' "$1" >"$desktop_work/pasted"
  put_on_clipboard "$desktop_work/pasted"
  keys ctrl+v
}

# copy_expecting TEXT_FILE DESCRIPTION: Ctrl+A, Ctrl+C in the focused control
# and waits until the clipboard holds exactly the bytes of TEXT_FILE.
copy_expecting() {
  clear_clipboard
  keys ctrl+a ctrl+c
  poll 10 clipboard_matches "$1" ||
    fail "$2 (not within 10s)" "expected:" "$(shown_text <"$1")" "clipboard:" "$(clipboard | shown_text)"
}

# copy_text_expecting TEXT DESCRIPTION: as copy_expecting for a short text.
copy_text_expecting() {
  printf '%s' "$1" >"$desktop_work/expected"
  copy_expecting "$desktop_work/expected" "$2"
}

# Ends a passing run: the screenshots are only wanted after a failure.
desktop_finish() {
  rm -rf "$shots_dir"
  echo "PASSED: $step_count steps"
}
