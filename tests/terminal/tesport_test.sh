#!/usr/bin/env bash
# tesport and tessel on a real terminal (tmux at 80 x 25): a user imports a
# phone's vCard file at the shell prompt and reads the summary; tessel
# started on the result shows the first card, then after PgDn the second
# with its address block and the note mark; the note file holds the
# contact's further phone and its note as the note window will show them.
# An import while tessel has the file open is refused; an export of the
# file imported again gives the same bytes.
set -u

name=tesport
session=shell
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
export LC_ALL=C.UTF-8
tesport=$build/tesport
[ -x "$tesport" ] || fail "no tesport at $tesport (build the tesport target)"
on_fail() { echo "--- files ---"; ls -l "$work/cards" 2>/dev/null; }

mkdir "$work/cards"
printf '%s\r\n' \
  'BEGIN:VCARD' 'VERSION:2.1' 'N:Lovelace;Ada' 'TEL;CELL:+44 20 7946 0001' 'END:VCARD' \
  'BEGIN:VCARD' 'VERSION:3.0' 'FN:Jürgen Müller' 'ADR;TYPE=home:;;12 Main St;Maple Falls;WA;98266;' \
  'TEL;TYPE=cell:360 555 0101' 'TEL:360 555 0102' 'TEL:360 555 0103' 'EMAIL:juergen@example.com' \
  'NOTE:Met at the fair\, likes tea.' 'END:VCARD' > "$work/cards/phone.vcf"

# The user's shell, in the folder of the cards.
tm new-session -d -s shell -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color "sh" ||
  fail "tmux could not start"
keys -l "$tesport import phone.vcf address; echo IMPORT=\$?"
keys Enter
wait_for '^IMPORT=0$' "the import's end"
tm capture-pane -p -t shell | grep -qx '2 cards added to ADDRESS.TSL; 0 texts cut, 0 characters replaced' ||
  fail "the summary line"
[ "$(wc -c < "$work/cards/ADDRESS.TSL")" -eq 512 ] || fail "ADDRESS.TSL should hold two cards"

# Card 2 links note 1 (note byte 10); its slot is 21 lines of 75
# characters with CR LF: the third phone, a blank line, the note.
[ "$(od -An -tu1 -j 255 -N1 "$work/cards/ADDRESS.TSL" | tr -d ' ')" = 9 ] || fail "card 1 has no note"
[ "$(od -An -tu1 -j 511 -N1 "$work/cards/ADDRESS.TSL" | tr -d ' ')" = 10 ] || fail "card 2 has note 1"
{
  printf '%-75s\r\n' 'Phone: 360 555 0103' '' 'Met at the fair, likes tea.'
  for _ in $(seq 4 21); do printf '%75s\r\n' ''; done
} > "$work/expected_slot"
cmp -s "$work/cards/ADDRESS.tsn" "$work/expected_slot" || fail "the note file should hold exactly the note's slot"

# tessel on the imported file.
session=tessel
tm new-session -d -s tessel -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color -e ESCDELAY=30 \
  "sh -c '$tessel address; echo EXIT=\$?; sleep 60'" || fail "tmux could not start tessel"
wait_for 'Main Menu' "the main menu"
wait_cells 8 28 "Ada Lovelace" "card 1, line 1"
wait_cells 11 28 "+44 20 7946 0001" "card 1, line 4: the phone"
[ "$(cells 15 79 1)" = " " ] || fail "card 1 shows no note mark"

# While tessel has the file open, an import is refused and changes nothing.
session=shell
keys -l "$tesport import phone.vcf address; echo OPEN=\$?"
keys Enter
wait_for '^OPEN=1$' "the refused import's end"
tm capture-pane -p -J -t shell | grep -q "ADDRESS.TSL is open in tessel (it holds the file's lock); nothing written" ||
  fail "the refusal names the open file"
[ "$(wc -c < "$work/cards/ADDRESS.TSL")" -eq 512 ] || fail "the refused import left ADDRESS.TSL alone"
session=tessel
keys Escape
wait_for 'F5\]∙NOTE' "the record editor"
keys NPage
wait_cells 8 67 "    2    2" "record 2 of 2 after PgDn"
wait_cells 8 28 "Jürgen Müller" "card 2, line 1"
wait_cells 9 28 "12 Main St" "card 2, line 2: the street"
wait_cells 10 28 "Maple Falls, WA 98266" "card 2, line 3: locality, region and code"
wait_cells 11 28 "360 555 0101" "card 2, line 4: the first phone"
wait_cells 12 28 "juergen@example.com" "card 2, line 5: the first e-mail"
wait_cells 15 79 "Ñ" "card 2 shows the note mark"
keys Escape
wait_for 'Main Menu' "the main menu again"
keys F10
wait_for '^EXIT=0$' "F10 ends tessel"
ls "$work/cards" | grep -q '\$' && fail "backups or temp files left behind"

# Out and in again through the real binary: the same bytes.
session=shell
keys -l "$tesport export address out.vcf && $tesport import out.vcf copy; echo ROUND=\$?"
keys Enter
wait_for '^ROUND=0$' "the export and the import again"
cmp -s "$work/cards/ADDRESS.TSL" "$work/cards/COPY.TSL" || fail "COPY.TSL differs from ADDRESS.TSL"
cmp -s "$work/cards/ADDRESS.tsn" "$work/cards/COPY.tsn" || fail "COPY.tsn differs from ADDRESS.tsn"
grep -q $'^FN:Jürgen Müller\r$' "$work/cards/out.vcf" || fail "the export names the contact in FN"
echo "ok: tesport import, tessel on the result, export and import again"
