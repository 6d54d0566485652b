#!/usr/bin/env bash
# A key monkey on the real programs under tmux: a few hundred keys drawn
# from a fixed seed go to tessel on a copy of the sample cards, then to
# Tesview; halfway the window shrinks below 80 x 25 for a while. Each
# program must still answer afterwards (its screen shows the status panel,
# the menu or the record window), end through its own keys with the
# terminal restored, and leave whole card files and no temp file; odd file
# names must reach the screen as glyphs, and a named pipe must not hold
# Tesview up.
# The keys typed never hold ".", "/", "\", ":" or "~", so a directory typed
# at "Change Drive \ Directory" stays under HOME, which is the test's own
# directory; the command shell is /bin/true. Usage: monkey_test.sh BUILD_DIR
set -u
export LC_ALL=C.UTF-8

name=monkey
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
viewer=$build/Tesview
[ -x "$viewer" ] || fail "no Tesview at $viewer (build the Tesview target)"
root=$(cd "$(dirname "$0")/../.." && pwd)

cards=$work/cards
mkdir -p "$cards/sub"
cp "$root/data/ADDRESS.TSL" "$cards/"
cp "$root/data/ADDRESS.TSL" "$cards/OTHER.TSL"
cp "$root/data/ADDRESS.TSL" "$cards/sub/"
# A text file for the Note Menu's import.
printf 'Imported line one\r\n\tand two\r\n\032' > "$cards/MEMO.TXT"
# Names that must reach the screen as glyphs, never as terminal commands.
for odd in $'\e[31m.tsl' $'\e]0;x\a.tsl' $'caf\xc3\xa9.tsl' $'\xff.TSL' 'a-very-long-file-name-indeed.tsl'; do
  cp "$root/data/ADDRESS.TSL" "$cards/$odd"
done

RANDOM=${MONKEY_SEED:-1990}
sent=()

# Starts PROGRAM in the cards directory in a fresh session; when it ends
# the shell around it prints the status and saves the terminal settings.
start() {
  local program=$1
  tm kill-session -t "$session" >/dev/null 2>&1
  rm -f "$work/stty" "$work/shell"
  tm new-session -d -s "$session" -x 80 -y 25 -c "$cards" -e LANG=C.UTF-8 -e TERM=tmux-256color \
    -e HOME="$cards" -e TESSEL_PRINTER="$work/printer.out" \
    "sh -c 'SHELL=/bin/true; export SHELL; echo BEFORE-MONKEY; echo \$SHELL > $work/shell; $program; echo EXIT=\$?; stty -a > $work/stty; sleep 60'" ||
    fail "tmux could not start"
  # tmux sets SHELL for the commands it starts; the shell is set above, and
  # no key goes out unless it took.
  for _ in $(seq 1 100); do [ -s "$work/shell" ] && break; sleep 0.05; done
  [ "$(cat "$work/shell" 2>/dev/null)" = /bin/true ] || fail "SHELL is not /bin/true"
}

# A key typed just as the program ends is echoed before the status line.
ended() { tm capture-pane -p -t "$session" | grep -q 'EXIT=[0-9]*$'; }

expect_restored() {
  local how=$1
  wait_for 'EXIT=0$' "exit status 0 after $how"
  for _ in $(seq 1 40); do [ -s "$work/stty" ] && break; sleep 0.05; done
  [ -s "$work/stty" ] || fail "$how: no stty output"
  grep -Eq '(^|[ ;])icanon' "$work/stty" || fail "$how: canonical mode not restored"
  grep -Eq '(^|[ ;])-echo( |$)' "$work/stty" && fail "$how: echo not restored"
  [ "$(tm display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "$how: alternate screen still on"
  [ "$(tm display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "$how: cursor still hidden"
  tm capture-pane -p -t "$session" | grep -q '^BEFORE-MONKEY' || fail "$how: the screen from before is not back"
}

on_fail() { echo "keys sent: ${sent[*]}"; }

# Sends COUNT keys drawn from the pool, a few at a time.
monkey() {
  local count=$1; shift
  local pool=("$@") i key
  for ((i = 0; i < count; i++)); do
    key=${pool[RANDOM % ${#pool[@]}]}
    sent+=("$key")
    case $key in
      lit:*) keys -l "${key#lit:}" ;;
      *) keys "$key" ;;
    esac
    if ((i % 8 == 7)); then sleep 0.03; fi
    # The quit menu may end the program: start it again and go on.
    if ((i % 40 == 39)) && ended; then
      expect_restored "an end the monkey chose"
      start "$program"
      wait_for "$alive" "$what after a restart"
    fi
  done
  sleep 0.3
}

letters=(lit:a lit:Z lit:q lit:7 lit:0 lit:1 lit:+ lit:x lit:y lit:n lit:Y lit:N lit:' ' lit:é lit:─ lit:█ lit:'*' lit:'(' lit:'=')
moves=(Enter Escape Tab BTab Up Down Left Right Home End PPage NPage IC DC BSpace)

# 1. tessel.
program=$tessel
alive='Rec# of_#Cl#|Main Menu|Press For:|Tessel Version|Note_#'
what="the status panel, the menu or the note window"
start "$tessel"
wait_for 'Main Menu' "the main menu"
tessel_keys=("${letters[@]}" "${letters[@]}" "${moves[@]}" "${moves[@]}" "${moves[@]}"
  F1 F2 F3 F4 F5 F6 F7 F8 F9 F11 F12 M-F12 C-y C-Home C-End M-= M-, M-u M-o M-a M-d M-f M-k M-l
  M-c M-v M-b M-n M-m M-F2 M-F5 M-F10 IC DC
  F5 F5 M-n M-IC M-DC "lit:tessellate harbour " "lit:$(printf '%31s' '' | tr ' ' w)" "lit:$(printf '%60s' '' | tr ' ' z)")
monkey 150 "${tessel_keys[@]}"
# The terminal shrinks below 80 x 25 for a while, with keys still coming.
tm resize-window -t "$session" -x 60 -y 20
ended || wait_for 'Please make the window at least 80 x 25' "the notice in a small window"
monkey 20 "${tessel_keys[@]}"
tm resize-window -t "$session" -x 80 -y 25
ended || wait_for "$alive" "$what after the window grew again"
monkey 130 "${tessel_keys[@]}"
tm capture-pane -p -t "$session" | grep -Eq "$alive" || ended || fail "tessel no longer shows $what"

# Back to the main menu (Esc leaves every dialog and the editors), then the
# quit menu's first item saves and ends.
for attempt in $(seq 1 12); do
  ended && break
  keys Escape
  sleep 0.3
  # In the note window Esc opens the Note Menu: its first item keeps the
  # note and goes back to the card.
  if tm capture-pane -p -t "$session" | grep -q 'Note Menu'; then
    keys Enter
    sleep 0.3
    continue
  fi
  if tm capture-pane -p -t "$session" | grep -q 'Main Menu'; then
    keys Up Enter
    sleep 0.3
    tm capture-pane -p -t "$session" | grep -q 'Save Current File with Changes' && keys Enter
    sleep 0.5
  fi
done
expect_restored "the quit menu after the monkey"
for file in "$cards"/*.TSL "$cards"/sub/*.TSL; do
  size=$(stat -c %s "$file")
  ((size % 256 == 0)) || fail "$file is $size bytes, not whole records"
done
find "$work" -iname 'tempfile.$$$' | grep -q . && fail "a tempfile.\$\$\$ was left behind"
find "$work" -iname '*.tsn.$$$' | grep -q . && fail "a note file's temp file was left behind"
# Note files hold whole slots, and no two cards of a card file share one.
for file in $(find "$cards" -iname '*.tsn'); do
  size=$(stat -c %s "$file")
  ((size % 1617 == 0)) || fail "$file is $size bytes, not whole note slots"
done
for file in "$cards"/*.TSL "$cards"/sub/*.TSL; do
  count=$(( $(stat -c %s "$file") / 256 ))
  shared=$(for ((n = 1; n <= count; n++)); do od -An -tu1 -j $((n * 256 - 1)) -N1 "$file"; done |
    awk '$1 > 9' | sort | uniq -d)
  [ -z "$shared" ] || fail "$file: cards share the note numbers $shared"
done

# 2. Tesview (Esc and F7 are kept for the end).
tessel_sent=${#sent[@]}
program="$viewer ADDRESS"
alive='Tesview∙1.0a'
what="the record window"
sent=()
start "$viewer ADDRESS"
wait_for "$alive" "$what"
viewer_keys=(PPage NPage PPage NPage Home End F3 Left Right F8 Enter Enter Up Down BSpace DC
  "${letters[@]}")
monkey 200 "${viewer_keys[@]}"
for attempt in $(seq 1 6); do
  ended && break
  tm capture-pane -p -t "$session" | grep -q 'Enter text to search for\|LOAD' && keys Enter && sleep 0.3 && continue
  tm capture-pane -p -t "$session" | grep -q "$alive" || fail "Tesview no longer shows $what"
  keys Escape
  sleep 0.5
done
expect_restored "Esc in Tesview after the monkey"

# 3. The file list shows the odd names as glyphs: ESC as ←, BEL as •.
start "$viewer"
wait_for 'LOAD' "Tesview's file list"
tm capture-pane -p -t "$session" | grep -qF '←[31m.tsl' || fail "the name with an escape sequence is not shown as glyphs"
tm capture-pane -p -t "$session" | grep -qF '←]0;x•.tsl' || fail "the name with a title sequence is not shown as glyphs"
keys Escape
wait_for "$alive" "the record window of the file taken from the list"
keys Escape
expect_restored "Esc in Tesview after the file list"

# 4. A named pipe under the name given to Tesview ends it at once.
mkfifo "$cards/PIPE.TSL"
start "$viewer pipe"
expect_restored "Tesview on a named pipe"

echo "PASS: tessel and Tesview answered a monkey's $tessel_sent and ${#sent[@]} keys and ended with the terminal restored"
