#!/usr/bin/env bash
# Crash trials: the real tessel on a file of 1201 cards is killed with
# SIGKILL at a random moment while it saves (F7) and while it deletes a card
# whose note is taken out of the note file (F9). After every kill the card
# file holds the whole old or the whole new cards, the next start works, and
# after it every note is on the card it belongs to. TRIALS (default 50 a kind in the
# suite) and SEED choose how many and which moments.
set -u

name=crash_trial
session=keeper
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
trials=${TRIALS:-50}
RANDOM=${SEED:-20261223}
on_fail() { echo "--- files of trial $trial ---"; ls -l "$work/cards" 2>/dev/null; }
trial=0

# Cards: line 1 "Card L" where L is the card's letter; cards 1-5 carry notes
# 1-5, each note's lines all of its card's letter.
letters=ABCDEFGHIJKLMNOPQRSTUVWXYZ
mkdir "$work/cards" "$work/seed"
LC_ALL=C awk -v letters=$letters 'BEGIN {
  for (i = 1; i <= 1201; i++) {
    l = substr(letters, (i - 1) % 26 + 1, 1)
    printf "%-35s%-35s%-35s%-35s%-35s%-80s", "Card " l " " i, "", "", "", "", ""
    printf "%c", (i <= 5) ? 9 + i : 9
  }
}' > "$work/seed/ADDRESS.TSL"
for i in 1 2 3 4 5; do
  l=${letters:$((i - 1)):1}
  for _ in $(seq 1 21); do printf "%75s\r\n" "" | tr ' ' "$l"; done
done > "$work/seed/ADDRESS.TSN"
[ "$(wc -c < "$work/seed/ADDRESS.TSL")" -eq 307456 ] || fail "the seed card file"

# The card file after F7 of an "X" typed over card 1's first character.
{ printf 'X'; tail -c +2 "$work/seed/ADDRESS.TSL"; } > "$work/f7_new"
old=$(cksum < "$work/seed/ADDRESS.TSL")
new=$(cksum < "$work/f7_new")

start() {  # start SESSION: tessel in the cards directory, its pid in $pid
  session=$1
  tm new-session -d -s "$session" -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color \
    "exec $tessel" || fail "tmux could not start"
  pid=$(tm display -p -t "$session" '#{pane_pid}')
  wait_for 'Main Menu' "the main menu of trial $trial"
}

kill_soon() {  # waits 0-24 ms, then SIGKILL
  local ms=$(( RANDOM % 25 ))
  sleep "0.0$(printf '%02d' $ms)"
  kill -KILL "$pid" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
  tm kill-session -t "$session" 2>/dev/null
}

# Every card with a note points at a slot that holds its own letter.
check_notes() {
  LC_ALL=C python3 - "$work/cards" <<'PY' || fail "trial $trial: a note is on the wrong card"
import os, sys
d = sys.argv[1]
names = {n.upper(): n for n in os.listdir(d)}
cards = open(os.path.join(d, names['ADDRESS.TSL']), 'rb').read()
notes = open(os.path.join(d, names['ADDRESS.TSN']), 'rb').read() if 'ADDRESS.TSN' in names else b''
assert len(cards) % 256 == 0, 'card file not whole cards'
assert len(notes) % 1617 == 0, 'note file not whole slots'
for i in range(len(cards) // 256):
    card = cards[i * 256:(i + 1) * 256]
    n = card[255]
    if n > 9:
        slot = notes[(n - 10) * 1617:(n - 9) * 1617]
        assert slot[:1] == card[5:6], f'card {i + 1} ({card[:12]!r}) points at slot {n - 9}'
PY
}

next_start_works() {
  start "after$trial"
  row 8 | grep -q 'Card' || row 8 | grep -q 'X' || fail "trial $trial: the next start shows no card"
  keys F10
  sleep 0.1
  tm kill-session -t "$session" 2>/dev/null
}

fresh() { rm -f "$work/cards"/*; cp "$work/seed"/* "$work/cards"/; }

for trial in $(seq 1 "$trials"); do
  fresh
  start "save$trial"
  keys Escape
  wait_for 'MENU' "the editor of trial $trial"
  keys X Escape
  wait_for 'Main Menu' "the menu after editing in trial $trial"
  keys F7
  kill_soon
  now=$(cksum < "$work/cards/ADDRESS.TSL")
  [ "$now" = "$old" ] || [ "$now" = "$new" ] || fail "trial $trial: the card file is neither the old nor the new one"
  next_start_works
  check_notes
done

for trial in $(seq 1 "$trials"); do
  fresh
  start "delete$trial"
  keys F9
  kill_soon
  # A deletion killed half-way is finished (or undone) by the next load.
  next_start_works
  check_notes
done
echo "crash trials: $trials saves and $trials deletions killed, nothing lost"
