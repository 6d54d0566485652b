#!/usr/bin/env bash
# tessel on a real terminal (tmux at 80 x 25): F9 deletes a card whose note
# is taken out of the note file at once; leaving without saving is then
# refused (F10 and the quit menu's second item) because the card file must
# follow the shortened note file; saving under a new name from the quit
# menu moves the notes with the cards and puts the old file back as it was
# loaded. A restart on the new name shows the card with its note mark.
set -u

name=tessel_note_quit
session=keeper
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
on_fail() { echo "--- files ---"; ls -l "$work/cards" 2>/dev/null; }

# One 256-byte card: line 1 as given, the other lines blank, then the note
# byte given in octal (note number + 9).
card() { printf '%-35s%-35s%-35s%-35s%-35s%-20s%-20s%-20s%-20s' "$1" "" "" "" "" "" "" "" ""; printf "\\$2"; }
# One 1617-byte note slot: 21 lines of 75 copies of a letter, CR LF each.
slot() { for _ in $(seq 1 21); do printf "%75s\r\n" "" | tr ' ' "$1"; done; }
# The note byte of card $2 (1-based) in file $1, in decimal.
note_of() { od -An -tu1 -j $(( $2 * 256 - 1 )) -N1 "$1" | tr -d ' '; }

start_tessel() {
  session=$1
  shift
  tm new-session -d -s "$session" -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color \
    "sh -c '$tessel $*; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
}

mkdir "$work/cards"
{ card "Card one" 012; card "Card two" 013; card "Card three" 014; } > "$work/cards/ADDRESS.TSL"
{ slot A; slot B; slot C; } > "$work/cards/ADDRESS.TSN"
[ "$(wc -c < "$work/cards/ADDRESS.TSN")" -eq 4851 ] || fail "the note file of three slots was not made"
cards=$(cksum < "$work/cards/ADDRESS.TSL")
notes=$(cksum < "$work/cards/ADDRESS.TSN")
{ slot B; slot C; } > "$work/notes_bc"

start_tessel first
wait_for 'Main Menu' "the main menu"
row 8 | grep -q 'Card one' || fail "card one is current"

keys F9
wait_for 'F9/Record Deleted' "the F9 message"
row 8 | grep -q 'Card two' || fail "card two is current after the delete"
cmp -s "$work/cards/ADDRESS.TSN" "$work/notes_bc" || fail "the note file should hold notes B and C at once"

keys F10
wait_for 'must SAVE your work' "the refusal after F10"
keys Enter
wait_for 'Main Menu' "the main menu after the refusal"

keys Up Enter
wait_for 'Select' "the quit menu"
keys Down Enter
wait_for 'must SAVE your work' "the refusal of Do Not Save"
keys Enter
wait_for 'Main Menu' "the main menu after the second refusal"

keys Up Enter
wait_for 'Select' "the quit menu again"
keys Down Down Enter
wait_for 'Name to save current file as' "the name prompt"
keys -l moved
keys Enter
wait_for '^EXIT=0$' "the end after saving under a new name"

[ "$(wc -c < "$work/cards/MOVED.TSL")" -eq 512 ] || fail "MOVED.TSL should hold two cards"
[ "$(note_of "$work/cards/MOVED.TSL" 1)" = 10 ] || fail "card two now has note 1"
[ "$(note_of "$work/cards/MOVED.TSL" 2)" = 11 ] || fail "card three now has note 2"
cmp -s "$work/cards/MOVED.TSN" "$work/notes_bc" || fail "the notes moved to MOVED.TSN"
[ "$(cksum < "$work/cards/ADDRESS.TSL")" = "$cards" ] || fail "ADDRESS.TSL is back as it was loaded"
[ "$(cksum < "$work/cards/ADDRESS.TSN")" = "$notes" ] || fail "ADDRESS.TSN is back as it was loaded"
ls "$work/cards" | grep -q '\$' && fail "backups or temp files left behind"

start_tessel again moved
wait_for 'MOVED\.TSL' "MOVED.TSL in the status panel"
row 8 | grep -q 'Card two' || fail "card two first in MOVED.TSL"
row 15 | grep -q 'Ñ' || fail "the note mark of card two"
keys F10
wait_for '^EXIT=0$' "F10 after the restart"

echo "PASS: a deleted card's note leaves the note file at once, leaving unsaved is refused, save-as moves the notes"
