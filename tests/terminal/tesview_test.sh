#!/usr/bin/env bash
# Runs the real Tesview under tmux from a shell prompt: the record window,
# paging, search, the window's move, F8, and the two endings as the shell
# sees them afterwards. Usage: tesview_test.sh BUILD_DIR
set -euo pipefail
export LC_ALL=C.UTF-8  # screen columns are counted in characters

build=$(cd "${1:?usage: tesview_test.sh BUILD_DIR}" && pwd)
program="$build/Tesview"
[ -x "$program" ] || { echo "FAIL: $program is not built"; exit 1; }
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }

socket="tesview-test-$$"
work=$(mktemp -d)
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  rm -rf "$work"
}
trap cleanup EXIT
# A session that lives for the whole test keeps the tmux server up while
# the test's own sessions end and start again.
tmux -L "$socket" -f /dev/null new-session -d -s keeper -x 80 -y 25 "sleep 3600" \
  || { echo "FAIL: tmux could not start its server"; exit 1; }

failures=0
pass() { echo "ok: $1"; }
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: expected [$2], got [$3]"; fi
}

screen() { tmux -L "$socket" capture-pane -p -t view; }
# Screen row ROW (1-based), columns FROM…FROM+LENGTH-1.
cells() {
  local line
  line=$(screen | sed -n "${1}p")
  printf '%s' "${line:$(($2 - 1)):$3}"
}

# Waits until the pane shows TEXT; gives up after about 5 seconds.
wait_for() {
  for _ in $(seq 50); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed [$1]:"
  screen
  return 1
}
# Waits until row ROW, from column FROM, shows TEXT.
wait_cells() {  # wait_cells ROW FROM TEXT
  for _ in $(seq 50); do
    if [ "$(cells "$1" "$2" "${#3}")" = "$3" ]; then return 0; fi
    sleep 0.1
  done
  fail "row $1 from column $2 never showed [$3], it shows [$(cells "$1" "$2" "${#3}")]"
  return 1
}
keys() { tmux -L "$socket" send-keys -t view "$@"; }
# The bytes the programs send to the pane are kept in $work/sent, so that
# the bell (BEL, byte 7) can be counted.
record_output() { : > "$work/sent"; tmux -L "$socket" pipe-pane -t view "cat >> '$work/sent'"; }
bells() { tr -cd '\a' < "$work/sent" | wc -c | tr -d ' '; }
# Waits until the bell has rung COUNT times in all.
wait_bells() {  # wait_bells COUNT DESCRIPTION
  for _ in $(seq 30); do
    [ "$(bells)" = "$1" ] && { pass "$2"; return 0; }
    sleep 0.1
  done
  fail "$2: the bell rang $(bells) times, not $1"
}

# A card: five fields of 35, four memos of 20, the note byte 9.
card() {  # card NAME STREET TOWN PHONE MAIL MEMO1 MEMO2 MEMO3 MEMO4
  printf '%-35.35s%-35.35s%-35.35s%-35.35s%-35.35s%-20.20s%-20.20s%-20.20s%-20.20s\011' "$@"
}
for k in 1 2 3 4 5 6 7 8; do
  town="Town $k"
  [ "$k" = 3 ] && town="Zanzibar harbour"
  card "Name $k" "Street $k" "$town" "Phone $k" "Mail $k" "Memo $k.1" "Memo $k.2" "Memo $k.3" "Memo $k.4"
done > "$work/address.tsl"
# Card 2 of the second file runs "SPLIT" from the end of line 1 into line 2.
{ card "Other 1" "" "" "" "" "" "" "" ""
  card "$(printf "%32s" "")spl" "it here" "" "" "" "" "" "" ""; } > "$work/OTHER.TSL"
cp "$work/address.tsl" "$work/before.bin"

start_shell() {
  tmux -L "$socket" kill-session -t view 2>/dev/null || true
  tmux -L "$socket" -f /dev/null new-session -d -s view -x 80 -y 25 -c "$work" \
    "env PS1='$ ' ESCDELAY=30 bash --norc --noprofile"
  wait_for '$'
  keys "clear; echo shell-before" Enter
  wait_for "shell-before"
}

# --- the record window and paging ---
start_shell
record_output
keys "'$program' address; echo status=\$?" Enter
wait_for "Tesview∙1.0a"
check "frame corner at row 8, column 23" "┌" "$(cells 8 23 1)"
check "record 1 line 1" "Name 1                             " "$(cells 9 24 35)"
check "record 1 line 5" "Mail 1                             " "$(cells 13 24 35)"
check "record 1 memo 1 and legend" "Memo 1.1            [∙∙∙∙Quit Esc]" "$(cells 14 24 34)"
check "record 1 memo 2 and legend" "Memo 1.2            [∙∙∙∙File  F8]" "$(cells 15 24 34)"
check "record 1 memo 3 and legend" "Memo 1.3            [∙∙Search  F3]" "$(cells 16 24 34)"
check "record 1 memo 4 and label" "Memo 1.4                       # 1" "$(cells 17 24 34)"
colours=$(tmux -L "$socket" capture-pane -p -e -t view | sed -n 9p)
case "$colours" in
  *"[93;44m"*|*"[93m"*"[44m"*|*"[44m"*"[93m"*|*"[44;93m"*) pass "yellow on blue" ;;
  *) fail "record window colours: $(printf '%q' "$colours")" ;;
esac

check "no bell at the start" "0" "$(bells)"
keys PPage
wait_bells 1 "PgUp on record 1 beeps"
check "PgUp on record 1 stays" "# 1" "$(cells 17 55 3)"
for _ in 1 2 3 4 5 6; do keys NPage; done
wait_cells 17 55 "# 7"
check "record 7 line 1" "Name 7                             " "$(cells 9 24 35)"
check "record 7 line 2" "Street 7                           " "$(cells 10 24 35)"
check "record 7 line 3" "Town 7                             " "$(cells 11 24 35)"
check "record 7 line 4" "Phone 7                            " "$(cells 12 24 35)"
check "record 7 line 5" "Mail 7                             " "$(cells 13 24 35)"
check "record 7 memo 1 and legend" "Memo 7.1            [∙∙∙∙Quit Esc] " "$(cells 14 24 35)"
check "record 7 memo 2 and legend" "Memo 7.2            [∙∙∙∙File  F8] " "$(cells 15 24 35)"
check "record 7 memo 3 and legend" "Memo 7.3            [∙∙Search  F3] " "$(cells 16 24 35)"
check "record 7 memo 4 and label" "Memo 7.4                       # 7 " "$(cells 17 24 35)"
check "record 7 label of 14 characters" "           # 7" "$(cells 17 44 14)"
check "paging forward does not beep" "1" "$(bells)"
keys End
wait_cells 17 55 "# 8"
keys NPage
wait_bells 2 "PgDn on the last beeps"
check "PgDn on the last stays" "# 8" "$(cells 17 55 3)"
keys Home
wait_cells 17 55 "# 1"
pass "Home and End"

# --- search ---
keys F3
wait_for "Enter text to search for:"
keys "zanzibar" Enter
wait_cells 17 55 "# 3"
check "search found the only record holding the text" "Zanzibar harbour" "$(cells 11 24 16)"
keys F3
wait_for "Enter text to search for: ZANZIBAR"
keys Enter
sleep 0.3
check "the text only in the current record is found last" "# 3" "$(cells 17 55 3)"

# --- Right and back ---
keys Right
wait_cells 15 44 "┌"
check "at the corner: record kept" "Zanzibar harbour" "$(cells 18 45 16)"
check "middle place given back" "" "$(cells 9 20 40 | tr -d " ")"
keys Right
wait_cells 8 23 "┌"
check "back in the middle" "Name 3" "$(cells 9 24 6)"

# --- F8 to another file, and a match across the end of a line ---
keys F8
wait_for "LOAD"
check "the list in the order of the upper-case names" "address.tsl   OTHER.TSL" \
  "$(cells 6 5 11)   $(cells 7 5 9)"
keys Down Enter   # address.tsl, then OTHER.TSL
wait_cells 9 24 "Other 1"
keys Left
wait_for "Enter text to search for:"
keys DC DC DC DC DC DC DC DC "split" Enter   # Del clears the last text
wait_cells 17 55 "# 2"
pass "F8 and a search across the end of a line"

# --- Esc gives the shell's screen back ---
keys Escape
wait_for "status=0"
check "shell screen back after Esc" "shell-before" "$(screen | sed -n 1p)"
screen | grep -qF "Tesview∙1.0a" && fail "the window stayed after Esc" || pass "no window after Esc"

# --- F7 leaves the record in the shell ---
start_shell
keys "'$program' ADDRESS.TSL; echo status=\$?" Enter
wait_for "Tesview∙1.0a"
keys NPage NPage
wait_cells 17 55 "# 3"
keys F7
wait_for "status=0"
after=$(screen)
printf '%s\n' "$after" | grep -qF "Tesview∙1.0a" && pass "title kept after F7" || fail "title gone after F7"
printf '%s\n' "$after" | grep -qF "│Zanzibar harbour" && pass "record kept after F7" \
  || fail "record gone after F7: $after"
printf '%s\n' "$after" | grep -qF "shell-before" && pass "shell text still above" || fail "shell text lost"
keys "echo next-command" Enter
wait_for "next-command"
printf '%s\n' "$(screen)" | grep -qF "Memo 3.4" && pass "record still in view at the next prompt" \
  || fail "record scrolled away or cleared"
# tmux carries a colour on from line to line, so the title line's colour
# must reach the record line with no reset between.
kept=$(tmux -L "$socket" capture-pane -p -e -t view | sed -n '/Tesview∙1.0a/,/Zanzibar/p')
case "$kept" in
  *"[49m"*|*"[0m"*|*"[39m"*) fail "colours reset inside the kept window: $(printf '%q' "$kept")" ;;
  *"[93;44m"*|*"[93m"*"[44m"*|*"[44m"*"[93m"*|*"[44;93m"*) pass "kept record in its colours" ;;
  *) fail "kept record colours: $(printf '%q' "$kept")" ;;
esac

# --- F7 from a cursor in mid-line: the kept window starts on a line of its own ---
start_shell
keys "sh -c 'printf \"one\\nlooking up> \"; exec \"$program\" address'; echo status=\$?" Enter
wait_for "Tesview∙1.0a"
keys NPage
wait_cells 17 55 "# 2"
keys F7
wait_for "status=0"
kept=$(screen | sed -n '/^looking up>/,/^└/p')
check "the prompt's line is left as it was" "looking up>" "$(printf '%s\n' "$kept" | sed -n 1p | sed 's/ *$//')"
firsts=$(printf '%s\n' "$kept" | sed -n '2,12p' | while IFS= read -r line; do printf '%s' "${line:0:1}"; done)
check "every row of the kept window starts in column 1" "┌│││││││││└" "$firsts"
line3=$(printf '%s\n' "$kept" | sed -n 3p)
check "the kept window is whole" "│Name 2" "${line3:0:7}"

# --- names with nothing to show ---
start_shell
record_output
: > "$work/EMPTY.TSL"
keys "'$program' nosuch; echo missing=\$?" Enter
wait_for "missing=0"
wait_bells 1 "a missing name beeps before the end"
check "missing name leaves no file" "0" "$(ls "$work" | grep -ci '^nosuch' || true)"
keys "'$program' empty; echo empty=\$?" Enter
wait_for "empty=0"
wait_bells 2 "an empty file beeps before the end"
check "empty file left as it was" "0" "$(stat -c %s "$work/EMPTY.TSL")"
keys "'$program' /etc/passwd; echo path=\$?" Enter
wait_for "path=0"
wait_bells 3 "a path beeps before the end"
# Without a name and without a card file the list beeps and the program ends.
mkdir "$work/nocards"
keys "cd nocards && '$program'; echo nolist=\$?; cd .." Enter
wait_for "nolist=0"
wait_bells 4 "no card file to list beeps before the end"

cmp -s "$work/address.tsl" "$work/before.bin" && pass "card file unchanged" || fail "card file changed"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all Tesview terminal checks passed"
