#!/usr/bin/env bash
# tessel on a real terminal (tmux at 80 x 25): the user opens a second card
# file from the file menu's picker, deletes a card and edits the next,
# leaves through the quit menu's " Save Current File with Changes", starts
# again and finds the changes saved.
set -u

name=tessel_file_menu
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"


# One 256-byte card: line 1 as given, the other lines blank, no note.
card() { printf '%-35s%-35s%-35s%-35s%-35s%-20s%-20s%-20s%-20s\011' "$1" "" "" "" "" "" "" "" ""; }

# Starts tessel in $work/cards in a new session named $1, with the other
# arguments; the shell around it prints the exit status. Earlier sessions
# stay, so the tmux server is never left without one between runs.
session=
start_tessel() {
  session=$1
  shift
  tm new-session -d -s "$session" -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color \
    "sh -c '$tessel $*; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
}

mkdir "$work/cards"
{ card "Address one"; card "Address two"; } > "$work/cards/ADDRESS.TSL"
{ card "Work one"; card "Work two"; card "Work three"; } > "$work/cards/work.tsl"
address=$(cksum < "$work/cards/ADDRESS.TSL")

start_tessel first
wait_for 'Main Menu' "the main menu"
row 8 | grep -q 'Address one' || fail "ADDRESS.TSL is open first"

# Main menu "   File Menu", then "    Open An Existing File".
keys Enter
wait_for 'File Menu' "the file menu"
keys Enter
wait_for 'Select' "the quit menu"
row 4 | grep -q 'Save Current File with Changes' || fail "the quit menu's first item"
keys Enter
wait_for 'LOAD' "the file picker"
row 6 | grep -q 'ADDRESS.TSL' || fail "ADDRESS.TSL first in the picker"
row 7 | grep -q 'work.tsl' || fail "work.tsl second in the picker"
keys Down Enter
wait_for 'WORK\.TSL' "WORK.TSL in the status panel"
row 8 | grep -q 'Work one' || fail "the first card of work.tsl"
# The backup is made just after the file's first frame, before the next key.
for _ in $(seq 1 100); do
  [ -f "$work/cards/work.\$\$L" ] || [ -f "$work/cards/WORK.\$\$L" ] && break
  sleep 0.05
done
[ -f "$work/cards/work.\$\$L" ] || [ -f "$work/cards/WORK.\$\$L" ] || fail "no backup of the opened file"

# The change: F9 deletes the first card at once.
keys F9
wait_for 'F9/Record Deleted' "the F9 message"
row 8 | grep -q 'Work two' || fail "the second card is current after the delete"

# The edit: Esc enters the record editor on the current card, the typing
# replaces "Work two", Esc leaves the editor with the change kept.
keys Escape
wait_for 'ESC\]∙MENU|F5\]∙NOTE' "the record editor"
keys -l 'Saved ok'
wait_for 'Saved ok' "the typed text on the card"
keys Escape
wait_for 'Main Menu' "the main menu after editing"

# Main menu "   Quit Menu" (Up wraps to the last item), then save.
keys Up Enter
wait_for 'Select' "the quit menu"
keys Enter
wait_for '^EXIT=0$' "the end after saving"
[ "$(wc -c < "$work/cards/work.tsl")" -eq 512 ] || fail "work.tsl should hold two cards"
ls "$work/cards" | grep -q '\$\$' && fail "backups left behind: $(ls "$work/cards")"
[ "$(cksum < "$work/cards/ADDRESS.TSL")" = "$address" ] || fail "ADDRESS.TSL changed"

# Started again on the file: the change is there.
start_tessel again work
wait_for 'Main Menu' "the main menu after the restart"
row 8 | grep -q 'Saved ok' || fail "the saved edit after the restart"
row 16 | grep -q 'Work three' || fail "the next card below the current one"
row 8 | grep -Eq '1 +2' || fail "record 1 of 2 after the restart"
keys F10
wait_for '^EXIT=0$' "F10 after the restart"

# A new file named longer than the 8-character field: the field keeps the
# first eight characters and refuses the rest with the bell.
start_tessel third work
wait_for 'Main Menu' "the main menu of the third start"
: > "$work/sent"
tm pipe-pane -t third "cat >> '$work/sent'"
keys Enter
wait_for 'File Menu' "the file menu"
keys Down Enter
wait_for 'Select' "the quit menu before a new file"
keys Enter
wait_for 'Name of new data file to open' "the name prompt"
keys -l 'Phone-List'
wait_for 'open: Phone-Li' "the first eight characters in the field"
keys Enter
wait_for 'PHONE-LI\.TSL' "PHONE-LI.TSL in the status panel"
[ -f "$work/cards/PHONE-LI.TSL" ] || fail "PHONE-LI.TSL was not created: $(ls "$work/cards")"
bells=$(tr -cd '\a' < "$work/sent" | wc -c | tr -d ' ')
[ "$bells" = 2 ] || fail "the bell rang $bells times for the two refused characters, not 2"
keys F10
wait_for '^EXIT=0$' "F10 after the new file"

echo "PASS: open a second file from the picker, delete and edit, save through the quit menu, see it again; a long new name is cut at the field's end"
