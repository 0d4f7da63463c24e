# Driving a Windows program under wine on the test's X server, on top of
# desktop.sh: a fresh wine prefix, the program started in it, and text in and
# out through the Windows clipboard. Cyrillic text is pasted, not typed: wine
# reads the keyboard through its own guess of the layout. Sourced after
# desktop.sh; bash only.

clipboard_tool=""    # clipboard_text.exe, the Windows clipboard as UTF-8

# wine_start PREFIX CLIPBOARD_TOOL: a new wine prefix in PREFIX, Russian, with
# its server kept running for the test.
wine_start() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
  clipboard_tool=$2
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wineserver -p 600 </dev/null >/dev/null 2>&1
  wineboot -i >"$desktop_work/wineboot.log" 2>&1 || fail "wineboot could not make the prefix" "$(cat "$desktop_work/wineboot.log")"
}

# The Windows path of a file under the prefix's drive C.
windows_path() { printf 'C:\\%s' "${1//\//\\}"; }

stop_wine() { [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true; }

# start_wine_program WINDOWS_PATH: runs the program and waits for its main
# window (title "$MAIN_TITLE") to be shown, active and focused.
start_wine_program() {
  wine "$1" >"$desktop_work/program.log" 2>&1 </dev/null &
  program_pid=$!
  wait_for 60 "the main window is shown" find_main_window
  activate_main_window
}

activate_main_window() {
  wait_for 20 "the main window is active and has the keyboard" give_main_window_the_keyboard
}

give_main_window_the_keyboard() {
  window_active "$main_window" && return 0
  xdotool windowactivate "$main_window" 2>/dev/null
  sleep 0.2
  window_active "$main_window"
}

clipboard() { wine "$clipboard_tool" get 2>/dev/null; }

# put_on_clipboard FILE: the Windows clipboard holds the text of FILE.
put_on_clipboard() {
  wine "$clipboard_tool" set <"$1" 2>/dev/null
  wait_for 10 "the clipboard takes the text" clipboard_matches "$1"
}

clear_clipboard() {
  printf 'clipboard cleared by the test' >"$desktop_work/marker"
  put_on_clipboard "$desktop_work/marker"
}

# paste_text TEXT: Ctrl+V of TEXT into the focused control.
paste_text() {
  printf '%s' "$1" >"$desktop_work/pasted"
  put_on_clipboard "$desktop_work/pasted"
  keys ctrl+v
}
