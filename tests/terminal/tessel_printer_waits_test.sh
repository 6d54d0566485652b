#!/usr/bin/env bash
# A printer that never answers, on a real terminal (tmux at 80 x 25): a
# named pipe without a reader as TESSEL_PRINTER is a printer that cannot
# be opened (the printer-problem message at once, the program goes on); a
# spooler that never ends is given up with Esc (stopped, the message, its
# last lines of standard error in tessel-print.log); a spooler that fails
# leaves its lines there too; SIGTERM during the wait ends the program as
# F10 does. No lock or backup is left behind.
set -u

name=tessel_printer_waits
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
on_fail() { echo "--- files ---"; ls -la "$work/cards" 2>/dev/null; cat "$work/cards/tessel-print.log" 2>/dev/null; }

golden=$(cd "$(dirname "$0")/../scenario/print/golden" && pwd)
mkdir "$work/cards"
cp "$golden/one_card.TSL" "$work/cards/ADDRESS.TSL"
mkfifo "$work/fifo"
# A spooler that reads nothing, says why on its standard error and never
# ends (the sleep's length marks it among the processes), and one that
# fails.
marker=$((4000 + $$ % 1000))
cat > "$work/stuck" <<EOF
#!/bin/sh
echo "stuck: the printer is asleep" >&2
exec sleep $marker
EOF
cat > "$work/failing" <<'EOF'
#!/bin/sh
cat > /dev/null
echo "lp: The printer or class does not exist." >&2
exit 3
EOF
chmod +x "$work/stuck" "$work/failing"

start_tessel() {  # SESSION PRINTER
  session=$1
  tm new-session -d -s "$session" -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color \
    -e ESCDELAY=30 -e "TESSEL_PRINTER=$2" "sh -c '$tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
  wait_for 'Main Menu' "the main menu"
}
# The laser envelope of the shown card, up to its ready-printer prompt and
# the key that starts it.
print_envelope() {
  keys Down Enter
  wait_for 'LASER PRINTERS' "the print menu"
  keys Enter
  wait_for 'Limit Print\?' "the Limit Print question"
  keys Down Enter
  wait_for 'Center or Right Envelope Feed C or R' "the feed question"
  keys c Enter
  wait_for 'Load Envelope & Ready Printer, Strike any key to Continue' "the ready-printer prompt"
  keys Space
}
no_companions_left() {
  local left
  left=$(cd "$work/cards" && ls | grep '\$' || true)
  [ -z "$left" ] || fail "$1: left behind: $left"
}
spooler_gone() { ! pgrep -x sleep -a | grep -q " $marker\$"; }

# A named pipe nobody reads: refused at once, at the laser set-up.
start_tessel fifo "$work/fifo"
keys Down Enter
wait_for 'LASER PRINTERS' "the print menu"
keys Enter
wait_for 'Limit Print\?' "the Limit Print question"
keys Down Enter
wait_for 'PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT' "the printer-problem message for the pipe"
keys Space
wait_for 'Main Menu' "the main menu after the problem"
keys F10
wait_for '^EXIT=0$' "the end after F10"
no_companions_left "after the pipe"

# A spooler that never ends: the job waits, keys are read, Esc gives up.
start_tessel stuck "|$work/stuck"
print_envelope
wait_for 'Printing in Progress' "the job under way"
sleep 0.3
keys Escape
wait_for 'PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT' "the printer-problem message after Esc"
for _ in $(seq 1 60); do spooler_gone && break; sleep 0.05; done
spooler_gone || fail "the spooler was not stopped"
grep -q 'stuck: the printer is asleep' "$work/cards/tessel-print.log" || fail "the spooler's line in the log"
grep -q "|$work/stuck: stopped" "$work/cards/tessel-print.log" || fail "the log says the spooler was stopped"
keys Space
wait_for 'Main Menu' "the main menu after the problem"

# A spooler that fails: its last lines are in the log, rewritten.
tm kill-session -t stuck
start_tessel failing "|$work/failing"
print_envelope
wait_for 'PRINTER PROBLEM/HIT ANY KEY/READY PRINTER THEN RESTART PRINT' "the printer-problem message of the failed spooler"
grep -q 'exit status 3' "$work/cards/tessel-print.log" || fail "the log gives the exit status"
grep -q 'lp: The printer or class does not exist.' "$work/cards/tessel-print.log" || fail "the spooler's line in the log"
grep -q 'asleep' "$work/cards/tessel-print.log" && fail "the log holds the last failing job only"
keys Space
wait_for 'Main Menu' "the main menu"
keys F10
wait_for '^EXIT=0$' "the end after F10"
no_companions_left "after the failed spooler"

# SIGTERM while the program waits for the spooler: an orderly end.
start_tessel term "|$work/stuck"
print_envelope
wait_for 'Printing in Progress' "the job under way"
pid=$(pgrep -P "$(tm list-panes -t term -F '#{pane_pid}')" -x tessel)
[ -n "$pid" ] || fail "no tessel process"
kill -TERM "$pid"
wait_for '^EXIT=143$' "the end by SIGTERM"
tm capture-pane -p -t term | grep -q 'Main Menu' && fail "the terminal's own screen is back"
for _ in $(seq 1 60); do spooler_gone && break; sleep 0.05; done
spooler_gone || fail "the spooler was not stopped at the end"
no_companions_left "after SIGTERM"

echo "PASS: a pipe without a reader refused, a stuck spooler given up with Esc, a failed spooler logged, SIGTERM during the wait ends in order"
