#!/usr/bin/env bash
# Runs the real tesconv: at its prompt under tmux, and with answers piped
# into standard input. Usage: tesconv_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: tesconv_test.sh BUILD_DIR}" && pwd)
program="$build/tesconv"
[ -x "$program" ] || { echo "FAIL: $program is not built"; exit 1; }
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }

socket="tesconv-test-$$"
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
check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    echo "FAIL: $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

# Waits until the pane shows TEXT; gives up after about 5 seconds.
wait_for() {
  for _ in $(seq 50); do
    if tmux -L "$socket" capture-pane -p -t conv | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "FAIL: the screen never showed [$1]:"
  tmux -L "$socket" capture-pane -p -t conv
  failures=$((failures + 1))
  return 1
}

# Starts tesconv at the prompt in a fresh pane; it shows "status=N" when it ends.
start_at_prompt() {
  tmux -L "$socket" kill-session -t conv 2>/dev/null || true
  tmux -L "$socket" -f /dev/null new-session -d -s conv -x 100 -y 10 -c "$work" \
    "'$program'; echo status=\$?; sleep 60"
  wait_for "Enter a file name to convert, ex>ADDRESS.TSL:"
}

# --- at the prompt, as a user types ---
printf 'ab\0\0cd\0' > "$work/address.tsl"
start_at_prompt
tmux -L "$socket" send-keys -t conv "ADDRESS.TSL" Enter
wait_for "status=0"
check "typed name converted" "ab  cd " "$(cat "$work/address.tsl")"
check "prompt and answer on one line" "Enter a file name to convert, ex>ADDRESS.TSL: ADDRESS.TSL" \
  "$(tmux -L "$socket" capture-pane -p -t conv | head -1 | sed 's/ *$//')"
check "no work file left" "no" "$([ -e "$work/Temp.@@@" ] && echo yes || echo no)"

start_at_prompt
tmux -L "$socket" send-keys -t conv Enter
wait_for "status=0"
check "Enter alone touches nothing" "address.tsl" "$(ls "$work")"

start_at_prompt
tmux -L "$socket" send-keys -t conv "NOSUCH.TSL" Enter
wait_for "status=2"
tmux -L "$socket" capture-pane -p -t conv | grep -qF "error 2: NOSUCH.TSL" \
  && echo "ok: missing file reported with its error code" \
  || { echo "FAIL: no error message for a missing file"; failures=$((failures + 1)); }

# A name that holds a terminal command (set the window title) is shown
# with its control bytes visible, never obeyed by the terminal.
start_at_prompt
tmux -L "$socket" select-pane -t conv -T "before"
tmux -L "$socket" send-keys -t conv -H 1b 5d 30 3b 50 57 4e 45 44 07
tmux -L "$socket" send-keys -t conv Enter
wait_for "status=2"
tmux -L "$socket" capture-pane -p -t conv | grep -qF 'error 2: ^[]0;PWNED^G: open' \
  && echo "ok: control bytes of the typed name shown as ^[ and ^G" \
  || { echo "FAIL: the typed name's control bytes are not shown:"; tmux -L "$socket" capture-pane -p -t conv; failures=$((failures + 1)); }
check "the terminal's title is untouched" "before" "$(tmux -L "$socket" display-message -p -t conv '#{pane_title}')"

# --- answers through a pipe ---
run_piped() {  # run_piped ANSWER -> exit status
  set +e
  (cd "$work" && printf '%s' "$1" | "$program" >/dev/null 2>&1)
  local status=$?
  set -e
  echo "$status"
}

check "end of input without a line" "0" "$(run_piped "")"
mkdir "$work/CARDS"
check "directory refused" "21" "$(run_piped $'CARDS\n')"
check "missing file refused" "2" "$(run_piped $'MISSING.TSL\n')"
check "missing file not created" "no" "$([ -e "$work/MISSING.TSL" ] && echo yes || echo no)"

name64=$(printf 'n%.0s' $(seq 60)).TSL
printf '\0x\0' > "$work/$name64"
check "64-character name" "0" "$(run_piped "$name64"$'\n')"
check "64-character name converted" " x " "$(cat "$work/$name64")"
printf '\0' > "$work/$name64"
check "longer name cut to 64" "0" "$(run_piped "${name64}MORE"$'\n')"
check "cut name converted" " " "$(cat "$work/$name64")"

# Permissions as an ordinary user sees them (root reads and writes
# everything, so as root the program runs as "nobody").
as_user() {
  if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null || { echo "FAIL: setpriv is needed to run as an ordinary user"; return 99; }
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  else
    "$@"
  fi
}
run_as_user() {  # run_as_user DIR ANSWER -> exit status
  set +e
  (cd "$1" && printf '%s' "$2" | as_user "$program" >/dev/null 2>&1)
  local status=$?
  set -e
  echo "$status"
}
chmod 755 "$work"
mkdir -m 777 "$work/perm" && mkdir "$work/perm/ro"
printf 'a\0' > "$work/perm/SECRET.TSL" && chmod 000 "$work/perm/SECRET.TSL"
check "unreadable file refused" "13" "$(run_as_user "$work/perm" $'SECRET.TSL\n')"
printf 'b\0' > "$work/perm/ro/CARDS.TSL" && chmod 666 "$work/perm/ro/CARDS.TSL" && chmod 555 "$work/perm/ro"
check "unwritable directory refused" "13" "$(run_as_user "$work/perm/ro" $'CARDS.TSL\n')"
check "file in the unwritable directory unchanged" "$(printf 'b\0' | od -An -c)" "$(od -An -c "$work/perm/ro/CARDS.TSL")"
check "no work file in the unwritable directory" "CARDS.TSL" "$(ls -A "$work/perm/ro")"
chmod 755 "$work/perm/ro"

# A large file comes out as tr would make it.
head -c 30000000 /dev/urandom > "$work/BIG.TSL"
tr '\0' ' ' < "$work/BIG.TSL" > "$work/expected"
check "large file" "0" "$(run_piped $'BIG.TSL\n')"
check "large file converted byte for byte" "same" "$(cmp -s "$work/BIG.TSL" "$work/expected" && echo same || echo differs)"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all tesconv terminal checks passed"
