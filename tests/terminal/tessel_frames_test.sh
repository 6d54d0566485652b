#!/usr/bin/env bash
# The same keys to two tessels side by side (tmux at 80 x 25): one on a
# terminal that erases in colour (TERM=tmux-256color), whose frames send
# blank runs as erases, and one whose TERM promises no such thing (GNU
# screen's), where every cell is written. After each step both panes show the same screen,
# cell for cell, colours included; and the first one sent fewer bytes.
# Usage: tessel_frames_test.sh BUILD_DIR
set -u

name=tessel_frames
session=erasing
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"

root=$(cd "$(dirname "$0")/../.." && pwd)
for term in tmux-256color screen; do
  mkdir "$work/$term"
  cp "$root/data/ADDRESS.TSL" "$work/$term/"
done
# Each tessel starts once its pane's output is being recorded.
tm new-session -d -s erasing -x 80 -y 25 -c "$work/tmux-256color" -e LANG=C.UTF-8 -e TERM=tmux-256color \
  -e ESCDELAY=30 "tmux -L $socket wait-for go-erasing; $tessel; echo EXIT=\$?; sleep 60" || fail "tmux could not start"
# GNU screen's own TERM, outside tmux: no erasing in colour. (tmux sets
# TERM and TMUX in its panes itself.)
tm new-session -d -s writing -x 80 -y 25 -c "$work/screen" -e LANG=C.UTF-8 -e ESCDELAY=30 \
  "tmux -L $socket wait-for go-writing; env -u TMUX TERM=screen $tessel; echo EXIT=\$?; sleep 60" || fail "tmux could not start"
tm pipe-pane -t erasing "cat > $work/erasing.out"
tm pipe-pane -t writing "cat > $work/writing.out"
tm wait-for -S go-erasing
tm wait-for -S go-writing

# Waits until both panes show the same (about 5 s at most).
same_screens() {
  local what=$1
  for _ in $(seq 1 100); do
    [ "$(visible erasing)" = "$(visible writing)" ] && return 0
    sleep 0.05
  done
  diff <(visible erasing) <(visible writing) | head -6 | cat -v >&2
  fail "$what: the panes differ"
}
both() { tm send-keys -t erasing "$@"; tm send-keys -t writing "$@"; }
# Waits until both panes show TEXT at ROW, COLUMN.
both_show() {
  session=erasing wait_cells "$1" "$2" "$3" "$4 (erasing)"
  session=writing wait_cells "$1" "$2" "$3" "$4 (writing every cell)"
}

session=erasing wait_for 'Main Menu' "the main menu (erasing)"
session=writing wait_for 'Main Menu' "the main menu (writing every cell)"
same_screens "the start"
both Escape
both_show 15 69 "[F5]" "the record editor"
same_screens "the record editor"
both PageDown
both_show 8 67 "    2" "the next card"
same_screens "the next card"
both PageDown H e l l o
both_show 8 28 "Hello" "typing"
same_screens "typing"
both F1
both_show 2 2 "┌───┤F1 To Close├───╗" "the key-help window"
same_screens "the key-help window"
both F1
same_screens "the key-help window closed"
both Escape
both_show 15 69 "[F1]" "the main menu"
both Right
same_screens "the menu moved"
both F2
session=erasing wait_for 'PgUp\]/\[PgDn' "the calendar (erasing)"
session=writing wait_for 'PgUp\]/\[PgDn' "the calendar (writing every cell)"
same_screens "the calendar"
both Escape
# The record limit shows once the calendar is closed; only then may F10
# follow (sent at once after Esc, it would read as Alt+F10).
both_show 23 3 " Max Records≤  1201" "the record limit after the calendar"
same_screens "the calendar closed"
both F10
session=erasing wait_for '^EXIT=0$' "the end (erasing)"
session=writing wait_for '^EXIT=0$' "the end (writing every cell)"
sleep 0.2
erasing=$(wc -c < "$work/erasing.out")
writing=$(wc -c < "$work/writing.out")
[ "$erasing" -lt "$writing" ] || fail "erasing sent $erasing bytes, writing every cell $writing"
exit 0
