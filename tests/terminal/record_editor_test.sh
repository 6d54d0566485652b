#!/usr/bin/env bash
# The record editor on a real terminal (tmux at 80 x 25): a name typed into
# the new card of an empty directory, a page down onto a second new card
# and back, Esc to the main menu, F7 saves, F10 ends; the saved file holds
# the typed bytes. Usage: record_editor_test.sh BUILD_DIR
set -u

name=record_editor
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"

export LC_ALL=C.UTF-8
tm new-session -d -s tessel -x 80 -y 25 -c "$work" -e LANG=C.UTF-8 -e TERM=tmux-256color -e ESCDELAY=30 \
  "sh -c '$tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
wait_for 'Main Menu' "the main menu"

# Esc enters the editor on the blank card; its placeholder goes.
keys Escape
wait_for 'F5\]∙NOTE' "the editor's keys in the status panel"
wait_cells 10 28 "                                   " "the placeholder cleared"
keys -l 'Ada Lovelace'
wait_cells 8 28 "Ada Lovelace " "the typed name on the card"
wait_cells 8 77 " 13" "the cursor column"
[ "$(tm display -p -t tessel '#{cursor_x},#{cursor_y}')" = "39,7" ] || fail "the cursor stands after the name"

# PgDn past the end: a second blank card; PgUp: back on the first.
keys NPage
wait_cells 8 67 "    2    2" "record 2 of 2 after PgDn"
wait_cells 8 28 "      " "the new card's first line"
keys PPage
wait_cells 8 67 "    1    2" "record 1 of 2 after PgUp"
wait_cells 8 28 "Ada Lovelace" "the name again"

keys Escape
wait_for 'Main Menu' "the main menu after Esc"
wait_cells 15 69 "[F1]∙HELP" "the help key back in the panel"
keys F7
wait_for 'F7/File Quick Saved' "the quick save"
keys F10
wait_for '^EXIT=0$' "the end after F10"

file=$work/ADDRESS.TSL
[ "$(wc -c < "$file")" -eq 512 ] || fail "ADDRESS.TSL should hold two cards, it has $(wc -c < "$file") bytes"
[ "$(head -c 35 "$file")" = "Ada Lovelace                       " ] || fail "line 1 of card 1: [$(head -c 35 "$file")]"
[ "$(head -c 175 "$file" | tr -d ' ')" = "AdaLovelace" ] || fail "card 1 holds only the name in lines 1-5"
[ "$(tail -c 256 "$file" | head -c 255 | tr -d ' ')" = "" ] || fail "card 2 is blank, its placeholder cleared"
[ "$(od -An -tu1 -j255 -N1 "$file" | tr -d ' ')" = 9 ] || fail "card 1 links no note"

echo "PASS: typing, paging, Esc, F7 and F10 in the record editor on a real terminal"
