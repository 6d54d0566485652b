#!/usr/bin/env bash
# Notes on a real terminal (tmux at 80 x 25): F5 on a card opens the note
# window, a typed page wraps its last word at the right margin, the Note
# Menu keeps it, the note mark shows on the card, the quit menu saves; a
# second start reads the note back, and abandoning a change leaves the note
# file as it was.
set -u

name=tessel_note
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
on_fail() { echo "--- files ---"; ls -l "$work" 2>/dev/null; }

# One 256-byte card: line 1 as given, the other lines blank, no note.
card() { printf '%-35s%-35s%-35s%-35s%-35s%-20s%-20s%-20s%-20s' "$1" "" "" "" "" "" "" "" ""; printf '\011'; }

start_tessel() {
  session=$1
  tm new-session -d -s "$session" -x 80 -y 25 -c "$work" -e LANG=C.UTF-8 -e TERM=tmux-256color -e ESCDELAY=30 \
    "sh -c '$tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
  wait_for 'Main Menu' "the main menu"
}

export LC_ALL=C.UTF-8
{ card "Ada Lovelace"; card "Charles Babbage"; } > "$work/ADDRESS.TSL"

start_tessel first
keys Escape
wait_for 'F5\]∙NOTE' "the record editor"
keys F5
wait_cells 25 2 "Note_# 1 of 1 " "the note status row"
row 2 | grep -q 'NOTE↔Ada Lovelace' || fail "the window's title names the card"
[ -f "$work/ADDRESS.tsn" ] || fail "the note file is created when the window opens"

# 68 x's, a blank and a word running over column 75: the word moves down.
keys -l "$(printf '%68s' '' | tr ' ' x) tessellate notes"
wait_cells 4 3 "tessellate notes" "the wrapped word at the start of line 2"
wait_cells 3 72 "      " "the word gone from the end of line 1"
wait_cells 25 76 " 2" "the line number"
keys Escape
wait_for 'Note Menu' "the Note Menu"
keys Enter
wait_cells 15 79 "Ñ" "the note mark on the card"
wait_cells 25 2 "                         " "the note status row cleared"
[ "$(wc -c < "$work/ADDRESS.tsn")" -eq 1617 ] || fail "one slot in the note file after closing"

keys Escape
wait_for 'Main Menu' "the main menu"
keys Up Enter
wait_for 'Select' "the quit menu"
keys Enter
wait_for '^EXIT=0$' "the end after saving"
[ "$(od -An -tu1 -j255 -N1 "$work/ADDRESS.TSL" | tr -d ' ')" = 10 ] || fail "card 1 links note 1"
[ "$(head -c 77 "$work/ADDRESS.tsn")" = "$(printf '%68s' '' | tr ' ' x)$(printf '%7s\r\n' '')" ] ||
  fail "line 1 of the slot: [$(head -c 75 "$work/ADDRESS.tsn")]"
[ "$(head -c 154 "$work/ADDRESS.tsn" | tail -c 77)" = "$(printf '%-75s\r\n' 'tessellate notes')" ] || fail "line 2 of the slot"
saved=$(cksum < "$work/ADDRESS.tsn")

start_tessel again
wait_cells 15 79 "Ñ" "the note mark after a restart"
keys Escape
wait_for 'F5\]∙NOTE' "the record editor"
keys F5
wait_cells 25 2 "Note_# 1 of 1 " "the note status row"
wait_cells 4 3 "tessellate notes" "the note read back"
keys -l "scribble"
wait_cells 3 3 "scribble" "the change on screen"
keys Escape
wait_for 'Note Menu' "the Note Menu"
keys Down Enter
wait_cells 25 2 "                         " "the note window closed"
keys Escape
wait_for 'Main Menu' "the main menu"
keys F10
wait_for '^EXIT=0$' "the end after F10"
[ "$(cksum < "$work/ADDRESS.tsn")" = "$saved" ] || fail "abandoning left the note file as it was"
ls "$work" | grep -q '\$' && fail "temp files left behind"

echo "PASS: a note written, wrapped, kept, saved and read back; an abandoned change leaves the note file"
