#!/usr/bin/env bash
# The kit probe on a real terminal (tmux at 80 x 25): keys sent with
# send-keys arrive as the right codes, box characters and colours reach the
# terminal, the menu, the field editor, the shell and a resize work, and
# the terminal is usable again after every kind of end.
set -u

build=${1:?usage: kit_probe_test.sh BUILD_DIR}
probe=$build/tests/kit_probe
socket=probe$$
work=$(mktemp -d)
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { tm kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- pane ---" >&2
  tm capture-pane -p -t probe >&2 2>/dev/null
  exit 1
}

command -v tmux >/dev/null || fail "tmux is not installed"
# A session for the whole test: ending one run's session then never leaves
# the tmux server without sessions, so it never exits while the next run
# starts on the same socket.
tm new-session -d -s keeper -x 80 -y 25 "sleep 3600" || fail "tmux could not start its server"
[ -x "$probe" ] || fail "no kit probe at $probe (build the kit_probe target)"

# Waits until the pane shows text matching the pattern (grep -E).
wait_for() {
  local pattern=$1 what=${2:-$1}
  for _ in $(seq 1 100); do
    if tm capture-pane -p -t probe 2>/dev/null | grep -Eq -- "$pattern"; then return 0; fi
    sleep 0.05
  done
  fail "timed out waiting for: $what"
}

row() { tm capture-pane -p -t probe | sed -n "$1p"; }

# Waits until a tmux format (e.g. #{alternate_on}) has the given value.
wait_display() {
  local format=$1 value=$2 what=$3
  for _ in $(seq 1 100); do
    [ "$(tm display -p -t probe "$format")" = "$value" ] && return 0
    sleep 0.05
  done
  fail "timed out waiting for: $what"
}

# Starts the probe in a fresh session. When it ends, the shell around it
# prints its status and the terminal's settings, so the test can see the
# terminal it left behind.
start_probe() {
  cleanup_session
  rm -f "$work/pid" "$work/stty"
  tm new-session -d -s probe -x 80 -y 25 -e LANG=C.UTF-8 \
    "sh -c 'sh -c \"echo \\\$\\\$ > $work/pid; exec $probe\"; echo EXIT=\$?; stty -a > $work/stty; sleep 60'" \
    || fail "tmux could not start"
  wait_for '^READY' "the probe to start"
  count=0
}
cleanup_session() { tm kill-session -t probe >/dev/null 2>&1; }

# Sends one key and checks the code and key text the probe read.
expect_key() {
  local expected=$1
  shift
  tm send-keys -t probe "$@"
  count=$((count + 1))
  wait_for "^COUNT $count\$" "key $* (number $count)"
  local got
  got=$(row 25 | sed 's/ *$//')
  [ "$got" = "$expected" ] || fail "key $*: expected '$expected', got '$got'"
}

# Checks that the terminal left behind is the normal one, in cooked mode.
expect_restored() {
  local how=$1 status=$2
  wait_for "^EXIT=$status\$" "exit status $status after $how"
  for _ in $(seq 1 40); do [ -s "$work/stty" ] && break; sleep 0.05; done
  [ -s "$work/stty" ] || fail "$how: no stty output"
  grep -Eq '(^|[ ;])icanon' "$work/stty" || fail "$how: icanon not restored"
  grep -Eq '(^|[ ;])-icanon' "$work/stty" && fail "$how: still -icanon"
  grep -Eq '(^|[ ;])echo( |$)' "$work/stty" || fail "$how: echo not restored"
  grep -Eq '(^|[ ;])-echo( |$)' "$work/stty" && fail "$how: still -echo"
  grep -Eq '(^|[ ;])isig' "$work/stty" || fail "$how: isig not restored"
  [ "$(tm display -p -t probe '#{alternate_on}')" = 0 ] || fail "$how: alternate screen still on"
  [ "$(tm display -p -t probe '#{cursor_flag}')" = 1 ] || fail "$how: cursor still hidden"
  [ "$(tm display -p -t probe '#{mouse_any_flag}#{mouse_sgr_flag}')" = 00 ] ||
    fail "$how: mouse reporting still on"
}

# --- Keys -----------------------------------------------------------------
start_probe
[ "$(tm display -p -t probe '#{alternate_on}')" = 1 ] || fail "the probe is not on the alternate screen"
expect_key "KEY -59 00 3b" F1
expect_key "KEY -63 00 3f" F5
expect_key "KEY -133 00 85" F11
expect_key "KEY -134 00 86" F12
expect_key "KEY -30 00 1e" M-a
expect_key "KEY -44 00 2c" M-z
expect_key "KEY -50 00 32" M-m
expect_key "KEY -105 00 69" M-F2
expect_key "KEY -113 00 71" M-F10
expect_key "KEY -140 00 8c" M-F12
expect_key "KEY -119 00 77" C-Home
expect_key "KEY -117 00 75" C-End
expect_key "KEY -132 00 84" C-PPage
expect_key "KEY -118 00 76" C-NPage
expect_key "KEY -15 00 0f" BTab
expect_key "KEY -131 00 83" M-=
expect_key "KEY -51 00 33" M-,
expect_key "KEY -120 00 78" M-1
expect_key "KEY -162 00 a2" M-IC
expect_key "KEY -163 00 a3" M-DC
expect_key "KEY -71 00 47" Home
expect_key "KEY -79 00 4f" End
expect_key "KEY -72 00 48" Up
expect_key "KEY -80 00 50" Down
expect_key "KEY -75 00 4b" Left
expect_key "KEY -77 00 4d" Right
expect_key "KEY -73 00 49" PPage
expect_key "KEY -81 00 51" NPage
expect_key "KEY -82 00 52" IC
expect_key "KEY -83 00 53" DC
expect_key "KEY 8 08" BSpace
expect_key "KEY 9 09" Tab
expect_key "KEY 13 0d" Enter
expect_key "KEY 25 19" C-y
expect_key "KEY 3 03" C-c
expect_key "KEY 27 1b" Escape
expect_key "KEY 97 61" a
expect_key "KEY 130 82" -l "é"
expect_key "CLICK 5 10" -H 1b 5b 3c 30 3b 31 30 3b 35 4d

# Alt with every letter gives its PC scan code; Ctrl with every letter
# 1-26 (raw mode: Ctrl+C, Ctrl+S, Ctrl+Q, Ctrl+Z are keys, not signals or
# flow control).
scans=(30 48 46 32 18 33 34 35 23 36 37 38 50 49 24 25 16 19 31 20 22 47 17 45 21 44)
i=0
for letter in a b c d e f g h i j k l m n o p q r s t u v w x y z; do
  scan=${scans[$i]}
  expect_key "KEY -$scan 00 $(printf '%02x' "$scan")" "M-$letter"
  expect_key "KEY $((i + 1)) $(printf '%02x' $((i + 1)))" "C-$letter"
  i=$((i + 1))
done
for digit in 1 2 3 4 5 6 7 8 9 0; do
  code=$((digit == 0 ? 129 : 119 + digit))
  expect_key "KEY -$code 00 $(printf '%02x' "$code")" "M-$digit"
done

# A broken sequence types nothing; the key after it still arrives.
tm send-keys -t probe -H 1b 5b 31 3b 1b 5b 41
count=$((count + 1))
wait_for "^COUNT $count\$" "the key after a broken sequence"
[ "$(row 25 | sed 's/ *$//')" = "KEY -72 00 48" ] || fail "broken sequence: got '$(row 25)'"

# --- Box characters, colours, control bytes as glyphs ----------------------
row 3 | grep -q '╔═*Kit Probe═*╗' || fail "window frame not drawn: $(row 3)"
row 9 | grep -q '╚═*╝' || fail "window bottom not drawn: $(row 9)"
row 5 | grep -q 'Box: ┌─┬─┐ │ ╔═╗ ░▒▓█' || fail "box characters wrong: $(row 5)"
row 14 | grep -q 'Esc byte:←•' || fail "control bytes not shown as glyphs: $(row 14)"
colours=$(tm capture-pane -p -e -t probe)
frame=$(printf '%s\n' "$colours" | sed -n 3p)
case $frame in
  *$'\e[97m\e[44m'*|*$'\e[97;44m'*|*$'\e[44m\e[97m'*) ;;
  *) fail "window frame not bright white on blue: $(printf '%s' "$frame" | cat -v)" ;;
esac
strip=$(printf '%s\n' "$colours" | sed -n 12p)
# PC colour 4 is red (SGR 31), 9 light blue (SGR 94), 14 yellow (SGR 93).
for want in $'\e[31m4' $'\e[94m9' $'\e[93mE' $'\e[34m1'; do
  case $strip in *"$want"*) ;; *) fail "colour strip lacks $(printf '%s' "$want" | cat -v): $(printf '%s' "$strip" | cat -v)" ;; esac
done
printf '%s\n' "$colours" | sed -n 13p | grep -q $'\e\[5m' || fail "blink not sent"

# --- Pick menu and field editor --------------------------------------------
tm send-keys -t probe F2
count=$((count + 1))
wait_for '┌──Menu──┐' "the pick menu"
row 16 | grep -q '│ First  │' || fail "menu item not drawn: $(row 16)"
tm send-keys -t probe Down Enter
wait_for '^MENU 2 7168' "the menu's result"
row 15 | grep -q 'Menu' && fail "menu not removed"
tm send-keys -t probe F3
count=$((count + 1))
tm send-keys -t probe h e l l o Left Left X Enter
wait_for '^FIELD 1 \[helXo\]' "the field editor's result"

# --- Command shell: normal screen while it runs, full repaint after --------
tm send-keys -t probe F8
count=$((count + 1))
wait_for 'SHELL RAN' "the shell command's output"
[ "$(tm display -p -t probe '#{alternate_on}')" = 0 ] || fail "the shell runs on the alternate screen"
wait_for '^SHELL 0' "the probe back after the shell"
[ "$(tm display -p -t probe '#{alternate_on}')" = 1 ] || fail "not back on the alternate screen"
row 3 | grep -q 'Kit Probe' || fail "screen not repainted after the shell"

# --- Too small a window: a notice, then a repaint ---------------------------
tm resize-window -t probe -x 60 -y 20
wait_for 'Please make the window at least 80 x 25' "the small-window notice"
tm resize-window -t probe -x 80 -y 25
wait_for 'Kit Probe' "the repaint after growing"
row 23 | grep -q '^SHELL 0' || fail "screen not repainted whole after growing"
expect_key "KEY -60 00 3c" F2 >/dev/null
tm send-keys -t probe Escape
wait_for '^MENU 0 256' "Esc on the menu"

# --- SIGTERM restores the terminal ------------------------------------------
kill -TERM "$(cat "$work/pid")"
expect_restored SIGTERM 143

# --- Other ends: F10, exit() from the menu, more signals --------------------
start_probe
tm send-keys -t probe F10
expect_restored F10 0

start_probe
tm send-keys -t probe F2
wait_for '┌──Menu──┐' "the pick menu"
tm send-keys -t probe Up Enter
wait_for '^MENU 3' "the menu's Quit"
tm send-keys -t probe x
expect_restored "exit from the menu" 0

for sig in HUP INT QUIT SEGV ABRT; do
  start_probe
  num=$(kill -l "$sig")
  kill -"$sig" "$(cat "$work/pid")"
  expect_restored "SIG$sig" $((128 + num))
done

# --- A stop from outside gives the terminal back; fg takes it again ---------
# Run from an interactive shell with job control, as a user would.
cleanup_session
rm -f "$work/pid" "$work/stty"
tm new-session -d -s probe -x 80 -y 25 -e LANG=C.UTF-8 \
  "bash --norc --noprofile -i" || fail "tmux could not start bash"
wait_for '[$#] *$' "the shell prompt"
tm send-keys -t probe "sh -c 'echo \$\$ > $work/pid; exec $probe'" Enter
wait_for '^READY' "the probe to start from the shell"
kill -TSTP "$(cat "$work/pid")"
wait_display '#{alternate_on}' 0 "the normal screen while stopped"
wait_for 'Stopped' "the shell to report the stopped job"
tm send-keys -t probe "stty -a > $work/stty" Enter
for _ in $(seq 1 40); do [ -s "$work/stty" ] && break; sleep 0.05; done
grep -Eq '(^|[ ;])-icanon' "$work/stty" && fail "stopped: still -icanon"
grep -Eq '(^|[ ;])icanon' "$work/stty" || fail "stopped: icanon not restored"
tm send-keys -t probe "fg" Enter
wait_display '#{alternate_on}' 1 "the alternate screen after fg"
wait_for 'Kit Probe' "the repaint after fg"
count=0
expect_key "KEY -59 00 3b" F1
tm send-keys -t probe F10
wait_display '#{alternate_on}' 0 "the end after fg"

# --- F7 ends keeping the window in the normal screen ------------------------
start_probe
tm send-keys -t probe F7
wait_for '^EXIT=0$' "the end keeping the window"
tm capture-pane -p -t probe | grep -q '╔═*Kit Probe═*╗' || fail "the window was not kept"
tm capture-pane -p -e -t probe | grep -q $'\e\[97m\e\[44m\|\e\[97;44m' || fail "the kept window lost its colours"
expect_restored "F7" 0

echo "kit probe terminal test passed"
