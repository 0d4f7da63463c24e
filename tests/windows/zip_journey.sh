#!/usr/bin/env bash
# The Windows program as a user meets it, under wine: the portable zip
# unpacked into a fresh wine prefix, Tolvaro.exe started on a private X
# server with a window manager and driven by real input only. Two characters
# are made and edited, one name pasted on two lines; the save dialog, titled,
# puts a name alone into the program's own folder (a portable copy's) and
# offers that file again; the roster is then saved into a folder with a
# Cyrillic name in the user's profile, the file's bytes compared, the roster
# deleted and loaded back, and on "Мочильня" a duel fought whose report,
# copied from the memo through the clipboard, must be the expected text byte
# for byte. Last, a copy in the user's programs folder, where the installer
# puts the program, saves a name alone into the user's documents.
#
# Usage: zip_journey.sh PACKAGE_ZIP CLIPBOARD_TOOL_EXE SCREENSHOTS_DIR
set -euo pipefail

zip=$(realpath "$1")
tool=$(realpath "$2")
shots=$3
here=$(dirname "$0")
source "$here/../e2e/desktop.sh"
source "$here/wine_desktop.sh"

readonly MAIN_TITLE=Tolvaro

source "$here/../e2e/journey_layout.sh"

# No character has a description.
expected_roster() { expected_roster_described ""; }

# set_property ROW TEXT WHAT [SHOWN]: pastes TEXT into the value of a text
# row and confirms it with Enter once the editor shows SHOWN (TEXT itself
# when not given).
set_property() {
  edit_property "$1"
  keys ctrl+a
  paste_text "$2"
  copy_text_expecting "${4:-$2}" "$3 shows the pasted text"
  keys Return
}

# documents_folder: the user's documents as the Unix path wine keeps them at
# (a link out of the prefix, often to the home folder itself).
documents_folder() { readlink -f "$drive_c/users/$user/Documents"; }

# dialog_titled TITLE: the open dialog's title bar reads TITLE.
dialog_titled() { [ "$(xdotool getwindowname "$dialog_window" 2>/dev/null)" = "$1" ]; }

# expect_dialog_title TITLE: the dialog carries the title Windows gives it in
# Russian, not an empty one.
expect_dialog_title() {
  poll 30 dialog_titled "$1" ||
    fail "the dialog's title is \"$(xdotool getwindowname "$dialog_window" 2>/dev/null)\", not \"$1\""
}

# A wine dialog is active, and takes keys, before it has drawn itself; under
# load its first drawing can take long. Its keys are queued meanwhile, so a
# dialog not yet drawn after a while is driven all the same.
wait_for_dialog() {
  wait_for 20 "the file dialog opens and has the keyboard" dialog_active
  poll 30 dialog_drawn || echo "   (the file dialog was not drawn within 30s; it is given the keys all the same)"
}

dialog_drawn() {
  local title colour X Y WIDTH HEIGHT
  title=$(xdotool getwindowname "$dialog_window" 2>/dev/null) && [ -n "$title" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$dialog_window" 2>/dev/null)"
  colour=$(import -window root -crop "1x1+$((X + WIDTH / 2))+$((Y + HEIGHT / 2))" -depth 8 txt:- 2>/dev/null |
    sed -n '2s/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p')
  [ -n "$colour" ] && [ "$colour" != "#000000" ]
}

# A wine dialog that closes leaves the keyboard nowhere under this window
# manager: the main window is given it again, as a user's click would.
wait_for_main_window() {
  wait_for 10 "the dialog closes" eval '! window_shown "$dialog_window"'
  activate_main_window
}

window_shown() { xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"; }

desktop_start "$shots"
trap 'finish_desktop; stop_wine' EXIT
require_tools wine wineserver wineboot unzip iconv

step "start: a fresh wine prefix with the zip unpacked"
wine_start "$desktop_work/wine" "$tool"
drive_c="$WINEPREFIX/drive_c"
unzip -q "$zip" -d "$drive_c"
test -f "$drive_c/Tolvaro/Tolvaro.exe" || fail "the zip has no Tolvaro/Tolvaro.exe"
user=$(whoami)
folder="$drive_c/users/$user/Документы/Ролевая"
mkdir -p "$folder"
saved="$folder/партия.sav"
saved_windows="C:\\users\\$user\\Документы\\Ролевая\\партия.sav"
# What the first save is given: a name alone; and the save of the program
# where the installer puts it.
readonly PORTABLE_NAME="портативный" INSTALLED_NAME="установленный"
expected_roster >"$desktop_work/expected.sav"
expected_report >"$desktop_work/expected_report.txt"

step "start: Tolvaro.exe shows its window titled Tolvaro"
start_wine_program 'C:\Tolvaro\Tolvaro.exe'
eval "$(xdotool getwindowgeometry --shell "$main_window")"
if [ "$WIDTH" != 984 ] || [ "$HEIGHT" != 562 ]; then
  fail "the client area is ${WIDTH}x${HEIGHT}, not 984x562"
fi

step "character 1: Новый, login, name and strength"
click_at "${BT_NEW[@]}"
set_property "$VG_LOGIN" "$LOGIN1" "the login editor"
set_property "$VG_NAME" "$NAME1" "the name editor"
set_property "$VG_S" 2 "the strength editor"

step "character 2: Новый, login, a name pasted on two lines, and fencing spun up one step"
click_at "${BT_NEW[@]}"
set_property "$VG_LOGIN" "$LOGIN2" "the login editor"
set_property "$VG_NAME" "$NAME2_PASTED" "the name editor" "$NAME2"
edit_property "$VG_M"
keys Up
copy_text_expecting 110 "the fencing editor shows 110"
keys Return

step "save: the dialog opens, titled"
point_at "${BT_SAVE[@]}"
click_at "${BT_SAVE[@]}"
wait_for_dialog
expect_dialog_title "Сохранить как"

step "save: a name alone goes into the program's folder, a portable copy's own"
paste_text "$PORTABLE_NAME"
keys Return
wait_for_main_window
wait_for 10 "the file C:\\Tolvaro\\$PORTABLE_NAME.sav is written" test -s "$drive_c/Tolvaro/$PORTABLE_NAME.sav"

# The file chosen last, offered again, is what Enter saves: the file is
# removed first, so that only a save under that name brings it back.
step "save again: the dialog offers the file chosen last, and Enter saves it"
portable="$drive_c/Tolvaro/$PORTABLE_NAME.sav"
rm -f "$portable"
point_at "${BT_SAVE[@]}"
click_at "${BT_SAVE[@]}"
wait_for_dialog
expect_dialog_title "Сохранить как"
keys Return
wait_for_main_window
wait_for 10 "the file offered, C:\\Tolvaro\\$PORTABLE_NAME.sav, is written again" test -s "$portable"

step "save a third time: the path into the Cyrillic folder over the name offered, and Enter"
point_at "${BT_SAVE[@]}"
click_at "${BT_SAVE[@]}"
wait_for_dialog
# The classic file name box takes no Ctrl+A: its text is selected with the keys.
keys Home shift+End
paste_text "$saved_windows"
keys Return
wait_for_main_window
wait_for 10 "the file $saved_windows is written" test -s "$saved"

step "saved file: every byte as expected"
cmp -s "$saved" "$desktop_work/expected.sav" ||
  fail "the file differs from the expected roster" \
    "expected:" "$(iconv -f CP1251 -t UTF-8 "$desktop_work/expected.sav" | shown_text)" \
    "file:" "$(iconv -f CP1251 -t UTF-8 "$saved" | shown_text)"

step "delete: Удалить twice empties the roster"
click_at "${BT_DEL[@]}"
click_at "${BT_DEL[@]}"

step "load: the dialog opens, titled"
point_at "${BT_LOAD[@]}"
click_at "${BT_LOAD[@]}"
wait_for_dialog
expect_dialog_title "Открыть"

step "load: the path, and Enter"
paste_text "$saved_windows"
keys Return
wait_for_main_window

step "load: the second row is chosen with a click"
click_at "$GR_CLICK_X" "$(gr_row_y 1)"
edit_property "$VG_NAME"
copy_text_expecting "$NAME2" "the name editor holds the second row's name"
keys Escape

step "duel page: $NAME1 chosen on the left, $NAME2 on the right"
click_at "${TAB_BAT[@]}"
click_at "$BAT_CLICK_X" "$(bat_row_y 0)"
click_at "$((BAT_CLICK_X + BAT_RIGHT))" "$(bat_row_y 1)"

step "duel page: options set"
click_at "${CB_NO_WEAPON[@]}"
click_at "$((CB_NO_WEAPON[0] + BAT_RIGHT))" "${CB_NO_WEAPON[1]}"
click_at "${SE_AMOUNT[@]}"
keys Up
copy_text_expecting 2 "the left number of opponents shows 2"
click_at "$((SE_BONUS[0] + BAT_RIGHT))" "${SE_BONUS[1]}"
keys ctrl+a 5 0
copy_text_expecting 50 "the right bonus holds 50"

step "duel: Результат боя, and the memo's text copied through the clipboard"
point_at "${BT_BAT_RES[@]}"
click_at "${BT_BAT_RES[@]}"
click_at "${MM_BAT_RES[@]}"
copy_expecting "$desktop_work/expected_report.txt" "the memo's text, copied, is the expected report"

step "installed: the program ends; a copy goes where the installer puts it"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
programs="$drive_c/users/$user/AppData/Local/Programs"
mkdir -p "$programs"
cp -r "$drive_c/Tolvaro" "$programs/Tolvaro"
rm -f "$programs/Tolvaro/"*.sav
start_wine_program "C:\\users\\$user\\AppData\\Local\\Programs\\Tolvaro\\Tolvaro.exe"

step "installed: a name alone is saved into the user's documents, though he may write beside the program"
click_at "${BT_NEW[@]}"
point_at "${BT_SAVE[@]}"
click_at "${BT_SAVE[@]}"
wait_for_dialog
paste_text "$INSTALLED_NAME"
keys Return
wait_for_main_window
installed_saved="$(documents_folder)/$INSTALLED_NAME.sav"
wait_for 10 "the file $INSTALLED_NAME.sav is written into the user's documents" test -e "$installed_saved"
rm -f "$installed_saved"
test ! -e "$programs/Tolvaro/$INSTALLED_NAME.sav" || fail "the file went beside the installed program"

desktop_finish
