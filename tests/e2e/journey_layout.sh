# What the end-to-end journeys on Linux and under wine share: where the
# window's controls are, the characters they make and the report of the
# first duel of a run. Sourced after desktop.sh; bash only.

# Positions in the main window's client area at its start size (984 x 562 at
# 96 dpi). The page area of either page starts at (4, 25) and is 976 x 534.
readonly TAB_GEN=(40 12) TAB_BAT=(115 12)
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
# The drop-down button at the right end of the header of "Сила", the sixth
# column (after "Стоим."; "РЭ" has the default width of 64).
readonly GR_STRENGTH_FILTER=(681 35)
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
readonly LOGIN1="Иван" NAME1="Страж" LOGIN2="Пётр" NAME2="Наёмник с юга" LOGIN2_NEW="Петя"
# The second name comes pasted on two lines, as copied from a forum post; the
# name takes one line, the line break becoming a blank.
readonly NAME2_PASTED=$'Наёмник\r\nс юга'

readonly DESCR1_LINE1="Служит у ворот" DESCR1_LINE2="уже 10${NBSP}лет"

# The first duel of a run draws 0, 3, 86 and 20: both blows aim at the head.
# "Страж" fights bare-handed (РЭ 48) against two opponents: 48 / 1.5 = 32;
# "Наёмник с юга" bare-handed (РЭ 40) with a 50 % bonus: 60. The chances
# are 34.78 and 65.22: the 1st character's blow (attack draw 86) misses, the
# 2nd character's (attack draw 20) lands 45.22 over its draw: a heavy wound.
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

# expected_roster_described DESCRIPTION: the saved roster in Windows-1251 with
# CR LF, the first character's description being DESCRIPTION: the second
# character first (a new character goes before the current one), every field
# in its order, the derived values of strength 2 (239, 48, 100) and fencing
# 110 (215, 40, 13).
expected_roster_described() {
  printf '%s\r\n' \
    "<R><F>RecId</F><V>2</V><F>Login</F><V>$LOGIN2</V><F>Name</F><V>$NAME2</V><F>S</F><V>1</V><F>L</F><V>1</V><F>K</F><V>1</V><F>M</F><V>110</V><F>R</F><V>100</V><F>B</F><V>100</V><F>E</F><V>215</V><F>RE</F><V>40</V><F>C</F><V>13</V><F>D</F><V></V></R><R><F>RecId</F><V>1</V><F>Login</F><V>$LOGIN1</V><F>Name</F><V>$NAME1</V><F>S</F><V>2</V><F>L</F><V>1</V><F>K</F><V>1</V><F>M</F><V>100</V><F>R</F><V>100</V><F>B</F><V>100</V><F>E</F><V>239</V><F>RE</F><V>48</V><F>C</F><V>100</V><F>D</F><V>$1</V></R>" |
    iconv -f UTF-8 -t CP1251
}

# edit_property ROW: clicks the row's value cell, which opens its editor.
edit_property() { click_at "$VG_VALUE_X" "$(vg_row_y "$1")"; }
