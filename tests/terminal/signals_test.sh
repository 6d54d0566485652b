#!/usr/bin/env bash
# tessel and Tesview on a real terminal (tmux at 80 x 25) ended by every
# signal whose default action ends a process: each one ends the program
# with that signal, and the terminal is left as it was before (normal
# screen, cooked mode, cursor shown, mouse reporting off); tessel, ended
# from outside while it waits for a key, leaves no lock or backup behind.
# SIGPIPE does not end either program.
set -u

name=signals
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
tesview=$build/Tesview
[ -x "$tesview" ] || fail "no Tesview at $tesview"

cards=$work/cards
mkdir "$cards"
printf '%-255s\011' "Signal card" > "$cards/ADDRESS.TSL"

# Starts PROGRAM in the card directory; it writes its process id first,
# and the shell around it prints the exit status and saves the terminal's
# settings when it ends.
start_program() {  # start_program PROGRAM ARGUMENT SCREEN-TEXT
  tm kill-session -t "$session" >/dev/null 2>&1
  rm -f "$work/pid" "$work/stty"
  tm new-session -d -s "$session" -x 80 -y 25 -c "$cards" -e LANG=C.UTF-8 -e TERM=tmux-256color \
    "sh -c 'echo BEFORE; sh -c \"echo \\\$\\\$ > $work/pid; exec $1 $2\"; echo EXIT=\$?; stty -a > $work/stty; sleep 60'" ||
    fail "tmux could not start"
  wait_for "$3" "$1 to start"
  [ "$(tm display -p -t "$session" '#{alternate_on}')" = 1 ] || fail "$1 is not on the alternate screen"
}

expect_restored() {  # expect_restored HOW STATUS
  local how=$1 status=$2
  wait_for "^EXIT=$status\$" "exit status $status after $how"
  for _ in $(seq 1 40); do [ -s "$work/stty" ] && break; sleep 0.05; done
  [ -s "$work/stty" ] || fail "$how: no stty output"
  grep -Eq '(^|[ ;])-icanon' "$work/stty" && fail "$how: still -icanon"
  grep -Eq '(^|[ ;])-echo( |$)' "$work/stty" && fail "$how: still -echo"
  grep -Eq '(^|[ ;])icanon' "$work/stty" || fail "$how: icanon not restored"
  [ "$(tm display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "$how: alternate screen still on"
  [ "$(tm display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "$how: cursor still hidden"
  [ "$(tm display -p -t "$session" '#{mouse_any_flag}#{mouse_sgr_flag}')" = 00 ] ||
    fail "$how: mouse reporting still on"
  tm capture-pane -p -t "$session" | grep -q '^BEFORE' || fail "$how: the screen from before is not back"
}

signals="TERM HUP INT QUIT USR1 USR2 ALRM PIPE VTALRM PROF XCPU XFSZ SYS TRAP PWR STKFLT IO RTMIN RTMAX SEGV ABRT"
for program in tessel Tesview; do
  case $program in
    tessel) binary=$tessel argument="" ready="Main Menu" ;;
    Tesview) binary=$tesview argument="address" ready="Tesview∙1.0a" ;;
  esac
  for sig in $signals; do
    [ "$sig" = PIPE ] && continue
    start_program "$binary" "$argument" "$ready"
    num=$(kill -l "$sig")
    kill -"$sig" "$(cat "$work/pid")"
    expect_restored "$program, SIG$sig" $((128 + num))
    # A signal from outside, taken while tessel waits for a key, ends it as
    # F10 does: no lock and no backup left (a fault of the program itself
    # cannot be tidied after).
    case $program:$sig in
      tessel:SEGV | tessel:ABRT | tessel:SYS | tessel:TRAP | Tesview:*) ;;
      *) left=$(cd "$cards" && ls | grep '\$' || true)
         [ -z "$left" ] || fail "tessel, SIG$sig: left behind: $left" ;;
    esac
    echo "ok: $program ended by SIG$sig with the terminal restored"
  done

  # SIGPIPE: the program goes on, and still answers its keys.
  start_program "$binary" "$argument" "$ready"
  kill -PIPE "$(cat "$work/pid")"
  sleep 0.2
  [ "$(tm display -p -t "$session" '#{alternate_on}')" = 1 ] || fail "$program: SIGPIPE ended it"
  case $program in
    tessel) keys F10; expect_restored "$program, F10 after SIGPIPE" 0 ;;
    Tesview) keys Escape; expect_restored "$program, Esc after SIGPIPE" 0 ;;
  esac
  echo "ok: $program goes on after SIGPIPE"
done
# A signal that comes while the load's backups are made, after the first
# frame (held up here at their flush), ends tessel in order too.
command -v strace >/dev/null || fail "strace is not installed (scripts/bootstrap installs it)"
start_program strace "-f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=1500000 $tessel" "Main Menu"
traced=$(pgrep -P "$(cat "$work/pid")" | head -1)
[ -n "$traced" ] || fail "no tessel under strace"
kill -TERM "$traced"
expect_restored "tessel, SIGTERM while its backups are made" $((128 + 15))
left=$(cd "$cards" && ls | grep '\$' || true)
[ -z "$left" ] || fail "tessel, SIGTERM while its backups are made: left behind: $left"
echo "ok: tessel ended by SIGTERM while its backups are made ends as F10 does"

# A signal from outside while the F6 shell runs waits for the shell: when
# it ends, tessel ends as F10 does, leaving no lock or backup.
start_program "$tessel" "" "Main Menu"
keys F6
wait_for 'EXIT' "the shell's notice"
kill -TERM "$(cat "$work/pid")"
sleep 0.3
tm send-keys -t "$session" 'echo SHELL-GOES-ON' Enter
wait_for '^SHELL-GOES-ON$' "the shell to go on after tessel's SIGTERM"
tm send-keys -t "$session" 'exit' Enter
expect_restored "tessel, SIGTERM in the F6 shell" $((128 + 15))
left=$(cd "$cards" && ls | grep '\$' || true)
[ -z "$left" ] || fail "tessel, SIGTERM in the F6 shell: left behind: $left"
echo "ok: tessel ended by SIGTERM in the F6 shell ends as F10 does once the shell ends"

echo "all signal checks passed"
