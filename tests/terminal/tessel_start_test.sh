#!/usr/bin/env bash
# tessel on a real terminal (tmux at 80 x 25): started in an empty
# directory it creates ADDRESS.TSL and tessel.dfl and shows the record view
# with the main menu; F10 ends it with exit status 0, the terminal restored
# and the backups of a loaded file removed. A file too large to load ends
# with the three "Can't load" lines on the restored terminal.
set -u

name=tessel_start
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"


# Starts tessel in directory $1 in a fresh session; when it ends, the
# shell around it prints the status and saves the terminal's settings.
start_tessel() {
  local dir=$1
  tm kill-session -t tessel >/dev/null 2>&1
  rm -f "$work/stty"
  tm new-session -d -s tessel -x 80 -y 25 -c "$dir" -e LANG=C.UTF-8 -e TERM=tmux-256color \
    "sh -c 'echo BEFORE-TESSEL; $tessel; echo EXIT=\$?; stty -a > $work/stty; sleep 60'" ||
    fail "tmux could not start"
}

expect_restored() {
  local how=$1
  wait_for '^EXIT=0$' "exit status 0 after $how"
  for _ in $(seq 1 40); do [ -s "$work/stty" ] && break; sleep 0.05; done
  [ -s "$work/stty" ] || fail "$how: no stty output"
  grep -Eq '(^|[ ;])-icanon' "$work/stty" && fail "$how: still -icanon"
  grep -Eq '(^|[ ;])-echo( |$)' "$work/stty" && fail "$how: still -echo"
  grep -Eq '(^|[ ;])icanon' "$work/stty" || fail "$how: icanon not restored"
  [ "$(tm display -p -t tessel '#{alternate_on}')" = 0 ] || fail "$how: alternate screen still on"
  [ "$(tm display -p -t tessel '#{cursor_flag}')" = 1 ] || fail "$how: cursor still hidden"
  tm capture-pane -p -t tessel | grep -q '^BEFORE-TESSEL' || fail "$how: the screen from before is not back"
}

# 1. An empty directory.
empty=$work/empty
mkdir "$empty"
start_tessel "$empty"
wait_for 'Main Menu' "the main menu"
[ -f "$empty/ADDRESS.TSL" ] || fail "ADDRESS.TSL was not created"
[ -s "$empty/ADDRESS.TSL" ] && fail "ADDRESS.TSL is not empty before a save"
[ -f "$empty/tessel.dfl" ] || fail "tessel.dfl was not created"
row 7 | grep -q 'Rec# of_#Cl#' || fail "status panel labels on row 7"
row 8 | grep -q '1    1' || fail "record number and count on row 8"
row 9 | grep -q 'Drive\\Dir' || fail "Drive\\Dir label"
shown=$empty
case $empty in "$HOME"/*) shown="~${empty#"$HOME"}" ;; esac
row 10 | grep -qF "${shown:0:12}" || fail "directory (first 12 characters of $shown) in the status panel"
row 12 | grep -q 'ADDRESS.TSL' || fail "file name in the status panel"
row 10 | grep -q '\[Blank Record\]' || fail "the blank record on the current card"
row 1 | grep -q 'Tessel    1.2t' || fail "end box above the card"
row 14 | grep -q '\[ESC\]∙EDIT' || fail "[ESC] EDIT in the panel"
row 15 | grep -q '\[F1\]∙HELP' || fail "[F1] HELP in the panel"
row 19 | grep -q 'Tessel Version 1.2t' || fail "about box"
row 3 | grep -q '   File Menu' || fail "first menu item"
tm send-keys -t tessel F10
expect_restored "F10 in an empty directory"
ls "$empty" | grep -q '\$\$' && fail "backups left behind: $(ls "$empty")"

# 2. A directory with a card file: the backup exists while it is loaded.
cards=$work/cards
mkdir "$cards"
root=$(cd "$(dirname "$0")/../.." && pwd)
cp "$root/data/ADDRESS.TSL" "$cards/"
before=$(cksum < "$cards/ADDRESS.TSL")
start_tessel "$cards"
wait_for 'Main Menu' "the main menu on the sample file"
# The backup is made right after the first frame, before any key.
for _ in $(seq 1 100); do
  [ -f "$cards/ADDRESS.\$\$L" ] && break
  sleep 0.05
done
[ -f "$cards/ADDRESS.\$\$L" ] || fail "no card backup while the file is loaded"
row 8 | grep -q 'Abernathy, Clara' || fail "the first sample card"
tm send-keys -t tessel F10
expect_restored "F10 on the sample file"
[ -e "$cards/ADDRESS.\$\$L" ] && fail "F10 left the card backup"
[ "$(cksum < "$cards/ADDRESS.TSL")" = "$before" ] || fail "F10 changed the card file"

# 3. A file two records over the limit: the "Can't load" stop.
big=$work/big
mkdir "$big"
head -c $((1203 * 256)) /dev/zero | tr '\0' ' ' > "$big/ADDRESS.TSL"
start_tessel "$big"
expect_restored "the Can't load stop"
tm capture-pane -p -t tessel | grep -q "^Can't load ADDRESS.TSL, insufficent memory or disk space available.$" ||
  fail "first Can't load line"
tm capture-pane -p -t tessel | grep -q '^Run Chkdsk from DOS; you need 512K memory available; make sure you have$' ||
  fail "second Can't load line"
tm capture-pane -p -t tessel | grep -q '^disk space available for the program to build a backup on disk.$' ||
  fail "third Can't load line"

echo "PASS: tessel start, F10 and the Can't load stop on a real terminal"
