#!/usr/bin/env bash
# tessel printing through a real spooler: a private CUPS scheduler (its own
# configuration, spool, state and socket in the test's scratch directory;
# nothing system-wide is touched) with one raw queue whose device is a
# file. The user prints an envelope from tessel under tmux with
# TESSEL_PRINTER='|lp -h SOCKET -d QUEUE -o raw'; the file the queue wrote
# holds exactly the golden bytes of the envelope.
set -u

name=tessel_cups
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"

golden=$(cd "$(dirname "$0")/../scenario/print/golden" && pwd)
cupsd=/usr/sbin/cupsd
command -v lp >/dev/null || fail "lp is not installed (scripts/bootstrap installs cups-client)"
command -v lpadmin >/dev/null || fail "lpadmin is not installed (scripts/bootstrap installs cups)"
[ -x "$cupsd" ] || fail "cupsd is not installed (scripts/bootstrap installs cups)"

# The scheduler runs its backends as an unprivileged user, which must
# reach the scratch directory.
chmod 755 "$work"
cups=$work/cups
mkdir -p "$cups/conf" "$cups/spool" "$cups/tmp" "$cups/cache" "$cups/state" "$cups/log" "$cups/bin/backend" "$cups/out"
chmod 777 "$cups/out"
cups_socket=$cups/cups.sock

cat > "$cups/conf/cupsd.conf" <<CONF
Listen $cups_socket
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
cat > "$cups/conf/cups-files.conf" <<CONF
ServerRoot $cups/conf
RequestRoot $cups/spool
TempDir $cups/tmp
CacheDir $cups/cache
StateDir $cups/state
ServerBin $cups/bin
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
Printcap $cups/printcap
CONF

# The scheduler's own programs, and one backend of the test's: the queue's
# device is a file, named in its URI (tesselfile:/path), to which the
# backend appends each job exactly as the queue hands it on.
for program in /usr/lib/cups/*; do
  [ "$(basename "$program")" = backend ] || ln -s "$program" "$cups/bin/"
done
cat > "$cups/bin/backend/tesselfile" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct tesselfile "Unknown" "Tessel test file"'; exit 0; fi
out=${DEVICE_URI#tesselfile:}
if [ $# -ge 6 ]; then cat "$6" >> "$out"; else cat >> "$out"; fi
BACKEND
chmod 755 "$cups/bin/backend/tesselfile"

"$cupsd" -f -c "$cups/conf/cupsd.conf" -s "$cups/conf/cups-files.conf" > "$cups/log/cupsd.out" 2>&1 &
cupsd_pid=$!
stop_cupsd() {
  kill "$cupsd_pid" 2>/dev/null
  wait "$cupsd_pid" 2>/dev/null
  cleanup
}
trap stop_cupsd EXIT
on_fail() {
  echo "--- cupsd ---"
  cat "$cups/log/cupsd.out" 2>/dev/null
  tail -20 "$cups/log/error_log" 2>/dev/null
}

for _ in $(seq 1 100); do
  [ -S "$cups_socket" ] && lpstat -h "$cups_socket" -r 2>/dev/null | grep -q 'is running' && break
  kill -0 "$cupsd_pid" 2>/dev/null || fail "the private CUPS scheduler could not start"
  sleep 0.1
done
lpstat -h "$cups_socket" -r 2>/dev/null | grep -q 'is running' || fail "the private CUPS scheduler did not come up on $cups_socket"

queue=tessel_raw
printed=$cups/out/printed.bin
lpadmin -h "$cups_socket" -p "$queue" -E -v "tesselfile:$printed" >/dev/null 2>&1 || fail "lpadmin could not add the raw queue"

mkdir "$work/cards"
cp "$golden/one_card.TSL" "$work/cards/ADDRESS.TSL"
tm new-session -d -s tessel -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color \
  -e "TESSEL_PRINTER=|lp -h $cups_socket -d $queue -o raw" "sh -c '$tessel; echo EXIT=\$?; sleep 60'" ||
  fail "tmux could not start"
wait_for 'Main Menu' "the main menu"

keys Down Enter
wait_for 'LASER PRINTERS' "the print menu"
keys Enter
wait_for 'Limit Print\?' "the Limit Print question"
keys Down Enter
wait_for 'Center or Right Envelope Feed C or R' "the feed question"
keys r Enter
wait_for 'Load Envelope & Ready Printer, Strike any key to Continue' "the ready-printer prompt"
keys Space
wait_for 'Main Menu' "the main menu after the job"
row 22 | grep -q 'PRINTER PROBLEM' && fail "the spooler reported a printer problem"
# lp's "request id is …" never reaches the screen.
tm capture-pane -p -t tessel | grep -q 'request id' && fail "the spooler's output reached the screen"

for _ in $(seq 1 200); do
  cmp -s "$printed" "$golden/laser_envelope_three_lines_feed_r.bin" && break
  sleep 0.05
done
[ -f "$printed" ] || fail "the queue wrote no file"
cmp "$printed" "$golden/laser_envelope_three_lines_feed_r.bin" >&2 || fail "the queue's file is not the envelope's golden bytes"

keys F10
wait_for 'EXIT=0' "tessel's exit"
echo "PASS"
