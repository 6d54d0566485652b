#!/usr/bin/env bash
# tessel on a real terminal (tmux at 80 x 25) prints through
# TESSEL_PRINTER='|tesprint -o FILE': the laser envelope and then a laser
# label sheet of the shown card. Each job becomes a PDF of one page (the
# second, finding the first's file, a numbered one) with the card's lines
# on it, where the printer would have put them.
set -u

name=tesprint_print_menu
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"

tesprint=$build/tesprint
[ -x "$tesprint" ] || fail "no tesprint at $tesprint (build the tesprint target)"
command -v pdftotext >/dev/null || fail "pdftotext (poppler-utils) is not installed"

# One 256-byte card: five address lines, blank memo lines, no note.
card() { printf '%-35s%-35s%-35s%-35s%-35s%-20s%-20s%-20s%-20s\011' "$1" "$2" "$3" "$4" "$5" "" "" "" ""; }

mkdir "$work/cards" "$work/out"
card "Ada Lovelace" "12 St James Square" "London SW1Y 4JH" "England" "020 7946 0001" > "$work/cards/ADDRESS.TSL"

session=tessel
tm new-session -d -s "$session" -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color \
  -e "TESSEL_PRINTER=|$tesprint -o $work/out/job.pdf" \
  "sh -c '$tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
wait_for 'Main Menu' "the main menu"

# Waits (about 10 s at most) for a file to appear.
wait_file() {
  for _ in $(seq 1 200); do [ -s "$1" ] && return 0; sleep 0.05; done
  fail "no $1"
}

# pdftotext -bbox of a PDF: one "xMin yMin word" line per word.
words() {
  pdftotext -bbox "$1" - | sed -n 's/.*xMin="\([-0-9.]*\)" yMin="\([-0-9.]*\)".*>\(.*\)<\/word>/\1 \2 \3/p'
}
pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }

# A word at (x, top) within a point: the top of a 10-point DejaVu Sans Mono
# line is its baseline less 9.28.
expect_word() {  # expect_word PDF WORD X TOP WHAT
  words "$1" | awk -v w="$2" -v x="$3" -v y="$4" '
    $3 == w && ($1 - x) ^ 2 <= 1 && ($2 - y) ^ 2 <= 1 { found = 1 }
    END { exit !found }' || { words "$1" >&2; fail "$5: \"$2\" not at ($3, $4)"; }
}

# Main menu "  Print Menu" (the second item); print menu "Envelope" (the
# first); "Print All 5 Lines"; the feed field keeps "C"; any key at the
# ready-printer prompt.
keys Down Enter
wait_for 'Envelope' "the print menu"
keys Enter
wait_for 'Limit Print' "the Limit Print question"
keys Enter
wait_for 'Center or Right Envelope Feed' "the feed question"
keys Enter
wait_for 'Load Envelope & Ready Printer' "the ready-printer prompt"
keys Space
wait_for 'Main Menu' "the main menu after the envelope"
wait_file "$work/out/job.pdf"
[ "$(pages "$work/out/job.pdf")" = 1 ] || fail "the envelope is not one page"
# Landscape letter: the logical page 14.4 from the left, ESC "&a3400H" 340
# into it; row 25 below the 1/2-inch top margin: baseline 345, 12 a line.
for i in 0 1 2 3 4; do
  set -- Ada 12 London England 020
  shift $i
  expect_word "$work/out/job.pdf" "$1" 354.4 "$(awk "BEGIN { print 345 + 12 * $i - 9.28 }")" "envelope line $((i + 1))"
done

# Print menu "This Label" under LASER PRINTER LABEL STOCK: the seventh
# entry; "Print All 5 Lines"; any key at the prompt.
keys Down Enter
wait_for 'Envelope' "the print menu"
keys Down Down Down Down Down Down Enter
wait_for 'Limit Print' "the Limit Print question"
keys Enter
wait_for 'Load Forms & Ready Printer' "the ready-printer prompt"
keys Space
wait_for 'Main Menu' "the main menu after the label sheet"
wait_file "$work/out/job-1.pdf"
[ "$(pages "$work/out/job-1.pdf")" = 1 ] || fail "the label sheet is not one page"
cmp -s "$work/out/job.pdf" "$work/out/job-1.pdf" && fail "the label sheet replaced the envelope"
# Laser stock: left margin column 2 (12 points into the logical page at 18),
# 125 decipoints below the top margin, label columns at 2100 and 4100
# decipoints, six lines (72 points) a label row, ten rows.
for r in 0 9; do
  for x in 30 228 428; do
    top=$(awk "BEGIN { print 36 + 12.5 + 72 * $r - 9.28 }")
    expect_word "$work/out/job-1.pdf" Ada "$x" "$top" "label row $((r + 1))"
    expect_word "$work/out/job-1.pdf" 020 "$x" "$(awk "BEGIN { print $top + 48 }")" "label row $((r + 1)) line 5"
  done
done

keys F10
wait_for 'EXIT=0' "tessel's end"
echo "ok: tessel printed an envelope and a label sheet through tesprint"
