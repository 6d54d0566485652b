#!/usr/bin/env bash
# tessel on a real terminal (tmux at 80 x 25) with the sample card file: a
# text search from the main menu and F3 again, the sort on line 1 saved
# with F7, and two cards captured with F4 and appended to the file.
set -u

build=${1:?usage: search_sort_capture_test.sh BUILD_DIR}
tessel=$(cd "$build" && pwd)/tessel
socket=tessel_search$$
work=$(mktemp -d)
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { tm kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- pane ---" >&2
  tm capture-pane -p -t tessel >&2 2>/dev/null
  exit 1
}

command -v tmux >/dev/null || fail "tmux is not installed"
[ -x "$tessel" ] || fail "no tessel at $tessel (build the tessel target)"

wait_for() {
  local pattern=$1 what=${2:-$1}
  for _ in $(seq 1 100); do
    if tm capture-pane -p -t tessel 2>/dev/null | grep -Eq -- "$pattern"; then return 0; fi
    sleep 0.05
  done
  fail "timed out waiting for: $what"
}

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

keys() { tm send-keys -t tessel "$@"; }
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

keys F10
wait_for '^EXIT=0$' "exit status 0 after F10"
echo "PASS: search with F3, sort on line 1, capture and append on a real terminal"
