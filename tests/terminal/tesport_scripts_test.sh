#!/usr/bin/env bash
# tesport on a real terminal (tmux at 80 x 25): a user imports a Google CSV
# with names in Han, Cyrillic and Greek and a second e-mail too long for
# memo 3, asking for a report. The summary names the first contacts it
# changed, in their own script; the report lists each text as UTF-8;
# tessel shows the names read into Latin. The export gives khard's side
# the whole e-mail, and a CSV without a header row is refused.
set -u

name=tesport_scripts
session=shell
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
export LC_ALL=C.UTF-8
tesport=$build/tesport
[ -x "$tesport" ] || fail "no tesport at $tesport (build the tesport target)"
on_fail() { echo "--- files ---"; ls -l "$work/cards" 2>/dev/null; cat "$work/cards/changes.csv" 2>/dev/null; }

mkdir "$work/cards"
printf '%s\r\n' \
  'Name,E-mail 1 - Value,Phone 1 - Value' \
  '山田太郎,taro@example.jp,+81 90-1234-5678' \
  'Иванов Сергей,ivanov@example.ru ::: sergei.ivanov@long-mail.example.ru,+7 495 123-45-67' \
  'Παπαδόπουλος,nikos@example.gr,+30 21 0123 4567 ext. 12' \
  ',,' > "$work/cards/google.csv"

tm new-session -d -s shell -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color "sh" ||
  fail "tmux could not start"
keys -l "$tesport import --report changes.csv google.csv address; echo IMPORT=\$?"
keys Enter
wait_for '^IMPORT=0$' "the import's end"
pane=$(tm capture-pane -p -J -t shell)
grep -qx '3 cards added to ADDRESS.TSL; 1 text cut, 28 characters replaced; 1 contact without text skipped' \
  <<<"$pane" || fail "the summary line"
grep -qx 'Cut or transliterated: 山田太郎 (google.csv:2), Иванов Сергей (google.csv:3), Παπαδόπουλος (google.csv:4); every text is in changes.csv' \
  <<<"$pane" || fail "the line naming the changed contacts"
grep -qxF $'Иванов Сергей (google.csv:3),memo 3,sergei.ivanov@long-mail.example.ru,sergei.ivanov@long-m\r' \
  "$work/cards/changes.csv" || fail "the report lists the cut e-mail"
grep -qxF $'Παπαδόπουλος (google.csv:4),line 1,Παπαδόπουλος,Papadópoulos\r' "$work/cards/changes.csv" ||
  fail "the report lists the Greek name"

# tessel shows the names read into Latin, with the letters the code page has.
session=tessel
tm new-session -d -s tessel -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color -e ESCDELAY=30 \
  "sh -c '$tessel address; echo EXIT=\$?; sleep 60'" || fail "tmux could not start tessel"
wait_for 'Main Menu' "the main menu"
wait_cells 8 28 "shan tián tài láng" "card 1, line 1: the Han name"
keys Escape
wait_for 'F5\]∙NOTE' "the record editor"
keys NPage
wait_cells 8 28 "Ivanov Sergej" "card 2, line 1: the Cyrillic name"
wait_cells 8 67 "    2    3" "record 2 of 3"
keys NPage
wait_cells 8 28 "Papadópoulos" "card 3, line 1: the Greek name"
wait_cells 11 28 "+30 21 0123 4567 ext. 12" "card 3, line 4: the phone with its extension"
keys Escape
wait_for 'Main Menu' "the main menu again"
keys F10
wait_for '^EXIT=0$' "F10 ends tessel"

# The export carries the whole e-mail and the phone with its extension.
session=shell
keys -l "clear; $tesport export address out.vcf; echo EXPORT=\$?"
keys Enter
wait_for '^EXPORT=0$' "the export's end"
grep -qx $'EMAIL:sergei.ivanov@long-mail.example.ru\r' "$work/cards/out.vcf" || fail "the whole e-mail in the export"
grep -q $'^TEL;VALUE=text;TYPE=[a-z]*:+30 21 0123 4567 ext. 12\r$' "$work/cards/out.vcf" || fail "the phone as TEL"

# A CSV whose first row is a contact, not a header: refused, nothing written.
printf 'Jane Doe,jane@example.com,555-0100\r\n' > "$work/cards/noheader.csv"
keys -l "clear; $tesport import noheader.csv other; echo REFUSED=\$?"
keys Enter
wait_for '^REFUSED=1$' "the refusal"
tm capture-pane -p -J -t shell | grep -q 'noheader.csv:1: the first row names no column that tesport reads (it holds: Jane Doe, jane@example.com, 555-0100)' ||
  fail "the refusal names the columns it saw"
[ -e "$work/cards/OTHER.TSL" ] && fail "the refused import wrote OTHER.TSL"
echo "ok: tesport import of names in other scripts, the report, tessel on the result, the export"
