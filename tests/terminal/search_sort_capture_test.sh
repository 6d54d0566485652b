#!/usr/bin/env bash
# tessel on a real terminal (tmux at 80 x 25) with the sample card file: a
# text search from the main menu and F3 again, the sort on line 1 saved
# with F7, two cards captured with F4 and appended to the file, the Search
# Menu's text search and record number, the sort on memo line 6, and the
# capture file renamed.
set -u

name=tessel_search
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"

wait_row() {
  local n=$1 pattern=$2 what=${3:-$2}
  for _ in $(seq 1 100); do
    if tm capture-pane -p -t tessel 2>/dev/null | sed -n "${n}p" | grep -Eq -- "$pattern"; then return 0; fi
    sleep 0.05
  done
  fail "timed out waiting for row $n: $what"
}

wait_size() {
  local file=$1 size=$2
  for _ in $(seq 1 100); do
    [ -f "$file" ] && [ "$(stat -c %s "$file")" -eq "$size" ] && return 0
    sleep 0.05
  done
  fail "$(basename "$file") is not $size bytes (it is $(stat -c %s "$file" 2>/dev/null || echo missing))"
}

# Line 1 (the first 35 bytes) of every card of a card file, one a line.
line_ones() { fold -b -w 256 "$1" | cut -b 1-35; }

typed() { tm send-keys -t tessel -l "$1"; }
# "  Record Sort " is item 6 of the main menu, " Capture Menu" item 8.
menu_item() {
  local n=$1
  for _ in $(seq 2 "$n"); do keys Down; done
  keys Enter
}

dir=$work/cards
mkdir "$dir"
root=$(cd "$(dirname "$0")/../.." && pwd)
cp "$root/data/ADDRESS.TSL" "$dir/"
count=$(( $(stat -c %s "$dir/ADDRESS.TSL") / 256 ))

tm new-session -d -s tessel -x 80 -y 25 -c "$dir" -e LANG=C.UTF-8 -e TERM=tmux-256color \
  "sh -c '$tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
wait_for 'Main Menu' "the main menu"
wait_row 8 'Abernathy, Clara' "the first card"

# 1. Left asks for the text; the search goes on after the current card.
keys Left
wait_for 'Enter text to search for: ' "the search prompt"
typed "street"
keys Enter
wait_row 23 '»STREET' "the match line"
wait_row 8 'Castellano, Maria' "card 3, the first card after card 1 with STREET"
wait_for 'Main Menu' "the main menu back after the search"
keys F3
wait_row 8 'Ingram, Ruth' "F3: the next card holding STREET"
keys F3
wait_row 8 "O'Brien, Declan" "F3 again"
keys Left
wait_for 'Enter text to search for: ' "the prompt for a new text"
typed "no such card"
keys Enter
wait_row 23 'No Match Found' "the message for no match"
wait_row 8 "O'Brien, Declan" "no match keeps the card"

# 2. The sort on line 1 (the default answer), then F7 saves the new order.
menu_item 6
wait_for 'Which line should we sort on\? \(1 to 9\): 1' "the sort prompt with its default 1"
keys Enter
wait_row 8 'Abernathy, Clara' "card 1 after the sort"
wait_for 'Main Menu' "the main menu after the sort"
keys F7
wait_row 23 'F7/File Quick Saved' "the quick save"
expected=$(cp "$root/data/ADDRESS.TSL" "$work/original"; line_ones "$work/original" | LC_ALL=C sort -s -f)
[ "$(line_ones "$dir/ADDRESS.TSL")" = "$expected" ] || fail "the saved file is not in line 1 order"
[ "$(line_ones "$dir/ADDRESS.TSL" | sed -n 2p | sed 's/ *$//')" = "Acme Plumbing" ] || fail "card 2 is not Acme Plumbing"

# 3. F4 captures card 1 and, after a search, the Yates card; the Capture
# Menu appends both to the file.
keys F4
wait_row 23 'F4/Record Capture' "the capture message"
wait_size "$dir/Capture.tsl" 256
keys Left
wait_for 'Enter text to search for: ' "the search prompt"
typed "yates"
keys Enter
wait_row 8 'Yates, Harold' "the Yates card"
keys F4
wait_size "$dir/Capture.tsl" 512
menu_item 8
wait_for 'Append Capture Records To This File' "the Capture Menu"
keys Down Enter
wait_row 8 'Yates, Harold' "the current card stays after the append"
keys F7
wait_size "$dir/ADDRESS.TSL" $(( (count + 2) * 256 ))
[ "$(tail -c 512 "$dir/ADDRESS.TSL" | cksum)" = "$(cksum < "$dir/Capture.tsl")" ] ||
  fail "the last two cards are not the captured ones"
[ "$(line_ones "$dir/Capture.tsl" | sed 's/ *$//' | tr '\n' '/')" = "Abernathy, Clara/Yates, Harold/" ] ||
  fail "the capture file does not hold the two cards in order"

# 4. The Search Menu: Enter on the offered text searches on from the
# current card (the first Yates) to the appended copy; then a card by its
# number, 13.5 going to 14 and a number past the end to the last card.
menu_item 7
wait_for 'Find Record #' "the Search Menu"
keys Enter
wait_for 'Enter text to search for: YATES' "the prompt offering the held text"
keys Enter
wait_row 8 '38 +38' "card 38, the appended Yates"
menu_item 7
wait_for 'Find Record #' "the Search Menu"
keys Down Down Down Enter
wait_for 'Find Which Record Number \? ' "the record number prompt"
typed "13.5"
keys Enter
wait_row 8 'Grünewald, Jürgen.* 14 +38' "card 14 for 13.5"
menu_item 7
wait_for 'Find Record #' "the Search Menu"
keys Down Down Down Enter
wait_for 'Find Which Record Number \? ' "the record number prompt"
typed "99"
keys Enter
wait_row 23 ' _# Not Yet Created' "the message for a number past the end"
wait_row 8 '38 +38' "the last card for a number past the end"

# 5. The sort on memo line 6, saved: the memo lines come out in order.
menu_item 6
wait_for 'Which line should we sort on' "the sort prompt"
typed "6"
keys Enter
wait_row 8 'Whitfield, Samuel.* 1 +38' "card 1 after the memo sort: Accountant"
keys F7
wait_row 23 'F7/File Quick Saved' "the quick save after the memo sort"
memos() { fold -b -w 256 "$1" | cut -b 176-195; }
[ "$(memos "$dir/ADDRESS.TSL")" = "$(memos "$dir/ADDRESS.TSL" | LC_ALL=C sort -s -f)" ] ||
  fail "the saved file is not in memo line 6 order"

# 6. Renaming the capture file onto the open card file is refused and
# loses nothing; "new list" gives NEWLIST.TSL.
before=$(cksum < "$dir/ADDRESS.TSL")
capture=$(cksum < "$dir/Capture.tsl")
menu_item 8
wait_for 'Rename Capture.Tsl File' "the Capture Menu"
keys Up Enter
wait_for '.TSL Extension Not Needed' "the rename prompt"
typed "address"
keys Enter
wait_row 23 'X Name Already Used' "the refusal of a taken name"
[ "$(cksum < "$dir/ADDRESS.TSL")" = "$before" ] || fail "the card file changed under a refused rename"
[ "$(cksum < "$dir/Capture.tsl")" = "$capture" ] || fail "the capture file changed under a refused rename"
menu_item 8
wait_for 'Rename Capture.Tsl File' "the Capture Menu"
keys Up Enter
wait_for '.TSL Extension Not Needed' "the rename prompt"
typed "new list"
keys Enter
wait_size "$dir/NEWLIST.TSL" 512
[ ! -e "$dir/Capture.tsl" ] || fail "Capture.tsl is still there after the rename"
[ "$(cksum < "$dir/NEWLIST.TSL")" = "$capture" ] || fail "NEWLIST.TSL does not hold the captured cards"

keys F10
wait_for '^EXIT=0$' "exit status 0 after F10"
echo "PASS: search with F3 and the Search Menu, sorts on line 1 and memo line 6, capture, append and rename on a real terminal"
