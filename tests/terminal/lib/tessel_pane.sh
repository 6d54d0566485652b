# Shared by the terminal tests that drive tessel: a tmux server of the
# test's own, a scratch directory, and helpers that read and type into the
# pane. Source it with the test's arguments after setting `name` (the
# socket's prefix); the pane read is the session named in $session
# ("tessel" unless the test sets another). A test may define on_fail to
# print more when it fails.
set -u

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
tessel=$build/tessel
socket=${name:?set name before sourcing}$$
work=$(mktemp -d)
session=${session:-tessel}

tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { tm kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- pane ---" >&2
  tm capture-pane -p -t "$session" >&2 2>/dev/null
  if declare -F on_fail >/dev/null; then on_fail >&2; fi
  exit 1
}

# Waits (about 5 s at most) until the pane matches an extended regex.
wait_for() {
  local pattern=$1 what=${2:-$1}
  for _ in $(seq 1 100); do
    if tm capture-pane -p -t "$session" 2>/dev/null | grep -Eq -- "$pattern"; then return 0; fi
    sleep 0.05
  done
  fail "timed out waiting for: $what"
}

row() { tm capture-pane -p -t "$session" | sed -n "$1p"; }
keys() { tm send-keys -t "$session" "$@"; }
# Row ROW, columns FROM … FROM+LENGTH-1 (1-based).
cells() { local line; line=$(row "$1"); printf '%s' "${line:$(($2 - 1)):$3}"; }
wait_cells() {  # wait_cells ROW FROM TEXT WHAT
  for _ in $(seq 1 100); do
    [ "$(cells "$1" "$2" "${#3}")" = "$3" ] && return 0
    sleep 0.05
  done
  fail "$4: row $1 from column $2 shows [$(cells "$1" "$2" "${#3}")], not [$3]"
}

command -v tmux >/dev/null || fail "tmux is not installed"
# A session for the whole test: ending one of the test's own sessions then
# never leaves the server without one, so it never exits while the next
# starts on the same socket.
tm new-session -d -s keeper -x 80 -y 25 "sleep 3600" || fail "tmux could not start its server"
[ -x "$tessel" ] || fail "no tessel at $tessel (build the tessel target)"
