#!/usr/bin/env bash
# tessel on a real terminal (tmux at 80 x 25) printing to a file through
# TESSEL_PRINTER: a dot-matrix envelope with "Print Only 1st 3", then the
# dot-matrix listing (which still prints all five lines), then the card's
# note from the Note Menu on the dot-matrix printer (whose prompt asks for
# forms, not for an envelope, although the job before it was one). The
# file must hold exactly the golden bytes of the three jobs, in order, with
# today's date in the listing's header.
set -u

name=tessel_print
session=keeper
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
golden=$(cd "$(dirname "$0")/../unit/print/golden" && pwd)
on_fail() { echo "--- printer file ($(wc -c < "$work/cards/printer.out" 2>/dev/null) bytes) ---"; od -c "$work/cards/printer.out" | tail -5; }

# Sample card 1 of the golden files (tests/unit/print/golden/make_golden.py)
# with note 1 (note byte 10), and that note: 21 lines "Note line i of the
# shown card", each 75 characters and CR LF.
card1() {
  printf '%-35s' "Name 0001 Person" "1 Long Street" "City 1" "Line four 1" "555-0001-phone"
  printf '%-20s' "memo6 1" "memo7 1" "memo8 1" "memo9 1"
  printf '\012'
}
note1() { for i in $(seq 1 21); do printf '%-75s\r\n' "Note line $i of the shown card"; done; }

mkdir "$work/cards"
card1 > "$work/cards/ADDRESS.TSL"
note1 > "$work/cards/ADDRESS.TSN"
: > "$work/cards/printer.out"
[ "$(wc -c < "$work/cards/ADDRESS.TSL")" -eq 256 ] || fail "the card file was not made"
[ "$(wc -c < "$work/cards/ADDRESS.TSN")" -eq 1617 ] || fail "the note file was not made"

today=$(date +%m/%d/%y)
LC_ALL=C sed "s#12/22/26#$today#" "$golden/listing_dm_1.bin" > "$work/listing.bin"
cat "$golden/dm_envelope_three_lines.bin" > "$work/expected.bin"
size_envelope=$(wc -c < "$work/expected.bin")
cat "$work/listing.bin" >> "$work/expected.bin"
size_listing=$(wc -c < "$work/expected.bin")
cat "$golden/note_dm.bin" >> "$work/expected.bin"
size_all=$(wc -c < "$work/expected.bin")

# Waits (about 5 s at most) until the printer file holds $1 bytes.
wait_size() {
  for _ in $(seq 1 100); do
    [ "$(wc -c < "$work/cards/printer.out")" -eq "$1" ] && return 0
    sleep 0.05
  done
  fail "$2: the printer file holds $(wc -c < "$work/cards/printer.out") bytes, not $1"
}

session=print
tm new-session -d -s print -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color \
  -e TESSEL_PRINTER="$work/cards/printer.out" "sh -c '$tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
wait_for 'Main Menu' "the main menu"

# Print Menu, entry 12 (the dot-matrix envelope: End, then up four), Limit
# Print? "Print Only 1st 3".
keys Down Enter
wait_for 'LASER PRINTERS' "the print menu"
keys End Up Up Up Up Enter
wait_for 'Limit Print\?' "the Limit Print? question"
keys Down Enter
wait_for 'Load Envelope & Ready Printer, Strike any key to Continue' "the envelope prompt"
[ "$(wc -c < "$work/cards/printer.out")" -eq 0 ] || fail "nothing is printed before the key"
keys Space
wait_size "$size_envelope" "the envelope"
wait_for 'Main Menu' "the main menu after the envelope"
tm capture-pane -p -t print | grep -q 'Ready Printer' && fail "the status window is removed after the job"

# Print Menu, entry 15 (the dot-matrix listing: End, then up one).
keys Down Enter
wait_for 'LASER PRINTERS' "the print menu again"
keys End Up Enter
wait_for 'Load Forms & Ready Printer, Strike any key to Continue' "the forms prompt of the listing"
keys Space
wait_size "$size_listing" "the envelope and the listing"
cmp -s "$work/cards/printer.out" <(head -c "$size_listing" "$work/expected.bin") ||
  fail "the listing after a three-line envelope is not the golden listing (all five lines)"
wait_for 'Main Menu' "the main menu after the listing"

# The record editor, the note (F5), the Note Menu (Esc) and its fourth
# item, "  Dot Matrix Print Note ".
keys Escape
sleep 0.3
keys F5
wait_for 'Note line 21 of the shown card' "the note window"
keys Escape
wait_for 'Note Menu' "the Note Menu"
keys Down Down Down Enter
wait_for 'Load Forms & Ready Printer, Strike any key to Continue' "the note's prompt asks for forms after an envelope job"
tm capture-pane -p -t print | grep -q 'Load Envelope' && fail "the note's prompt must not ask for an envelope"
keys Space
wait_size "$size_all" "the envelope, the listing and the note"
cmp -s "$work/cards/printer.out" "$work/expected.bin" || fail "the printer file is not the golden bytes"
wait_for 'Note line 1 of the shown card' "the note editor after printing"

# Back to the records and out without saving: the files are unchanged.
keys Escape
wait_for 'Note Menu' "the Note Menu again"
keys Enter
sleep 0.3
keys Escape
wait_for 'Main Menu' "the main menu at the end"
keys F10
wait_for '^EXIT=0$' "the end after F10"
[ "$(wc -c < "$work/cards/printer.out")" -eq "$size_all" ] || fail "nothing more is printed after the note"
cmp -s "$work/cards/ADDRESS.TSL" <(card1) || fail "the card file is unchanged"
cmp -s "$work/cards/ADDRESS.TSN" <(note1) || fail "the note file is unchanged"

echo "PASS: envelope, listing and note print to TESSEL_PRINTER as the golden bytes; the note after an envelope asks for forms"
