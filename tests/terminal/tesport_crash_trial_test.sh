#!/usr/bin/env bash
# Crash trials of the real tesport: an import of 1199 contacts (239 with a
# note) into a card file of one card with its note is killed with SIGKILL
# at a random moment. Every kill leaves the old card file and note file,
# the new ones, or the old cards with the new note file; every note is on
# its own card; and the next import (one contact with a note) succeeds and
# ends exactly as it does after no import or after the whole one, so the
# note slots that no card links were reclaimed. One kill falls between the
# two renames for certain (strace kills at the card file's rename), and a
# tessel that loads that state and saves trims the free slots. TRIALS (40
# by default) and SEED choose how many random moments and which.
set -u

name=tesport_crash
session=keeper
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
tesport=$build/tesport
trials=${TRIALS:-40}
RANDOM=${SEED:-20270104}
trial=0
on_fail() { echo "--- files of trial $trial ---"; ls -l "$work/cards" 2>/dev/null; }
[ -x "$tesport" ] || fail "no tesport at $tesport"

# Contact i is "Contact i"; every fifth has the note "Note of contact i".
# The old card "Old" (first byte "O") links slot 1, "Note of old".
mkdir "$work/cards" "$work/seed"
for i in $(seq 1 1199); do
  printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Contact %d\r\n' "$i"
  [ $((i % 5)) = 0 ] && printf 'NOTE:Note of contact %d\r\n' "$i"
  printf 'END:VCARD\r\n'
done > "$work/c.vcf"
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Next\r\nNOTE:Note of next\r\nEND:VCARD\r\n' > "$work/next.vcf"
printf '%-35s%-35s%-35s%-35s%-35s%-80s\012' "Old" "" "" "" "" "" > "$work/seed/ADDRESS.TSL"
{ printf '%-75s\r\n' "Note of old"; for _ in $(seq 2 21); do printf '%75s\r\n' ""; done; } > "$work/seed/ADDRESS.tsn"

fresh() { rm -f "$work/cards"/* "$work/cards"/.??* 2>/dev/null; cp "$work/seed"/* "$work/cards"/; }
import() {  # import SOURCE: tesport import in the cards folder, its output in $work/out
  (cd "$work/cards" && "$tesport" import "../$1" address) > "$work/out" 2>&1
}
sums() { echo "$(cksum < "$work/cards/ADDRESS.TSL") $(cksum < "$work/cards/ADDRESS.tsn")"; }

# Every card's note is its own: the slot a card links begins "Note of"
# and the card's first line, in lower case from its second letter on.
cat > "$work/notes.py" <<'PY'
import sys
cards = open(sys.argv[1] + '/ADDRESS.TSL', 'rb').read()
notes = open(sys.argv[1] + '/ADDRESS.tsn', 'rb').read()
assert len(cards) % 256 == 0, 'the card file is not whole cards'
for i in range(len(cards) // 256):
    card = cards[i * 256:(i + 1) * 256]
    if card[255] > 9:
        slot = notes[(card[255] - 10) * 1617:(card[255] - 9) * 1617]
        name = card[:35].rstrip()
        assert len(slot) == 1617, f'card {i + 1} ({name!r}) links a slot the note file lacks'
        want = b'Note of ' + name[:1].lower() + name[1:]
        assert slot[:75].rstrip() == want, f'card {i + 1} ({name!r}) shows {slot[:30]!r}'
PY
every_note_on_its_card() { LC_ALL=C python3 "$work/notes.py" "$work/cards" || fail "trial $trial: a note on another card"; }

# The states an import may leave, and what the next import makes of each.
fresh
old_cards=$(cksum < "$work/cards/ADDRESS.TSL")
old=$(sums)
import next.vcf || fail "the next import on the old files: $(cat "$work/out")"
old_then_next=$(sums)
fresh
import c.vcf || fail "the import: $(cat "$work/out")"
grep -q '^1199 cards added to ADDRESS.TSL' "$work/out" || fail "the import's summary: $(cat "$work/out")"
every_note_on_its_card
new=$(sums)
new_notes=$(cksum < "$work/cards/ADDRESS.tsn")
import next.vcf || fail "the next import on the new files: $(cat "$work/out")"
new_then_next=$(sums)
every_note_on_its_card

# after_kill: classifies what the kill left, then runs the next import.
counts_old=0 counts_new=0 counts_between=0
after_kill() {
  local now
  now=$(sums)
  if [ "$now" = "$old" ]; then
    counts_old=$((counts_old + 1)); expected=$old_then_next
  elif [ "$now" = "$new" ]; then
    counts_new=$((counts_new + 1)); expected=$new_then_next
  elif [ "$now" = "$old_cards $new_notes" ]; then
    counts_between=$((counts_between + 1)); expected=$old_then_next
  else
    fail "trial $trial: the files are none of the states an import may leave"
  fi
  every_note_on_its_card
  import next.vcf || fail "trial $trial: the next import failed: $(cat "$work/out")"
  [ "$(sums)" = "$expected" ] || fail "trial $trial: the next import did not reclaim the free slots"
  every_note_on_its_card
}

# A pipe nobody writes to: reading it with a timeout waits, to the tenth
# of a millisecond, without starting a process.
exec {never}<> <(:)
for trial in $(seq 1 "$trials"); do
  fresh
  tenths=$(( RANDOM % 150 ))  # 0 to 15 ms: the import takes about 15 here
  (cd "$work/cards" && exec "$tesport" import ../c.vcf address) > /dev/null 2>&1 &
  pid=$!
  [ "$tenths" = 0 ] || read -r -t "$((tenths / 10000)).$(printf '%04d' $((tenths % 10000)))" -u "$never"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  after_kill
done

# Killed at the card file's rename, after the note file's: the old cards
# with the new note file. A tessel that loads them and saves trims the
# slots no card links; its next note takes slot 2.
trial="between the renames"
command -v strace >/dev/null || fail "strace is not installed"
kill_at_second_rename() {  # (the shell's "Killed" notice goes nowhere)
  { (cd "$work/cards" && strace -f -qq -o /dev/null -e inject=rename:signal=SIGKILL:when=2 \
      "$tesport" import ../c.vcf address) > /dev/null 2>&1; } 2>/dev/null
}
fresh
kill_at_second_rename
[ "$(sums)" = "$old_cards $new_notes" ] || fail "the kill at the second rename left another state"
tm new-session -d -s tessel -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 \
  "sh -c 'TERM=tmux-256color $tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
session=tessel
wait_for 'Main Menu' "tessel on the old cards and the new note file"
keys F7
wait_for 'F7/File Quick Saved' "the quick save"
keys F10
wait_for '^EXIT=0$' "tessel's end"
[ "$(cmp "$work/cards/ADDRESS.tsn" "$work/seed/ADDRESS.tsn" && echo same)" = same ] ||
  fail "the save did not trim the note file to the one slot the card links"
session=keeper
fresh
kill_at_second_rename
after_kill
echo "tesport crash trials: $trials random kills and one between the renames;" \
  "old pair $counts_old, new pair $counts_new, old cards with new notes $counts_between; all completed by the next import"
