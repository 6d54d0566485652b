#!/usr/bin/env bash
# tessel on a real terminal (tmux at 80 x 25), started the way `make run`
# starts it (a scratch copy of data/) on a fixed date, 15 January 1994
# (faketime): F1 shows the shipped help, F3 finds the topic of a key by
# its name, Esc leaves the function-key legend; F2 shows December 1993 to
# May 1994 with the 15th blinking, PgDn pages half a year, and Esc leaves
# the record limit in the message slot.
set -u

name=tessel_help_calendar
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
root=$(cd "$(dirname "$0")/../.." && pwd)

libfaketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -1)
[ -n "$libfaketime" ] || fail "libfaketime is not installed (scripts/bootstrap installs faketime)"
# Line N of the shipped help file as UTF-8, without its trailing blanks.
help_line() { dd if="$root/data/TESSEL.HLP" bs=57 skip=$(($1 - 1)) count=1 status=none | head -c 55 | iconv -f CP437 -t UTF-8 | sed 's/ *$//'; }

# The key clock stays real; only the date is fixed. libfaketime is
# preloaded itself: the faketime wrapper leaves a semaphore behind when its
# session is killed, and a later wrapper of the same process number fails.
tm new-session -d -s tessel -x 80 -y 25 -c "$work" -e LANG=C.UTF-8 -e TERM=tmux-256color \
  -e LD_PRELOAD="$libfaketime" -e FAKETIME="@1994-01-15 12:00:00" -e FAKETIME_DONT_FAKE_MONOTONIC=1 \
  "sh -c 'bash $root/scripts/run-sample $build $work/sample; echo EXIT=\$?; sleep 60'" ||
  fail "tmux could not start"
wait_for 'Main Menu' "the main menu"
[ -s "$work/sample/TESSEL.HLP" ] || fail "the sample directory has no TESSEL.HLP"

# F1: the help window (rows 5-21, columns 20-74) from its first line.
keys F1
wait_cells 5 20 "$(help_line 1)" "the first line of the help"
wait_cells 21 20 "$(help_line 17)" "line 17 of the help"
keys PgDn
wait_cells 5 20 "$(help_line 18)" "PgDn shows line 18 at the top"
keys Home
wait_cells 5 20 "$(help_line 1)" "Home goes back to line 1"

# F3 finds the topic of F7 by the key's name, typed in lower case.
keys F3
wait_for 'Enter text to search for:' "the search prompt"
keys f 7 Enter
wait_cells 5 20 "F7  Quick save" "the F7 topic at the top"
wait_cells 6 20 " Saves the card file and goes on with it." "the F7 topic's text"
wait_cells 23 3 "Match Shown, Line 1" "the match message"

# Esc closes the help; the function-key legend stays while the menu is open.
keys Escape
wait_cells 16 3 "°F2 Disp. Calendar " "the key legend"
wait_cells 23 3 "F10 Quit / No Save " "the legend's last row"
row 2 | grep -q 'Main Menu' || fail "the menu is open again"

# F2: the calendar of January 1994.
keys F2
wait_cells 3 10 "December   1993" "the first block"
wait_cells 3 34 "January    1994" "the base month"
wait_cells 14 58 "May        1994" "the last block"
wait_cells 5 31 "Mo Tu We Th Fr Sa Su" "the weekday heading"
# January 1, 1994 under Sa (columns 46-47); the 15th two rows below.
wait_cells 7 46 " 1" "January 1 under Sa"
wait_cells 9 46 "15" "January 15"
# The 15th blinks (SGR 5) in yellow on blue.
esc=$'\e'
tm capture-pane -p -e -t tessel | sed -n 9p | grep -Eq "${esc}\[([0-9]+;)*5(;[0-9]+)*m(${esc}\[[0-9;]*m)* 15" ||
  fail "the 15th is not blinking: $(tm capture-pane -p -e -t tessel | sed -n 9p | cat -v)"
keys PgDn
wait_cells 3 34 "July       1994" "PgDn moves half a year"
wait_cells 3 10 "June       1994" "the first block after PgDn"

# Esc closes the calendar; the record limit stands in the message slot.
keys Escape
wait_cells 23 3 " Max Records≤  1201" "the record limit"
row 3 | grep -q 'June' && fail "the calendar is still on the screen"

keys F10
wait_for '^EXIT=0$' "exit status 0"
exit 0
