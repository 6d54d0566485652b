#!/usr/bin/env bash
# Two tessels on one card file (tmux at 80 x 25): the first holds the file;
# the second says "File In Use" and, after a key, ends without loading or
# saving it; once the first has left, the file opens as usual.
set -u

name=tessel_in_use
session=keeper
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
on_fail() { echo "--- files ---"; ls -la "$work/cards" 2>/dev/null; }

start_tessel() {
  session=$1
  tm new-session -d -s "$session" -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 \
    "sh -c 'TERM=tmux-256color $tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
}

mkdir "$work/cards"
printf '%-35s%-35s%-35s%-35s%-35s%-80s\011' "Card one" "" "" "" "" "" > "$work/cards/ADDRESS.TSL"
before=$(cksum < "$work/cards/ADDRESS.TSL")

start_tessel first
wait_for 'Main Menu' "the first tessel's menu"
[ -e "$work/cards/ADDRESS.\$\$K" ] || fail "the first tessel holds no lock file"

start_tessel second
wait_for 'File In Use' "the second tessel's message"
keys Enter
wait_for '^EXIT=1$' "the second tessel's end"
tm capture-pane -p -t second | grep -q 'ADDRESS.TSL is open in another tessel; nothing was opened.' ||
  fail "the second tessel's farewell line"
[ "$(cksum < "$work/cards/ADDRESS.TSL")" = "$before" ] || fail "the card file changed"

session=first
keys F10
wait_for '^EXIT=0$' "the first tessel's end"
[ -e "$work/cards/ADDRESS.\$\$K" ] && fail "the lock file stayed after the first tessel left"

start_tessel third
wait_for 'Main Menu' "a tessel after the first has left"
row 8 | grep -q 'Card one' || fail "the card file opens again"
keys F10
wait_for '^EXIT=0$' "the third tessel's end"
echo "file in use: the second tessel refused, the file untouched, free again after the first left"
