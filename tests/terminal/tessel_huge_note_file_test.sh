#!/usr/bin/env bash
# A note file of many gigabytes (sparse: one note, then a hole) under an
# address-space limit far below its size: the load's backup and the note
# window's slot write copy the file's data, never its size, into memory or
# onto the disk; the window opens with a sensible count, the typed note
# lands in its slot, the rest of the file stays as it was, and the program
# goes on.
set -u

name=tessel_huge_note
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
on_fail() { echo "--- files ---"; ls -ls "$work" 2>/dev/null; }

gigabytes=${TESSEL_HUGE_NOTE_GB:-6}
limit=$((256 * 1024 * 1024))

# One 256-byte card: line 1 as given, the other lines blank, note byte $2.
card() {
  printf '%-35s%-35s%-35s%-35s%-35s%-20s%-20s%-20s%-20s' "$1" "" "" "" "" "" "" "" ""
  printf "\\$(printf '%03o' "$2")"
}
# Slot 1: line 1 as given, the other 20 lines blank.
slot() { printf '%-75s\r\n' "$1"; for _ in $(seq 2 21); do printf '%75s\r\n' ''; done; }

export LC_ALL=C.UTF-8
{ card "Ada Lovelace" 10; card "Charles Babbage" 9; } > "$work/ADDRESS.TSL"
slot "first note" > "$work/ADDRESS.tsn"
truncate -s "${gigabytes}G" "$work/ADDRESS.tsn"
size=$(stat -c %s "$work/ADDRESS.tsn")
tail_sum=$(tail -c 1000000 "$work/ADDRESS.tsn" | cksum)

tm new-session -d -s tessel -x 80 -y 25 -c "$work" -e LANG=C.UTF-8 -e TERM=tmux-256color -e ESCDELAY=30 \
  "sh -c 'prlimit --as=$limit $tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
wait_for 'Main Menu' "the main menu"
pid=$(pgrep -P "$(tm list-panes -t tessel -F '#{pane_pid}')" -x prlimit || true)
[ -n "$pid" ] || pid=$(pgrep -P "$(tm list-panes -t tessel -F '#{pane_pid}')" -x tessel)
[ -n "$pid" ] || fail "no tessel process"

# The backup is made after the first frame; it keeps the holes.
for _ in $(seq 1 100); do [ -f "$work/ADDRESS.\$\$N" ] && break; sleep 0.05; done
[ "$(stat -c %s "$work/ADDRESS.\$\$N")" = "$size" ] || fail "the note backup has the note file's size"
[ "$(du -k "$work/ADDRESS.\$\$N" | cut -f1)" -lt 10240 ] || fail "the note backup kept the holes"

keys Escape
wait_for 'F5\]∙NOTE' "the record editor"
keys F5
wait_cells 25 2 "Note_# 1 of 246 " "the note count a card file can reach"
wait_cells 3 3 "first note" "the first note read"
keys -l "typed in a huge file"
wait_cells 3 3 "typed in a huge file" "the typed text"
keys Escape
wait_for 'Note Menu' "the Note Menu"
keys Enter
wait_cells 25 2 "                         " "the note window closed after the write"
wait_cells 15 79 "Ñ" "the note mark"
row 23 | grep -q 'Notes:' && fail "the slot write failed: $(row 23)"

hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
[ -n "$hwm" ] && [ "$hwm" -lt 65536 ] || fail "peak memory of ${hwm:-?} kB"

[ "$(stat -c %s "$work/ADDRESS.tsn")" = "$size" ] || fail "the note file kept its size"
[ "$(head -c 77 "$work/ADDRESS.tsn")" = "$(printf '%-75s\r\n' 'typed in a huge file')" ] ||
  fail "slot 1 holds the typed note: [$(head -c 75 "$work/ADDRESS.tsn")]"
[ "$(head -c 1617 "$work/ADDRESS.tsn" | tail -c 1540)" = "$(slot x | tail -c 1540)" ] || fail "the rest of slot 1"
[ "$(tail -c 1000000 "$work/ADDRESS.tsn" | cksum)" = "$tail_sum" ] || fail "the end of the file as it was"
[ "$(du -k "$work/ADDRESS.tsn" | cut -f1)" -lt 10240 ] || fail "the rewritten note file kept the holes"

keys Escape
wait_for 'Main Menu' "the main menu"
keys Up Enter
wait_for 'Select' "the quit menu"
keys Enter
wait_for '^EXIT=0$' "the end after saving"
ls "$work" | grep -q '\$' && fail "temp files or backups left behind: $(ls "$work")"

echo "PASS: a ${gigabytes} GB sparse note file under a $((limit >> 20)) MB address-space limit: backup, note window and slot write bounded (peak $hwm kB)"
