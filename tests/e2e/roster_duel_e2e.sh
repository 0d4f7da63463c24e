#!/usr/bin/env bash
# End to end through real input: runs the built Tolvaro on a private X server
# with a window manager and drives it with pointer moves, clicks and typed
# keys only. Two characters are made and edited in the property grid, one
# with a description that holds a no-break space; the roster is saved into a
# folder with a Cyrillic name by a path typed into the dialog, deleted, and
# loaded again by a typed path with the completion list open; a row is then
# chosen with one click. On "Мочильня" both characters are chosen, options
# set and "Результат боя" pressed; the memo's text, copied through the
# clipboard, and the saved file must be byte for byte as expected.
#
# Usage: roster_duel_e2e.sh PATH_TO_TOLVARO SCREENSHOTS_DIR
set -euo pipefail

program=$1
shots=$2
source "$(dirname "$0")/desktop.sh"

readonly MAIN_TITLE=Tolvaro
readonly LOCALE=ru_RU.UTF-8

# Positions in the main window's client area at its start size (984 x 562 at
# 96 dpi). The page area of either page starts at (4, 25) and is 976 x 534.
readonly TAB_BAT=(115 12)
# "Генератор": the bottom bar (40 high) holds the buttons, 100 x 25 each, at
# x = 5, 110, 215, 320 and y = 10 within it.
readonly BT_NEW=(59 541) BT_DEL=(164 541) BT_SAVE=(269 541) BT_LOAD=(374 541)
# The property grid's rows are 17 pixels high, the first one's top at 46; its
# value column starts 130 pixels into the grid.
readonly VG_VALUE_X=194
vg_row_y() { echo $((46 + 17 * $1 + 8)); }
readonly VG_LOGIN=1 VG_NAME=2 VG_S=4 VG_M=8
readonly MM_DESCR=(129 424)
# The roster grid right of the 250-wide panel and the 8-wide splitter: an
# 18-high header, rows 18 high with a grid line at their bottom, an
# indicator column, then "Игрок" and "Персонаж" 100 wide and "БЭ". Clicks go
# to "Персонаж", colour probes to the left of "БЭ" where no digit is drawn;
# row 20 is always below the last row.
readonly GR_CLICK_X=424 GR_PROBE_X=481 GR_EMPTY_ROW=20
gr_row_y() { echo $((51 + 18 * $1)); }
gr_line_y() { echo $((60 + 18 * $1)); }
# "Мочильня": the two list grids (rows 18 high, the first one's centre at 66)
# and below them the options boxes, 150 high, with the check items on the
# left and the spin editors at x = 290, y = 40 and 63; the right side is
# 350 pixels further. The result buttons and the memo are right of them.
readonly BAT_RIGHT=350
readonly BAT_CLICK_X=167 BAT_PROBE_X=228
bat_row_y() { echo $((66 + 18 * $1)); }
readonly CB_NO_WEAPON=(17 444)
readonly SE_BONUS=(314 459) SE_AMOUNT=(314 482)
readonly BT_BAT_RES=(840 431)
readonly MM_BAT_RES=(842 200)

# The characters, in UTF-8; the description's second line holds a no-break
# space (U+00A0), Windows-1251 byte A0.
readonly NBSP=$'\xc2\xa0'
readonly LOGIN1="Иван" NAME1="Страж" LOGIN2="Пётр" NAME2="Наёмник"
readonly DESCR1_LINE1="Служит у ворот" DESCR1_LINE2="уже 10${NBSP}лет"

# The saved roster in Windows-1251 with CR LF: the second character first (a
# new character goes before the current one), every field in its order, the
# derived values of strength 2 (239, 48, 100) and fencing 110 (215, 40, 13).
expected_roster() {
  {
    printf '%s\r\n' \
      "<R><F>RecId</F><V>2</V><F>Login</F><V>$LOGIN2</V><F>Name</F><V>$NAME2</V><F>S</F><V>1</V><F>L</F><V>1</V><F>K</F><V>1</V><F>M</F><V>110</V><F>R</F><V>100</V><F>B</F><V>100</V><F>E</F><V>215</V><F>RE</F><V>40</V><F>C</F><V>13</V><F>D</F><V></V></R><R><F>RecId</F><V>1</V><F>Login</F><V>$LOGIN1</V><F>Name</F><V>$NAME1</V><F>S</F><V>2</V><F>L</F><V>1</V><F>K</F><V>1</V><F>M</F><V>100</V><F>R</F><V>100</V><F>B</F><V>100</V><F>E</F><V>239</V><F>RE</F><V>48</V><F>C</F><V>100</V><F>D</F><V>$DESCR1_LINE1" \
      "$DESCR1_LINE2</V></R>"
  } | iconv -f UTF-8 -t CP1251
}

# The first duel of a run draws 0, 3, 86 and 20: both blows aim at the head.
# "Страж" fights bare-handed (РЭ 48) against two opponents: 48 / 1.5 = 32;
# "Наёмник" bare-handed (РЭ 40) with a 50 % bonus: 60. The chances are 34.78
# and 65.22: the 1st character's blow (attack draw 86) misses, the 2nd
# character's (attack draw 20) lands 45.22 over its draw: a heavy wound.
# Each of the four settings changes this outcome, so a lost click shows.
expected_report() {
  printf '%s\r\n' \
    "====================" \
    "$NAME2 не получил ранений" \
    "====================" \
    "$NAME1 получил ранение" \
    "Место попадания: голова" \
    "Тяжесть ранения: тяжелое" \
    "===================="
}

# edit_property ROW: clicks the row's value cell, which opens its editor.
edit_property() { click_at "$VG_VALUE_X" "$(vg_row_y "$1")"; }

# type_property ROW TEXT WHAT: types TEXT over the value of a text row and
# confirms it with Enter once the editor holds it.
type_property() {
  edit_property "$1"
  keys ctrl+a
  type_text "$2"
  copy_text_expecting "$2" "$3 holds what was typed"
  keys Return
}

# The file dialog's file name field has the keyboard when it opens.
wait_for_dialog() {
  wait_for 10 "the file dialog opens and has the keyboard" dialog_active
}

wait_for_main_window() {
  wait_for 10 "the dialog closes and the main window has the keyboard again" window_active "$main_window"
}

desktop_start "$shots"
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

step "character 2: Новый adds a second row"
point_at "${BT_NEW[@]}"  # finishes the description's entry
click_at "${BT_NEW[@]}"
wait_for 10 "the roster grid shows two rows" pixel_is "$GR_PROBE_X" "$(gr_line_y 1)" "$grid_line"

step "character 2: login and name typed in the property grid"
type_property "$VG_LOGIN" "$LOGIN2" "the login editor"
type_property "$VG_NAME" "$NAME2" "the name editor"

step "character 2: fencing spun up one step in the property grid"
edit_property "$VG_M"
keys Up
copy_text_expecting 110 "the fencing editor shows 110"
keys Return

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

desktop_finish
