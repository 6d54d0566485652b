#!/usr/bin/env bash
# scripts/screenshots, as `make screenshots` runs it, into a scratch
# directory: every scene is played under tmux, where the capture must show
# what the pictures are of (the box-drawing characters of the card stack,
# its colours, the note's text, the calendar's today blinking and nothing
# else there, the help's and the print menu's first lines), and the listing
# comes out of tesprint as a page picture. Under Xvfb the same scenes in
# xterm must match the captures cell by cell (scripts/compare-screen); only
# that comparison is skipped, with a notice, when no X server can start.
set -u
name=screenshots
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
root=$(cd "$(dirname "$0")/../.." && pwd)
shots=$work/shots
scenes=(card-stack record-editor note calendar help print-menu)

bash "$root/scripts/screenshots" "$build" "$shots" >"$work/out.txt" 2>&1
status=$?
on_fail() { echo "--- scripts/screenshots said ---"; cat "$work/out.txt"; }
[ $status -eq 0 ] || fail "scripts/screenshots ended with status $status"

# The captures: what tmux showed of each scene.
plain() { sed 's/\x1b\[[0-9;]*m//g' "$shots/$1.tmux.txt"; }
for scene in "${scenes[@]}"; do
  [ "$(plain "$scene" | wc -l)" -eq 25 ] || fail "the $scene capture is not 25 rows"
done
plain card-stack | grep -q 'Main Menu' || fail "the card stack does not show the main menu"
for glyph in ┌ ─ ┐ │ ╘ ═ ╝ ║ ╖ █ ▄ ▀; do
  plain card-stack | grep -qF "$glyph" || fail "the card stack shows no $glyph"
done
grep -q $'\e\\[44m' "$shots/card-stack.tmux.txt" && grep -q $'\e\\[47m' "$shots/card-stack.tmux.txt" &&
  grep -q $'\e\\[46m' "$shots/card-stack.tmux.txt" || fail "the card stack lacks its blue, grey or cyan"
plain record-editor | grep -q 'Birthday: Apr 12' || fail "the record editor shows no memo window"
plain note | grep -q 'Order: 2 x bark mix, 1 x sphagnum' || fail "the note does not show its text"
plain help | grep -q 'TESSEL HELP' || fail "the help viewer is not shown"
plain print-menu | grep -q 'LASER PRINTERS' || fail "the print menu is not shown"
# The calendar at 2027-01-04: January 2027 with the 4th, and only it,
# blinking.
plain calendar | grep -q 'January    2027' || fail "the calendar does not show January 2027"
# The characters shown blinking, a line for each run of them.
blinking=$(perl -CS -ne '
  BEGIN { $blink = 0 }
  for my $part (split /(\e\[[0-9;]*m)/) {
    if ($part =~ /^\e\[([0-9;]*)m$/) {
      for my $p (split /;/, ($1 eq "" ? "0" : $1)) { $blink = 1 if $p == 5; $blink = 0 if $p == 0 || $p == 25 }
      next;
    }
    print "$part\n" if $blink && $part ne "";
  }' <"$shots/calendar.tmux.txt")
[ "$(printf '%s\n' "$blinking" | grep -c .)" -eq 1 ] || fail "the calendar blinks [$blinking], not one cell"
[ "$(printf '%s' "$blinking" | tr -d ' ')" = 4 ] || fail "the calendar blinks [$blinking], not today (4)"

# tesprint's page.
size=$(identify -format '%w %h' "$shots/tesprint-listing.png" 2>/dev/null) || fail "no picture of tesprint's listing"
[ "$size" = "510 660" ] || fail "the listing page is $size pixels, not a letter page at 60 dpi"

# xterm against tmux.
if grep -q 'no X server' "$work/out.txt"; then
  echo "SKIP: no X server could start; the xterm pictures were not compared with tmux" >&2
else
  for scene in "${scenes[@]}"; do
    [ -s "$shots/$scene.png" ] || fail "no picture of $scene"
    grep -q "compare-screen: $shots/$scene.png: [0-9]* cells as tmux shows them" "$work/out.txt" ||
      fail "xterm's $scene was not compared with tmux"
  done
  grep -q "calendar.png: .*, 1 blinking" "$work/out.txt" || fail "xterm's calendar does not blink today"
fi
echo "ok: screenshots of ${#scenes[@]} scenes and tesprint's listing"
