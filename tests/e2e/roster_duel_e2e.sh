#!/usr/bin/env bash
# End to end through real input: runs the built Tolvaro on a private X server
# with a window manager and drives it with pointer moves, clicks, typed keys
# and the clipboard only. Two characters are made and edited in the property grid, one
# with a description that holds a no-break space, the other with a name
# pasted on two lines through the clipboard; the roster is saved into a
# folder with a Cyrillic name by a path typed into the dialog, deleted, and
# loaded again by a typed path with the completion list open; a row is then
# chosen with one click. On "Мочильня" both characters are chosen, options
# set and "Результат боя" pressed; the memo's text, copied through the
# clipboard, and the saved file must be byte for byte as expected. Back on
# "Генератор", a column filter hides the character being edited and "Удалить"
# deletes the one the grid then marks; Ctrl+Z brings it back and Ctrl+Y
# deletes it again. Then the program opens again at twice
# the scale, inside the screen; last (when the test runs as root), it runs as
# a user who may not write into its folder, where the save dialog does not
# start.
#
# Usage: roster_duel_e2e.sh PATH_TO_TOLVARO SCREENSHOTS_DIR
set -euo pipefail

program=$1
shots=$2
source "$(dirname "$0")/desktop.sh"

readonly MAIN_TITLE=Tolvaro
readonly LOCALE=ru_RU.UTF-8

source "$(dirname "$0")/journey_layout.sh"

# The first character's description holds two lines.
expected_roster() { expected_roster_described "$DESCR1_LINE1"$'\r\n'"$DESCR1_LINE2"; }

# type_property ROW TEXT WHAT: types TEXT over the value of a text row and
# confirms it with Enter once the editor holds it.
type_property() {
  edit_property "$1"
  keys ctrl+a
  type_text "$2"
  copy_text_expecting "$2" "$3 holds what was typed"
  keys Return
}

# paste_property ROW TEXT SHOWN WHAT: pastes TEXT over the value of a text
# row, expects the editor to show SHOWN and confirms it with Enter.
paste_property() {
  edit_property "$1"
  keys ctrl+a
  paste_text "$2"
  copy_text_expecting "$3" "$4 shows the pasted text on one line"
  keys Return
}

# choose_strength_filter TEXT: opens the value list of "Сила", types TEXT
# into its search and takes the first value found, "(Все)" where none is.
choose_strength_filter() {
  point_at "${GR_STRENGTH_FILTER[@]}"
  click_at "${GR_STRENGTH_FILTER[@]}"
  wait_for 10 "the value list of Сила is shown" popup_shown
  type_text "$1"
  keys Return
  wait_for 10 "the value list closes" eval '! popup_shown'
}

# The forum preview's window, shown; its id goes to preview_window.
preview_window=""
find_preview_window() {
  preview_window=$(xdotool search --onlyvisible --name "^Как на форуме\$" 2>/dev/null | head -n1)
  [ -n "$preview_window" ]
}

# stacked_over UPPER LOWER: the window manager stacks UPPER over LOWER.
stacked_over() {
  local stacking upper lower
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g')
  upper=$(printf '0x%x' "$1")
  lower=$(printf '0x%x' "$2")
  [[ " $stacking " == *" $lower "*" $upper "* ]]
}

# window_inside_screen WINDOW: the window lies inside the 1024 x 768 screen.
window_inside_screen() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
  ((X >= 0 && Y >= 0 && X + WIDTH <= 1024 && Y + HEIGHT <= 768))
}

# The window's frame lies inside the screen (the X server's 1024 x 768); the
# frame's size and place go to frame.
frame_inside_screen() {
  local info X Y WIDTH HEIGHT extents left right top bottom
  # xwininfo, since xdotool counts the frame into the position once more.
  info=$(xwininfo -id "$main_window" 2>/dev/null) || return 1
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
  extents=$(xprop -id "$main_window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r left right top bottom <<<"$extents"
  frame="$((WIDTH + left + right))x$((HEIGHT + top + bottom)) at $((X - left)),$((Y - top))"
  ((X - left >= 0 && Y - top >= 0 && X + WIDTH + right <= 1024 && Y + HEIGHT + bottom <= 768))
}

# The file dialog's file name field has the keyboard when it opens.
wait_for_dialog() {
  wait_for 10 "the file dialog opens and has the keyboard" dialog_active
}

wait_for_main_window() {
  wait_for 10 "the dialog closes and the main window has the keyboard again" window_active "$main_window"
}

desktop_start "$shots"
require_tools xwininfo
locale -a | grep -qix 'ru_RU.utf8' || fail "the $LOCALE locale is not installed (bash scripts/setup.sh makes it)"

work=$desktop_work
folder="$work/Сохранения"
mkdir "$folder"
saved="$folder/состав.sav"
expected_roster >"$work/expected.sav"
expected_report >"$work/expected_report.txt"

step "start: Tolvaro shows its window"
mkdir -m 700 "$work/runtime"
start_program "$program" LANG="$LOCALE" LC_ALL="$LOCALE" LANGUAGE= QT_QPA_PLATFORM=xcb \
  XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" HOME="$work"
eval "$(xdotool getwindowgeometry --shell "$main_window")"
if [ "$WIDTH" != 984 ] || [ "$HEIGHT" != 562 ]; then
  fail "the client area is ${WIDTH}x${HEIGHT}, not 984x562"
fi
frame=""
poll 10 frame_inside_screen || fail "the window's frame is not inside the 1024x768 screen" "frame: $frame"

step "character 1: Новый adds a row"
click_at "${BT_NEW[@]}"
wait_for 10 "the roster grid shows a current row" \
  pixels_differ "$GR_PROBE_X" "$(gr_row_y 0)" "$GR_PROBE_X" "$(gr_row_y "$GR_EMPTY_ROW")"
# The colours that later steps look for.
highlight=$(pixel "$GR_PROBE_X" "$(gr_row_y 0)")
grid_line=$(pixel "$GR_PROBE_X" "$(gr_line_y 0)")
grid_empty=$(pixel "$GR_PROBE_X" "$(gr_row_y "$GR_EMPTY_ROW")")
if [ -z "$highlight" ] || [ -z "$grid_line" ] || [ -z "$grid_empty" ]; then
  fail "the roster grid's colours cannot be read"
fi

step "character 1: login and name typed in the property grid"
type_property "$VG_LOGIN" "$LOGIN1" "the login editor"
type_property "$VG_NAME" "$NAME1" "the name editor"

step "character 1: strength typed in the property grid"
type_property "$VG_S" 2 "the strength editor"

step "character 1: description with a no-break space"
click_at "${MM_DESCR[@]}"
type_text "$DESCR1_LINE1"$'\n'"$DESCR1_LINE2"

step "character 1: the description copied keeps its line end and no-break space"
copy_text_expecting "$DESCR1_LINE1"$'\r\n'"$DESCR1_LINE2" "the copied description is its text as typed"

step "character 2: Новый adds a second row"
point_at "${BT_NEW[@]}"  # finishes the description's entry
click_at "${BT_NEW[@]}"
wait_for 10 "the roster grid shows two rows" pixel_is "$GR_PROBE_X" "$(gr_line_y 1)" "$grid_line"

step "character 2: login typed in the property grid"
type_property "$VG_LOGIN" "$LOGIN2" "the login editor"

step "character 2: a name on two lines pasted in the property grid"
paste_property "$VG_NAME" "$NAME2_PASTED" "$NAME2" "the name editor"

step "character 2: fencing spun up one step in the property grid"
edit_property "$VG_M"
keys Up
copy_text_expecting 110 "the fencing editor shows 110"
keys Return

step "character 2: the arrow keys walk the property grid, changing no value"
# Up to "Сила" and back; an editor opened on the way would take the next key
# as a step, and the saved file below would show it.
keys Up Up Up Up Down Down Down Down
keys F2
copy_text_expecting 110 "the fencing editor opened with F2 shows 110"
keys Escape

step "save: the dialog opens"
point_at "${BT_SAVE[@]}"
click_at "${BT_SAVE[@]}"
wait_for_dialog

step "save: a path into the Cyrillic folder typed"
type_text "$folder/состав"
copy_text_expecting "$folder/состав" "the file name field holds the typed path"

step "save: Enter writes the file"
keys Return
wait_for_main_window
wait_for 10 "the file $saved is written" test -s "$saved"

step "saved file: the description keeps its no-break space"
LC_ALL=C grep -q $'\xa0' "$saved" ||
  fail "byte A0 is not in the file" "file:" "$(iconv -f CP1251 -t UTF-8 "$saved" | shown_text)"

step "saved file: every byte as expected"
cmp -s "$saved" "$work/expected.sav" ||
  fail "the file differs from the expected roster" "expected:" "$(iconv -f CP1251 -t UTF-8 "$work/expected.sav" | shown_text)" \
    "file:" "$(iconv -f CP1251 -t UTF-8 "$saved" | shown_text)"

step "delete: Удалить twice empties the roster"
point_at "${BT_DEL[@]}"
click_at "${BT_DEL[@]}"
wait_for 10 "the roster grid shows one row" pixel_is "$GR_PROBE_X" "$(gr_line_y 1)" "$grid_empty"
click_at "${BT_DEL[@]}"
wait_for 10 "the roster grid shows no row" pixel_is "$GR_PROBE_X" "$(gr_line_y 0)" "$grid_empty"

step "load: the dialog opens"
point_at "${BT_LOAD[@]}"
click_at "${BT_LOAD[@]}"
wait_for_dialog

step "load: the typed path shows the completion list"
type_text "$saved"
wait_for 10 "the completion list is shown" popup_shown

step "load: Enter loads the file"
keys Return
wait_for_main_window
# The file's last record ("Страж") comes first and is current.
wait_for 10 "the roster grid shows the loaded first row as current" \
  pixel_is "$GR_PROBE_X" "$(gr_row_y 0)" "$highlight"

step "load: one click chooses the second row"
popups=$(popup_windows | paste -sd ' ')
click_at "$GR_CLICK_X" "$(gr_row_y 1)"
if ! poll 10 pixel_is "$GR_PROBE_X" "$(gr_row_y 1)" "$highlight"; then
  fail "the clicked row did not become current (not within 10s)" \
    ${popups:+"when it was clicked, a popup of the program was still shown (window $popups)"}
fi

step "load: the property grid shows the chosen character"
edit_property "$VG_NAME"
copy_text_expecting "$NAME2" "the name editor holds the second row's name"
keys Escape

step "duel page: the lists are refilled"
click_at "${TAB_BAT[@]}"
wait_for 10 "the left list shows its last row as current" \
  pixel_is "$BAT_PROBE_X" "$(bat_row_y 1)" "$highlight"
wait_for 10 "the right list shows its last row as current" \
  pixel_is "$((BAT_PROBE_X + BAT_RIGHT))" "$(bat_row_y 1)" "$highlight"

step "duel page: $NAME1 chosen on the left, $NAME2 on the right"
click_at "$BAT_CLICK_X" "$(bat_row_y 0)"
wait_for 10 "the left list's first row is current" pixel_is "$BAT_PROBE_X" "$(bat_row_y 0)" "$highlight"
click_at "$((BAT_CLICK_X + BAT_RIGHT))" "$(bat_row_y 1)"
wait_for 10 "the right list's second row is current" \
  pixel_is "$((BAT_PROBE_X + BAT_RIGHT))" "$(bat_row_y 1)" "$highlight"

step "duel page: options set"
for side in 0 "$BAT_RIGHT"; do
  box_x=$((CB_NO_WEAPON[0] + side))
  unticked=$(pixel "$box_x" "${CB_NO_WEAPON[1]}")
  click_at "$box_x" "${CB_NO_WEAPON[1]}"
  wait_for 10 "Без оружия is ticked" pixel_is_not "$box_x" "${CB_NO_WEAPON[1]}" "$unticked"
done
click_at "${SE_AMOUNT[@]}"
keys Up
copy_text_expecting 2 "the left number of opponents shows 2"
click_at "$((SE_BONUS[0] + BAT_RIGHT))" "${SE_BONUS[1]}"
keys ctrl+a
type_text 50
copy_text_expecting 50 "the right bonus holds 50"

step "duel: Результат боя pressed"
point_at "${BT_BAT_RES[@]}"  # finishes the bonus entry
click_at "${BT_BAT_RES[@]}"

step "duel: the memo's text copied through the clipboard"
click_at "${MM_BAT_RES[@]}"
copy_expecting "$work/expected_report.txt" "the memo's text, copied, is the expected report"

step "preview: Alt+P in the memo shows the report as the forum shows it, the keyboard left in the memo"
keys alt+p
wait_for 10 "the window «Как на форуме» is shown" find_preview_window
poll 10 window_inside_screen "$preview_window" || fail "the preview is not inside the screen"
wait_for 10 "the main window keeps the keyboard" window_active "$main_window"
copy_expecting "$work/expected_report.txt" "the memo keeps the keyboard and its text"

step "preview: the main window raised, the preview stays over it"
xdotool windowraise "$main_window"
wait_for 10 "the preview is over the main window" stacked_over "$preview_window" "$main_window"

step "preview: Alt+P again gives it the keyboard, Escape closes it"
keys alt+p
wait_for 10 "the preview has the keyboard" window_active "$preview_window"
keys Escape
wait_for 10 "the preview is closed" eval '! find_preview_window'
wait_for 10 "the main window has the keyboard again" window_active "$main_window"

step "filter: a login typed for $NAME2, the roster's current character"
click_at "${TAB_GEN[@]}"
wait_for 10 "the roster grid shows its last row as current" pixel_is "$GR_PROBE_X" "$(gr_row_y 1)" "$highlight"
type_property "$VG_LOGIN" "$LOGIN2_NEW" "the login editor"

step "filter: strength 2 hides $NAME2, and $NAME1 becomes current"
choose_strength_filter 2
wait_for 10 "the roster grid shows one row" pixel_is "$GR_PROBE_X" "$(gr_line_y 1)" "$grid_empty"
wait_for 10 "the shown row is current" pixel_is "$GR_PROBE_X" "$(gr_row_y 0)" "$highlight"
edit_property "$VG_NAME"
copy_text_expecting "$NAME1" "the property grid shows $NAME1"
keys Escape

step "filter: Удалить deletes $NAME1, the marked one"
point_at "${BT_DEL[@]}"
click_at "${BT_DEL[@]}"
wait_for 10 "the roster grid shows no row" pixel_is "$GR_PROBE_X" "$(gr_line_y 0)" "$grid_empty"

step "undo: Ctrl+Z brings $NAME1 back, current"
keys ctrl+z
wait_for 10 "the roster grid shows one row again" pixel_is "$GR_PROBE_X" "$(gr_line_y 1)" "$grid_empty"
wait_for 10 "the row is current" pixel_is "$GR_PROBE_X" "$(gr_row_y 0)" "$highlight"
edit_property "$VG_NAME"
copy_text_expecting "$NAME1" "the property grid shows $NAME1 again"
keys Escape

step "redo: Ctrl+Y deletes $NAME1 again"
keys ctrl+y
wait_for 10 "the roster grid shows no row" pixel_is "$GR_PROBE_X" "$(gr_line_y 0)" "$grid_empty"

step "filter: (Все) shows $NAME2 with the login typed before the filter"
choose_strength_filter Все
wait_for 10 "the roster grid shows its one row as current" pixel_is "$GR_PROBE_X" "$(gr_row_y 0)" "$highlight"
wait_for 10 "the roster grid shows one row" pixel_is "$GR_PROBE_X" "$(gr_line_y 1)" "$grid_empty"
edit_property "$VG_LOGIN"
copy_text_expecting "$LOGIN2_NEW" "the login of the remaining character"
keys Escape
edit_property "$VG_NAME"
copy_text_expecting "$NAME2" "the remaining character"
keys Escape

step "scale 2: the program opens again, inside the screen"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
start_program "$program" LANG="$LOCALE" LC_ALL="$LOCALE" LANGUAGE= QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 \
  XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" HOME="$work"
poll 10 frame_inside_screen || fail "the window's frame is not inside the 1024x768 screen" "frame: $frame"

if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  step "another user: a name alone is saved into his documents folder"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  user_home="$work/home"
  mkdir -p "$user_home/Documents" "$user_home/runtime"
  chmod 755 "$work"
  chmod 700 "$user_home/runtime"
  chown -R 65534:65534 "$user_home"
  printf '#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups "%s"\n' "$program" >"$work/as_user"
  chmod 755 "$work/as_user"
  start_program "$work/as_user" LANG="$LOCALE" LC_ALL="$LOCALE" LANGUAGE= QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$user_home/runtime" XDG_CONFIG_HOME="$user_home/config" HOME="$user_home"
  click_at "${BT_NEW[@]}"
  wait_for 10 "the roster grid shows a current row" pixel_is "$GR_PROBE_X" "$(gr_row_y 0)" "$highlight"
  point_at "${BT_SAVE[@]}"
  click_at "${BT_SAVE[@]}"
  wait_for_dialog
  type_text "состав"
  keys Return
  wait_for_main_window
  wait_for 10 "the file is written into $user_home/Documents" test -s "$user_home/Documents/состав.sav"
fi

desktop_finish
