#!/usr/bin/env bash
# The record editor's keys as a real terminal sends them (tmux at 80 x 25):
# the box-drawing keys F2-F10 and Alt+F2-Alt+F10, F12 and Alt+F12, Ctrl+Y,
# Tab and Shift+Tab in both modes, Alt+= and Alt+A, Alt+D, Alt+F, F1 twice,
# the memo editor (Left at column 1, Alt+M), PgDn/PgUp and Enter on line 5
# of the last card; then Esc, F7 and F10, and the bytes of the saved file
# and of the record text file. Usage: record_editor_keys_test.sh BUILD_DIR
set -u

name=record_editor_keys
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"

# A card of nine fixed-width lines and the byte 9 (no note).
card() {
  local n
  for n in 1 2 3 4 5; do printf '%-35s' "${1:-}"; shift; done
  for n in 6 7 8 9; do printf '%-20s' "${1:-}"; shift; done
  printf '\011'
}
{
  card "Ada Lovelace" "12 Analytical Way" "" "" "" "Bernoulli" "" "" ""
  card "Charles Babbage" "Difference Lane" "" "" "" "" "" "" ""
} > "$work/ADDRESS.TSL"

column() { wait_cells 8 77 "$1" "$2 (the cursor column)"; }
# Lines 1-5 of the card go down the screen from row 8, column 28.
line() { wait_cells $((7 + $1)) 28 "$2" "$3"; }

export LC_ALL=C.UTF-8
tm new-session -d -s tessel -x 80 -y 25 -c "$work" -e LANG=C.UTF-8 -e TERM=tmux-256color -e ESCDELAY=30 \
  "sh -c '$tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
wait_for 'Main Menu' "the main menu"
keys Escape
wait_for 'F5\]∙NOTE' "the editor's keys in the status panel"

# Line 1: blanked by Ctrl+Y, then the double and the single box keys.
keys C-y
line 1 "                                   " "Ctrl+Y blanks line 1"
for k in F2 F3 F6 F7 F8 F9 F10; do keys "$k"; done
for k in M-F2 M-F3 M-F4 M-F5 M-F6 M-F7 M-F8 M-F9 M-F10; do keys "$k"; done
line 1 "╔═║╚╝╗▒┌─┐│└┘╖╘█ " "the box-drawing keys"
column " 17" "after sixteen box characters"

# Tab and Shift+Tab in overwrite mode; Tab in insert mode adds blanks.
keys Home Tab
column "  5" "Tab from column 1"
keys Tab
column " 10" "Tab from column 5"
keys BTab
column "  5" "Shift+Tab"
keys Insert Tab
line 1 "╔═║╚     ╝╗▒┌─┐" "Tab in insert mode"
column "  5" "Tab in insert mode keeps the column"
keys Insert

# Line 2: F12 picks up the character under the cursor and types it; after
# Alt+F12 it picks up the next one.
keys Down Home F12 F12
line 2 "11 Analytical Way" "F12 twice"
keys M-F12 Right F12
line 2 "11 Analytical Way" "F12 after Alt+F12 picks up a new character"
column "  5" "F12 moves on"

# Line 3: the line value, pasted with Alt+A on line 4; then line 4 is
# blanked for a sum whose negative value keeps its sign on line 5.
keys Down Home
keys -l '12x3+(1/3)'
keys M-=
wait_cells 23 3 "= 36.3333          " "the value of 12x3+(1/3)"
keys M-a
line 4 "36.3333 " "Alt+A on line 4"
keys C-y
keys -l '2-4.5'
keys M-=
wait_cells 23 3 "=-2.5" "the negative value"
keys M-a
line 5 "-2.5 " "Alt+A keeps the sign"

# Alt+D at column 1 of line 5, then editing goes on at line 1 of this card.
today=$(date +%y-%m-%d)
keys M-d
line 5 "$today -2.5" "the date at column 1"
column "  1" "Alt+D goes on at line 1"
wait_cells 8 67 "    1    2" "still on record 1"

# Alt+F writes lines 1-5 to ADDR1R.TXT.
keys M-f
wait_cells 23 3 " ADDR1R.TXT Saved" "the record text file"

# F1 shows the key help; F1 again gives back the screen beneath.
before=$(visible tessel)
keys F1
wait_cells 2 2 "┌───┤F1 To Close├───╗" "the key-help window"
wait_cells 12 3 "ALT+M<F11>Edit Memo" "the key-help text"
keys F1
for _ in $(seq 1 100); do
  [ "$(visible tessel)" = "$before" ] && break
  sleep 0.05
done
[ "$(visible tessel)" = "$before" ] || fail "F1 twice does not restore the screen"

# The memo editor: Left at column 1 of line 1 opens memo line 1; Left at
# memo column 1 closes it; Alt+M and Esc do the same.
keys Home Left
wait_cells 14 74 "EDIT" "memo editing"
wait_cells 9 3 "Bernoulli" "memo line 1"
keys -l 'Jacob '
wait_cells 9 3 "Jacob lli" "typing on memo line 1"
keys Home Left
wait_cells 14 74 "MENU" "Left at memo column 1 ends memo editing"
for _ in $(seq 1 100); do [[ "$(row 9)" != *Jacob* ]] && break; sleep 0.05; done
[[ "$(row 9)" != *Jacob* ]] || fail "the memo window is not hidden again"
keys M-m
wait_cells 14 74 "EDIT" "Alt+M"
keys Escape
wait_cells 14 74 "MENU" "Esc ends memo editing"

# PgDn and PgUp; Enter on line 5 of the last card appends a blank card.
keys NPage
wait_cells 8 67 "    2    2" "PgDn"
line 1 "Charles Babbage" "the second card"
keys PPage
wait_cells 8 67 "    1    2" "PgUp"
keys C-End Down Down Down Down Enter
wait_cells 8 67 "    3    3" "Enter on line 5 of the last card"
line 3 "                                   " "the new card's placeholder is cleared"
keys -l 'Ken'

keys Escape
wait_for 'Main Menu' "the main menu after Esc"
keys F7
wait_for 'F7/File Quick Saved' "the quick save"
keys F10
wait_for '^EXIT=0$' "the end after F10"

# The saved file: three cards; the box characters as code page 437 bytes.
file=$work/ADDRESS.TSL
[ "$(wc -c < "$file")" -eq 768 ] || fail "ADDRESS.TSL should hold three cards, it has $(wc -c < "$file") bytes"
bytes() { od -An -tx1 -j"$1" -N"$2" "$file" | tr -d ' \n'; }
[ "$(bytes 0 16)" = "c9cdbac82020202020bcbbb1dac4bfb3" ] || fail "line 1 of card 1: $(bytes 0 16)"
text() { dd if="$file" bs=1 skip="$1" count="$2" 2>/dev/null; }
[ "$(text 35 35)" = "11 Analytical Way                  " ] || fail "line 2 of card 1: [$(text 35 35)]"
[ "$(text 70 10)" = "12x3+(1/3)" ] || fail "line 3 of card 1: [$(text 70 10)]"
[ "$(text 105 6)" = "2-4.5 " ] || fail "line 4 of card 1: [$(text 105 6)]"
[ "$(text 140 14)" = "$today -2.5 " ] || fail "line 5 of card 1: [$(text 140 14)]"
[ "$(text 175 20)" = "Jacob lli           " ] || fail "memo 1 of card 1: [$(text 175 20)]"
[ "$(text 512 35)" = "Ken                                " ] || fail "line 1 of card 3: [$(text 512 35)]"
[ "$(text 512 255 | tr -d ' ')" = "Ken" ] || fail "card 3 holds only the typed name"

# The record text file: lines 1-5 of card 1 as they stood, CR LF after each.
export_file=$work/ADDR1R.TXT
[ "$(wc -c < "$export_file")" -eq 185 ] || fail "ADDR1R.TXT should have 185 bytes"
[ "$(od -An -tx1 -j35 -N2 "$export_file" | tr -d ' ')" = "0d0a" ] || fail "line 1 of ADDR1R.TXT ends CR LF"
[ "$(dd if="$export_file" bs=1 skip=148 count=14 2>/dev/null)" = "$today -2.5 " ] || fail "line 5 of ADDR1R.TXT"

echo "PASS: box keys, F12, Tab, Alt+=, Alt+A, Alt+D, Alt+F, F1, memo editing and paging on a real terminal"
