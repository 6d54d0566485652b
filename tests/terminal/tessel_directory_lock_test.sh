#!/usr/bin/env bash
# "Change Drive \ Directory" lets go of the old card file's lock and takes
# the new one's (tmux at 80 x 25), in both directions: a tessel that tries
# to reach a directory whose ADDRESS.TSL another tessel holds gets "File In
# Use" and stays with its file, in its directory; a tessel that moves on
# leaves its old file free and holds the new one. A third tessel started in
# each directory shows which file is locked.
set -u

name=tessel_directory_lock
session=keeper
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
on_fail() { echo "--- files ---"; ls -la "$work/A" "$work/B" 2>/dev/null; }

card() { printf '%-35s%-35s%-35s%-35s%-35s%-80s\011' "$1" "" "" "" "" ""; }
mkdir "$work/A" "$work/B"
card "Alice in A" > "$work/A/ADDRESS.TSL"
card "Bob in B" > "$work/B/ADDRESS.TSL"

start_tessel() {  # SESSION DIRECTORY
  session=$1
  tm new-session -d -s "$session" -x 80 -y 25 -c "$2" -e LANG=C.UTF-8 -e ESCDELAY=30 \
    "sh -c 'TERM=tmux-256color $tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
}
# A third tessel in DIRECTORY: "File In Use" (and its end) when the file
# there is held, else the main menu (and F10).
expect_locked() {  # DIRECTORY WHAT
  local keep=$session
  start_tessel probe "$1"
  wait_for 'File In Use' "$2: a third tessel in $1 finds the file in use"
  keys Enter
  wait_for '^EXIT=1$' "the third tessel's end"
  tm kill-session -t probe
  session=$keep
}
expect_free() {  # DIRECTORY WHAT
  local keep=$session
  start_tessel probe "$1"
  wait_for 'Main Menu' "$2: a third tessel in $1 opens the file"
  keys F10
  wait_for '^EXIT=0$' "the third tessel's end"
  tm kill-session -t probe
  session=$keep
}
# File menu item 5, the field emptied, DIRECTORY typed, the open file saved
# at the quit menu.
change_to() {  # DIRECTORY
  keys Enter
  wait_for 'Change Drive' "the file menu"
  keys Down Down Down Down Enter
  wait_for 'Please Enter Drive\\Directory to Use' "the directory dialog"
  for _ in $(seq 1 60); do keys DC; done
  keys -l "$1"
  keys Enter
  wait_for 'Select' "the quit menu"
  keys Enter
}

start_tessel first "$work/A"
wait_for 'Main Menu' "the first tessel in A"
start_tessel second "$work/B"
wait_for 'Main Menu' "the second tessel in B"

# Into a held directory: refused, and the second stays in B with Bob.
change_to "$work/A"
wait_for 'File In Use' "the refusal of A's file"
wait_for 'Bob in B' "the second tessel's card"
tm capture-pane -p -t second | grep -q 'Alice in A' && fail "the second tessel loaded A's cards"
wait_for 'Main Menu' "the second tessel's main menu"
expect_locked "$work/A" "after the refusal"
expect_locked "$work/B" "after the refusal"
[ "$(cd "$work/A" && ls | grep '\$\$[LK]' | sort | tr '\n' ' ')" = 'ADDRESS.$$K ADDRESS.$$L ' ] ||
  fail "the first tessel's lock and backup in A"

# Out of a directory: the second leaves B for good, the first moves there.
session=second
keys F10
wait_for '^EXIT=0$' "the second tessel's end"
session=first
change_to "$work/B"
wait_for 'Bob in B' "the first tessel's card from B"
wait_for 'Main Menu' "the first tessel's main menu in B"
expect_free "$work/A" "after the move"
expect_locked "$work/B" "after the move"
[ -n "$(cd "$work/A" && ls | grep '\$' || true)" ] && fail "A keeps a lock or backup: $(ls "$work/A")"

session=first
keys F10
wait_for '^EXIT=0$' "the first tessel's end"
[ -n "$(cd "$work/B" && ls | grep '\$' || true)" ] && fail "B keeps a lock or backup: $(ls "$work/B")"
[ "$(head -c 10 "$work/A/ADDRESS.TSL")" = "Alice in A" ] || fail "A's cards as they were"
[ "$(head -c 8 "$work/B/ADDRESS.TSL")" = "Bob in B" ] || fail "B's cards as they were"

echo "PASS: the directory change refuses a held file and moves the lock with the file, both ways"
