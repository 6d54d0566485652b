#!/usr/bin/env bash
# tesport sync with the real engines: a private Radicale server on
# 127.0.0.1 (a free port, its own storage and config in the scratch
# folder, no authentication), vdirsyncer pairing the card file's vdir with
# it, and a second vdirsyncer pair with a folder that stands for a phone.
# A card file is imported and synced up; on the "phone" a contact is added
# and one edited; synced down, the cards show both. A card edited in
# tessel (tmux at 80 x 25) and saved, synced up, reaches the "phone".
# Fails, never skips, when Radicale or vdirsyncer cannot start.
set -u

name=tesport_sync
session=tessel
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
tesport=$build/tesport
[ -x "$tesport" ] || fail "no tesport at $tesport (build the tesport target)"
command -v radicale >/dev/null || fail "radicale is not installed (scripts/bootstrap installs it)"
command -v vdirsyncer >/dev/null || fail "vdirsyncer is not installed (scripts/bootstrap installs it)"
radicale_pid=
trap '[ -n "$radicale_pid" ] && kill "$radicale_pid" 2>/dev/null; cleanup' EXIT
on_fail() {
  echo "--- radicale log ---"; tail -20 "$work/radicale.log" 2>/dev/null
  echo "--- last step ---"; cat "$work/step.log" 2>/dev/null
  echo "--- files ---"; ls -l "$work/cards" "$work/cards/vdir" "$work/phone" 2>/dev/null
}
step() { "$@" > "$work/step.log" 2>&1 || fail "$* failed"; }

# The server, on a port nobody holds.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/radicale" "$work/cards/vdir" "$work/phone" "$work/status"
cat > "$work/radicale.conf" <<CONF
[server]
hosts = 127.0.0.1:$port
[auth]
type = none
[storage]
filesystem_folder = $work/radicale/collections
[logging]
level = warning
CONF
radicale --config "$work/radicale.conf" > "$work/radicale.log" 2>&1 &
radicale_pid=$!
python3 - "$port" <<'PY' || fail "radicale did not start on 127.0.0.1:$port"
import socket, sys, time
for _ in range(100):
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), 0.2).close()
        sys.exit(0)
    except OSError:
        time.sleep(0.1)
sys.exit(1)
PY
# The address book on the server.
python3 - "$port" <<'PY' || fail "the address book could not be made on the server"
import base64, http.client, sys
body = ('<?xml version="1.0"?><mkcol xmlns="DAV:" xmlns:CR="urn:ietf:params:xml:ns:carddav"><set><prop>'
        '<resourcetype><collection/><CR:addressbook/></resourcetype></prop></set></mkcol>')
c = http.client.HTTPConnection("127.0.0.1", int(sys.argv[1]), timeout=10)
c.request("MKCOL", "/tessel/contacts/", body, {"Authorization": "Basic " + base64.b64encode(b"tessel:x").decode(),
                                               "Content-Type": "application/xml"})
sys.exit(0 if c.getresponse().status == 201 else 1)
PY

config=$work/vdirsyncer.conf
storage() {
  printf '[storage %s_folder]\ntype = "filesystem"\npath = "%s/"\nfileext = ".vcf"\n\n' "$1" "$2"
  printf '[storage %s_server]\ntype = "carddav"\nurl = "http://127.0.0.1:%s/tessel/contacts/"\n' "$1" "$port"
  printf 'username = "tessel"\npassword = "x"\n\n'
  printf '[pair %s]\na = "%s_folder"\nb = "%s_server"\ncollections = null\n\n' "$1" "$1" "$1"
}
{
  printf '[general]\nstatus_path = "%s/status/"\n\n' "$work"
  storage cards "$work/cards/vdir"
  storage phone "$work/phone"
} > "$config"
vds() { step vdirsyncer -c "$config" "$@"; }
vds discover
cd "$work/cards" || fail "no cards folder"

# A card file, synced up to the server and down to the phone.
printf '%s\r\n' \
  'BEGIN:VCARD' 'VERSION:3.0' 'FN:Ada Lovelace' 'TEL:+44 20 7946 0001' 'EMAIL:ada@example.com' 'END:VCARD' \
  'BEGIN:VCARD' 'VERSION:3.0' 'FN:Charles Babbage' 'TEL:+44 20 7946 0002' 'NOTE:Difference engine' 'END:VCARD' \
  > contacts.vcf
step "$tesport" import contacts.vcf address
step "$tesport" sync address vdir
[ "$(ls vdir | wc -l)" -eq 2 ] || fail "the first sync should write two vCards"
vds sync cards
vds sync phone
[ "$(ls "$work/phone" | wc -l)" -eq 2 ] || fail "the phone should have both contacts"
ada=$(grep -l '^FN:Ada Lovelace' "$work"/phone/*.vcf) || fail "Ada on the phone"

# On the phone: Ada's number edited, a contact added.
sed -i 's/^\(TEL[^:]*:\)+44 20 7946 0001/\1+44 20 7946 9999/' "$ada"
grep -q '9999' "$ada" || fail "the phone's edit"
printf '%s\r\n' 'BEGIN:VCARD' 'VERSION:3.0' 'UID:phone-grace' 'FN:Grace Hopper' 'TEL:+1 202 555 0199' \
  'EMAIL:grace@example.com' 'END:VCARD' > "$work/phone/phone-grace.vcf"
vds sync phone
vds sync cards
step "$tesport" sync address vdir
grep -q 'Ada Lovelace' "$work/step.log" || fail "the sync should name Ada's changed card"
[ "$(wc -c < ADDRESS.TSL)" -eq 768 ] || fail "ADDRESS.TSL should hold three cards"
card_line() {  # card_line CARD LINE: the text of a line of a card
  local offsets=(0 0 35 70 105 140 175 195 215 235) widths=(0 35 35 35 35 35 20 20 20 20)
  dd if=ADDRESS.TSL bs=1 skip=$((($1 - 1) * 256 + ${offsets[$2]})) count=${widths[$2]} 2>/dev/null | sed 's/ *$//'
}
[ "$(card_line 1 4)" = "+44 20 7946 9999" ] || fail "card 1 should show the phone's number, not [$(card_line 1 4)]"
[ "$(card_line 3 1)" = "Grace Hopper" ] || fail "card 3 should be the phone's new contact"
[ "$(card_line 3 5)" = "grace@example.com" ] || fail "card 3's e-mail"

# In tessel: Charles's phone (card 2, line 4) edited and saved.
tm new-session -d -s tessel -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color -e ESCDELAY=30 \
  "sh -c '$tessel address; echo EXIT=\$?; sleep 60'" || fail "tmux could not start tessel"
wait_for 'Main Menu' "the main menu"
keys Escape
wait_for 'F5\]∙NOTE' "the record editor"
keys NPage
wait_cells 8 28 "Charles Babbage" "card 2"
keys Down Down Down C-y
keys -l '+44 20 7946 0042'
wait_cells 11 28 "+44 20 7946 0042" "the typed number"
# While tessel holds the file, sync changes nothing.
"$tesport" sync address vdir > "$work/in_use.log" 2>&1 && fail "sync should be refused while tessel has the file"
grep -q 'File In Use' "$work/in_use.log" || fail "the refusal should say File In Use"
keys Escape
wait_for 'Main Menu' "the main menu after the edit"
keys F7
wait_for 'F7/File Quick Saved' "the quick save"
keys F10
wait_for '^EXIT=0$' "F10 ends tessel"

step "$tesport" sync address vdir
vds sync cards
vds sync phone
charles=$(grep -l '^FN:Charles Babbage' "$work"/phone/*.vcf) || fail "Charles on the phone"
grep -q '^TEL[^:]*:+44 20 7946 0042' "$charles" || fail "the phone should show the number edited in tessel"
grep -q '^NOTE:Difference engine' "$charles" || fail "Charles's note is kept"
[ "$(ls "$work/phone" | wc -l)" -eq 3 ] || fail "the phone should have three contacts, no duplicate"
step "$tesport" sync address vdir
[ -s "$work/step.log" ] && grep -qv 'in step: 0 changes' "$work/step.log" && fail "a last sync should have nothing to do"
echo "ok: tesport sync with Radicale and vdirsyncer, both ways, and an edit in tessel"
