#!/usr/bin/env bash
# The real tesport import and tesconv against a tessel started while they
# run (tmux at 80 x 25): each program is held up inside its work by a
# delayed fsync (strace's fault injection), after it has read the card
# file and before it renames the new one into place. The tessel started
# then says "File In Use" and ends without loading; once the program is
# done, every card it wrote is in the file, and a tessel that loads and
# saves it keeps them all.
set -u

name=tool_race
session=keeper
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
on_fail() { echo "--- files ---"; ls -la "$work/cards" 2>/dev/null; cat "$work"/*.out 2>/dev/null; }
command -v strace >/dev/null || fail "strace is not installed"

start_tessel() {
  session=$1
  tm new-session -d -s "$session" -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 \
    "sh -c 'TERM=tmux-256color $tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
}
# held PROGRAM OUT ARGS…: runs the program in the cards folder with its
# first fsync held up for 4 s, in the background; its exit status goes to
# $work/OUT.rc, its output to $work/OUT.out.
held() {
  local out=$1
  shift
  ( cd "$work/cards" && strace -f -qq -o /dev/null -e inject=fsync:delay_enter=4000000:when=1 "$@" \
      > "$work/$out.out" 2>&1 < "${stdin:-/dev/null}"; echo $? > "$work/$out.rc" ) &
}
wait_file() {  # wait_file PATH WHAT: about 5 s at most
  for _ in $(seq 1 100); do [ -e "$1" ] && return 0; sleep 0.05; done
  fail "timed out waiting for $2"
}
cards() { echo $(( $(wc -c < "$work/cards/ADDRESS.TSL") / 256 )); }

mkdir "$work/cards"
printf '%-35s%-35s%-35s%-35s%-35s%-80s\011' "Card one" "" "" "" "" "" > "$work/cards/ADDRESS.TSL"
for i in $(seq 1 50); do
  printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Contact %d\r\nNOTE:Note of contact %d\r\nEND:VCARD\r\n' "$i" "$i"
done > "$work/c.vcf"

# --- tesport import ---------------------------------------------------------
held tesport "$build/tesport" import ../c.vcf address
wait_file "$work/cards/ADDRESS.tsn.\$\$\$" "tesport's first temp file"
[ -e "$work/tesport.rc" ] && fail "tesport ended before the tessel started"
start_tessel during_import
wait_for 'File In Use' "the tessel started during the import"
keys Enter
wait_for '^EXIT=1$' "that tessel's end"
wait_file "$work/tesport.rc" "the end of the import"
[ "$(cat "$work/tesport.rc")" = 0 ] || fail "tesport failed: $(cat "$work/tesport.out")"
grep -q '^50 cards added to ADDRESS.TSL' "$work/tesport.out" || fail "tesport's summary"
[ "$(cards)" = 51 ] || fail "the card file holds $(cards) cards, not 51"
[ -e "$work/cards/ADDRESS.\$\$K" ] && fail "tesport left its lock file"

start_tessel after_import
wait_for 'Main Menu' "a tessel after the import"
keys F7
wait_for 'F7/File Quick Saved' "the quick save"
keys F10
wait_for '^EXIT=0$' "the tessel's end after its save"
[ "$(cards)" = 51 ] || fail "after the tessel's save the card file holds $(cards) cards, not 51"

# --- tesconv ------------------------------------------------------------------
printf 'x\000y' | dd of="$work/cards/ADDRESS.TSL" bs=1 seek=100 conv=notrunc status=none
converted=$(tr '\000' ' ' < "$work/cards/ADDRESS.TSL" | cksum)
printf 'ADDRESS.TSL\n' > "$work/answer"
stdin=$work/answer held tesconv "$build/tesconv"
wait_file "$work/cards/Temp.@@@" "tesconv's work file"
[ -e "$work/tesconv.rc" ] && fail "tesconv ended before the tessel started"
start_tessel during_conversion
wait_for 'File In Use' "the tessel started during the conversion"
keys Enter
wait_for '^EXIT=1$' "that tessel's end"
wait_file "$work/tesconv.rc" "the end of the conversion"
[ "$(cat "$work/tesconv.rc")" = 0 ] || fail "tesconv failed: $(cat "$work/tesconv.out")"
[ "$(cksum < "$work/cards/ADDRESS.TSL")" = "$converted" ] || fail "the card file is not the converted one"
[ -e "$work/cards/ADDRESS.\$\$K" ] && fail "tesconv left its lock file"
echo "tool lock race: tessels started during an import and a conversion found the file in use; no card lost"
