# Typing text into a program on the test's X server, reliably.
#
# xdotool's own `type` gets a character that the keyboard map lacks by
# remapping a spare key for it, and one of a second layout by switching the
# keyboard group; both change the keyboard's state beside the stream of key
# events, and the program then reads some keys under the wrong map: letters
# go missing or come twice. So the X server gets, before the program starts,
# one map that holds every character typed here (the US keys, the Russian
# letters and the no-break space on keys nobody presses in a test), and text
# is sent as key presses by keysym name. Sourced by desktop.sh.

readonly CYRILLIC_SMALL="абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
readonly CYRILLIC_CAPITAL="АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
# The X keysyms of the small letters above, "Cyrillic_" left off; those of
# the capitals are the same in capitals.
readonly CYRILLIC_KEYSYMS=(a be ve ghe de ie io zhe ze i shorti ka el em en o pe er es te u ef ha tse che sha
  shcha hardsign yeru softsign e yu ya)
# Media keys in the evdev key codes; the US map gives them no character.
readonly FIRST_SPARE_KEY=150

declare -A keysym_of=(
  [' ']=space ['/']=slash ['.']=period [',']=comma ['-']=minus ['_']=underscore [':']=colon
  [$'\n']=Return [$'\xc2\xa0']=nobreakspace
)
for ((letter = 0; letter < ${#CYRILLIC_KEYSYMS[@]}; letter++)); do
  keysym_of[${CYRILLIC_SMALL:letter:1}]=Cyrillic_${CYRILLIC_KEYSYMS[letter]}
  keysym_of[${CYRILLIC_CAPITAL:letter:1}]=Cyrillic_${CYRILLIC_KEYSYMS[letter]^^}
done
unset letter

# The keyboard map in xkbcomp's source form.
keymap_source() {
  local key=$FIRST_SPARE_KEY keysym
  echo 'xkb_keymap {'
  echo '  xkb_keycodes { include "evdev+aliases(qwerty)" };'
  echo '  xkb_types { include "complete" };'
  echo '  xkb_compat { include "complete" };'
  echo '  xkb_symbols {'
  echo '    include "pc+us"'
  for keysym in "${CYRILLIC_KEYSYMS[@]}"; do
    echo "    key <I$key> { [ Cyrillic_$keysym, Cyrillic_${keysym^^} ] };"
    key=$((key + 1))
  done
  echo "    key <I$key> { [ nobreakspace ] };"
  echo '  };'
  echo '};'
}

# Loads the map and tells whether the server now has it. (A map loaded
# before a window manager has started may not take; calling this again until
# it does is harmless.)
load_keymap() {
  keymap_source | xkbcomp -w 0 - "$DISPLAY" 2>/dev/null
  xkbcomp "$DISPLAY" - 2>/dev/null | grep -q 'Cyrillic_ya'
}

# type_text TEXT: one key press per character of TEXT ("\n" is Enter).
type_text() {
  local text=$1 i char keysyms=()
  for ((i = 0; i < ${#text}; i++)); do
    char=${text:i:1}
    if [[ $char == [A-Za-z0-9] ]]; then
      keysyms+=("$char")
    elif [ -n "${keysym_of[$char]:-}" ]; then
      keysyms+=("${keysym_of[$char]}")
    else
      fail "no key of the test's keyboard map types '$char'"
    fi
  done
  xdotool key --clearmodifiers --delay 20 "${keysyms[@]}"
}
