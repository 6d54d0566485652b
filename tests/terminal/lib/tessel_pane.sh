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
# The pane as it looks: each cell's character with its colours and blink,
# except that a blank shows its background only. (A blank has no visible
# foreground, and tmux keeps none for a cell erased in colour, where it
# keeps one for a space written over, so the raw capture may differ where
# the screen does not.) Works on bytes: a multi-byte glyph is its bytes.
visible() {
  tm capture-pane -p -e -t "${1:-$session}" | LC_ALL=C awk '
    # (The capture carries the colours on from one line to the next.)
    BEGIN { sgr = "^\033\\[[0-9;]*m"; fg = 39; bg = 49; rest = "" }
    {
      shown = ""; out = ""; line = $0
      while (length(line) > 0) {
        if (match(line, sgr)) {
          n = split(substr(line, 3, RLENGTH - 3), p, ";")
          if (n == 0) { p[1] = 0; n = 1 }
          for (i = 1; i <= n; i++) {
            v = p[i] + 0
            if (v == 0) { fg = 39; bg = 49; rest = "" }
            else if ((v >= 30 && v <= 39) || (v >= 90 && v <= 97)) fg = v
            else if ((v >= 40 && v <= 49) || (v >= 100 && v <= 107)) bg = v
            else rest = rest ";" v
          }
          line = substr(line, RLENGTH + 1)
          continue
        }
        c = substr(line, 1, 1)
        line = substr(line, 2)
        style = c == " " ? "bg " bg : fg " " bg rest
        if (style != shown) { out = out "<" style ">"; shown = style }
        out = out c
      }
      print out
    }'
}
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
