#!/usr/bin/env bash
# tessel on a real terminal (tmux at 80 x 25), printing to a file named by
# TESSEL_PRINTER: the user prints an envelope (Print Only 1st 3, feed r)
# and a label sheet of the shown card on laser stock; the file then holds
# the golden bytes of the two jobs, one after the other.
set -u

name=tessel_print
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"

golden=$(cd "$(dirname "$0")/../scenario/print/golden" && pwd)
mkdir "$work/cards"
cp "$golden/one_card.TSL" "$work/cards/ADDRESS.TSL"
printer=$work/printer.out

tm new-session -d -s tessel -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color \
  -e "TESSEL_PRINTER=$printer" "sh -c '$tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
wait_for 'Main Menu' "the main menu"

# Waits (about 5 s) until FILE is byte for byte EXPECTED.
wait_bytes() {
  for _ in $(seq 1 100); do
    cmp -s "$1" "$2" && return 0
    sleep 0.05
  done
  cmp "$1" "$2" >&2
  fail "$3: the printer file is not the golden output"
}

# "  Print Menu", then "│      Envelope".
keys Down Enter
wait_for 'LASER PRINTERS' "the print menu"
row 4 | grep -q '│      Envelope' || fail "the print menu's first entry"
keys Enter
wait_for 'Limit Print\?' "the Limit Print question"
keys Down Enter
wait_for 'Center or Right Envelope Feed C or R' "the feed question"
keys r Enter
wait_for 'Load Envelope & Ready Printer, Strike any key to Continue' "the ready-printer prompt"
keys Space
wait_bytes "$printer" "$golden/laser_envelope_three_lines_feed_r.bin" "the envelope"
wait_for 'Main Menu' "the main menu after the envelope"

# "││     This Label" under LASER PRINTER LABEL STOCK, all five lines.
cat "$golden/laser_envelope_three_lines_feed_r.bin" "$golden/laser_label_sheet_five_lines.bin" > "$work/both.bin"
keys Down Enter
wait_for 'LASER PRINTER LABEL STOCK' "the print menu again"
keys Down Down Down Down Down Down Enter
wait_for 'Print All 5 Lines' "the Limit Print question"
keys Enter
wait_for 'Load Forms & Ready Printer, Strike any key to Continue' "the forms prompt"
keys Space
wait_bytes "$printer" "$work/both.bin" "the label sheet after the envelope"
wait_for 'Main Menu' "the main menu after the label sheet"
row 22 | grep -q 'Printing in Progress' && fail "the status window is still shown"

# F10 leaves; the terminal is the shell's again.
keys F10
wait_for 'EXIT=0' "tessel's exit"
echo "PASS"
