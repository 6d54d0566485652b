#!/usr/bin/env bash
# Crash trials: the real tessel on a file of 1201 cards is killed with
# SIGKILL at a random moment while it saves (F7), while it deletes a card
# whose note is taken out of the note file (F9), while it saves under a new
# name from the quit menu (after an edit, or after such a deletion) and
# while it closes a note window with F5 (which rewrites the note file).
# After every kill each card file holds the whole old or the whole new
# cards, the note file the whole old or the whole new notes, the next start
# works, and after it every note is on the card it belongs to; no card and
# no note of the old file is lost by a save under a new name. TRIALS (a
# kind; by default 30 saves, 30 deletions, 20 saves under a new name and 20
# note windows in the suite) and SEED choose how many and which moments.
set -u

name=crash_trial
session=keeper
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
saves=${TRIALS:-30}
deletions=${TRIALS:-30}
renames=${TRIALS:-20}
closings=${TRIALS:-20}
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

start() {  # start SESSION [NAME]: tessel in the cards directory, its pid in $pid
  session=$1
  tm new-session -d -s "$session" -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color \
    "exec $tessel ${2:-}" || fail "tmux could not start"
  pid=$(tm display -p -t "$session" '#{pane_pid}')
  wait_for 'Main Menu' "the main menu of trial $trial"
}

# A pipe nobody writes to: reading it with a timeout waits without
# starting a process, to the tenth of a millisecond.
exec {never}<> <(:)
kill_soon() {  # kill_soon [MS]: waits 0 to MS (25) ms, then SIGKILL
  local tenths=$(( RANDOM % (${1:-25} * 10) ))
  [ "$tenths" = 0 ] || read -r -t "$((tenths / 10000)).$(printf '%04d' $((tenths % 10000)))" -u "$never"
  kill -KILL "$pid" 2>/dev/null
  killed
}
killed() {  # waits until tessel is gone and ends its session
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
  tm kill-session -t "$session" 2>/dev/null
}
# kill_while MS KEY…: SIGKILL 0 to MS ms after starting to type the keys,
# so that the kill may come before they arrive, while they are acted on, or
# after: the typing itself takes a few milliseconds, longer than a small
# write does.
kill_while() {
  local tenths=$(( RANDOM % ($1 * 10) ))
  shift
  ( [ "$tenths" = 0 ] || read -r -t "$((tenths / 10000)).$(printf '%04d' $((tenths % 10000)))" -u "$never"
    kill -KILL "$pid" 2>/dev/null ) &
  local killer=$!
  keys "$@"
  wait "$killer"
  killed
}

# The checks, on the files of the cards directory; a file is named by its
# base name and extension without regard to case, an empty card file counts
# as none, and a reference "-" stands for no file.
#   notes BASE…      every card of each card file points at a note slot that
#                    holds its own letter (whole cards, whole slots)
#   whole FILE REF…  FILE holds exactly the bytes of one of the references
#   pair BASE CARDS NOTES [CARDS NOTES]…
#                    the card file and the note file of BASE are together
#                    one of the pairs of references
cat > "$work/check.py" <<'PY'
import os, sys
d = os.path.join(sys.argv[1], 'cards')
names = {n.upper(): n for n in os.listdir(d)}
def content(name):
    if name.upper() not in names: return None
    data = open(os.path.join(d, names[name.upper()]), 'rb').read()
    return None if name.upper().endswith('.TSL') and not data else data
def ref(path):
    return None if path == '-' else open(path, 'rb').read()
def notes(base):
    cards = content(base + '.TSL') or b''
    slots = content(base + '.TSN') or b''
    assert len(cards) % 256 == 0, f'{base}.TSL is not whole cards'
    assert len(slots) % 1617 == 0, f'{base}.TSN is not whole slots'
    for i in range(len(cards) // 256):
        card = cards[i * 256:(i + 1) * 256]
        n = card[255]
        if n > 9:
            slot = slots[(n - 10) * 1617:(n - 9) * 1617]
            assert slot[:1] == card[5:6], f'{base}: card {i + 1} ({card[:12]!r}) points at slot {n - 9}'
what, args = sys.argv[2], sys.argv[3:]
if what == 'notes':
    for base in args: notes(base)
elif what == 'whole':
    assert content(args[0]) in [ref(r) for r in args[1:]], f'{args[0]} is none of the whole files it may be'
elif what == 'pair':
    now = (content(args[0] + '.TSL'), content(args[0] + '.TSN'))
    pairs = [(ref(args[i]), ref(args[i + 1])) for i in range(1, len(args), 2)]
    assert now in pairs, f'{args[0]}.TSL and {args[0]}.TSN are not a pair they may be'
PY
check() { LC_ALL=C python3 "$work/check.py" "$work" "$@" || fail "trial $trial: check $*"; }
check_notes() { check notes ADDRESS; }

next_start_works() {  # next_start_works [NAME]: starts, shows a card (or none), leaves with F10
  start "after$trial" "${1:-}"
  [ -n "${1:-}" ] || row 8 | grep -q 'Card' || row 8 | grep -q 'X' || fail "trial $trial: the next start shows no card"
  keys F10
  sleep 0.1
  tm kill-session -t "$session" 2>/dev/null
}

fresh() { rm -f "$work/cards"/*; cp "$work/seed"/* "$work/cards"/; }

for trial in $(seq 1 "$saves"); do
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

for trial in $(seq 1 "$deletions"); do
  fresh
  start "delete$trial"
  keys F9
  kill_soon
  # A deletion killed half-way is finished (or undone) by the next load.
  next_start_works
  check_notes
done

# Saving under a new name, from the main menu's quit menu: the edited cards
# and their notes go to MOVED.TSL and MOVED.TSN, and ADDRESS.TSL and
# ADDRESS.TSN go back to the cards and notes as loaded. Odd trials first
# type an "X" over card 1's first character (the note file is as loaded),
# even ones delete card 1 with F9 (its note leaves the note file at once,
# and the card file on disk follows). A kill may leave the old file as it
# was loaded or, for a deletion, as the deletion left it; the new name
# with no cards, with its notes only, or with the cards and notes saved.
edit_story() {  # edit_story KIND: the keys up to the name prompt
  if [ "$1" = edit ]; then
    keys Escape
    wait_for 'MENU' "the editor of trial $trial"
    keys X Escape
  else
    keys F9
    wait_for 'F9/Record Deleted' "the deletion of trial $trial"
  fi
  wait_for 'Main Menu' "the main menu of trial $trial"
  keys Up Enter
  wait_for 'Select' "the quit menu of trial $trial"
  keys Down Down Enter
  wait_for 'Name to save current file as' "the name prompt of trial $trial"
  keys -l moved
}
# The files each story leaves, from a run that is not killed.
for kind in edit delete; do
  trial="$kind (not killed)"
  fresh
  start "reference$kind"
  edit_story $kind
  cp "$work/cards/ADDRESS.TSL" "$work/${kind}_cards"
  cp "$work/cards/ADDRESS.TSN" "$work/${kind}_notes"
  keys Enter
  for _ in $(seq 1 200); do tm has-session -t "$session" 2>/dev/null || break; sleep 0.05; done
  tm has-session -t "$session" 2>/dev/null && fail "the save under a new name did not end"
  check pair ADDRESS "$work/seed/ADDRESS.TSL" "$work/seed/ADDRESS.TSN"
  check whole MOVED.TSN "$work/${kind}_notes"
  check notes MOVED
  cp "$work/cards/MOVED.TSL" "$work/${kind}_moved"
done
[ "$(wc -c < "$work/edit_moved")" -eq 307456 ] && [ "$(head -c 6 "$work/edit_moved")" = "Xard A" ] ||
  fail "the edited card under the new name"
[ "$(wc -c < "$work/delete_moved")" -eq 307200 ] && [ "$(wc -c < "$work/delete_notes")" -eq 6468 ] ||
  fail "the cards and notes after a deletion under the new name"

saved_as=0 notes_only=0  # how far the kills let the saves go
for trial in $(seq 1 "$renames"); do
  kind=$([ $((trial % 2)) = 1 ] && echo edit || echo delete)
  fresh
  start "rename$trial"
  edit_story $kind
  kill_while 30 Enter
  check whole ADDRESS.TSL "$work/seed/ADDRESS.TSL" "$work/${kind}_cards"
  check whole ADDRESS.TSN "$work/seed/ADDRESS.TSN" "$work/${kind}_notes"
  check whole MOVED.TSL - "$work/${kind}_moved"
  check whole MOVED.TSN - "$work/${kind}_notes"
  if [ -s "$work/cards/MOVED.TSL" ]; then saved_as=$((saved_as + 1))
  elif [ -e "$work/cards/MOVED.TSN" ]; then notes_only=$((notes_only + 1)); fi
  next_start_works
  next_start_works moved
  check notes ADDRESS MOVED
  check pair ADDRESS "$work/seed/ADDRESS.TSL" "$work/seed/ADDRESS.TSN" "$work/${kind}_cards" "$work/${kind}_notes"
  check pair MOVED - - - "$work/${kind}_notes" "$work/${kind}_moved" "$work/${kind}_notes"
done

# Closing a note window with F5 writes the note back at once: "A12" typed
# over the start of card 1's note (its first character stays the card's).
written=0
for trial in $(seq 0 "$closings"); do
  fresh
  start "note$trial"
  keys Escape
  wait_for 'MENU' "the editor of trial $trial"
  keys F5
  wait_for 'Note_# 1 of 5' "the note window of trial $trial"
  keys -l A12
  wait_cells 3 3 A12 "the typing in the note of trial $trial"
  if [ "$trial" = 0 ]; then
    keys F5  # not killed: the note file it leaves
    wait_for 'F5\]∙NOTE' "the record editor after the note window"
    cp "$work/cards/ADDRESS.TSN" "$work/closed_notes"
    cmp -s "$work/closed_notes" "$work/seed/ADDRESS.TSN" && fail "closing the note window changed no note"
    [ "$(head -c 5 "$work/closed_notes")" = A12AA ] || fail "the note as typed"
    tm kill-session -t "$session"
    continue
  fi
  kill_while 15 F5
  check whole ADDRESS.TSN "$work/seed/ADDRESS.TSN" "$work/closed_notes"
  cmp -s "$work/cards/ADDRESS.TSN" "$work/closed_notes" && written=$((written + 1))
  check whole ADDRESS.TSL "$work/seed/ADDRESS.TSL"
  next_start_works
  check_notes
done
echo "crash trials: $saves saves, $deletions deletions, $renames saves under a new name ($notes_only killed with" \
  "the notes copied, $saved_as after the new card file) and $closings note windows ($written after the note was" \
  "written) killed, nothing lost"
