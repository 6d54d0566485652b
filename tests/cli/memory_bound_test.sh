#!/usr/bin/env bash
# Hostile inputs against bounded memory: a page bomb for tesprint (a reset,
# then "x", CR and a form feed a million times) and a million tiny vCards
# for tesport, each under a 512 MB address-space limit. Each program ends
# with its message and its documented exit status and writes nothing.
# A sanitizer build reserves more address space than the limit allows, so
# there the programs run without it (the message, status and files are
# checked all the same).
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"

limit=(prlimit --as=536870912)
if ldd "$build/tesport" 2>/dev/null | grep -q libasan; then limit=(); fi

python3 - <<'PY'
with open("bomb.job", "wb") as f:
    f.write(b"\x1bE" + b"x\r\x0c" * 1000000)
with open("million.vcf", "w") as f:
    f.write("".join("BEGIN:VCARD\r\nFN:c%d\r\nEND:VCARD\r\n" % i for i in range(1000000)))
with open("million.csv", "w") as f:
    f.write("Name,Phone\r\n" + "".join("c%d,%d\r\n" % (i, i) for i in range(1000000)))
with open("million.abook", "w") as f:
    f.write("[format]\nprogram=abook\n\n" + "".join("[%d]\nname=c%d\nphone=%d\n\n" % (i, i, i) for i in range(1000000)))
PY

expect() {  # expect WHAT STATUS MESSAGE -- COMMAND...
  local what=$1 status=$2 message=$3 got=0
  shift 4
  "${limit[@]}" "$@" >out 2>err || got=$?
  [ "$got" -eq "$status" ] || fail "$what: exit status $got, not $status: $(head -c 300 err)"
  grep -qF -- "$message" err || fail "$what: no \"$message\" on standard error: $(head -c 300 err)"
  [ ! -s out ] || fail "$what: wrote $(stat -c %s out) bytes to standard output"
  local left
  left=$(ls -A | grep -v -x -e bomb.job -e million.vcf -e million.csv -e million.abook -e out -e err || true)
  [ -z "$left" ] || fail "$what: left files: $left"
}

expect "tesprint, page bomb to standard output" 3 "has more than 10000 pages (--max-pages); no PDF written" -- \
  "$build/tesprint" bomb.job
expect "tesprint, page bomb to a file" 3 "has more than 10000 pages (--max-pages); no PDF written" -- \
  "$build/tesprint" -o bomb.pdf bomb.job
# Past the page limit the memory runs out: a message, never an abort.
if [ ${#limit[@]} -gt 0 ]; then
  expect "tesprint, page bomb with no page limit" 3 "out of memory; no PDF written" -- \
    "$build/tesprint" --max-pages 100000000 -o bomb.pdf bomb.job
fi

expect "tesport, a million contacts" 1 "would hold 2403 or more cards, but a card file holds at most 1201; nothing written" -- \
  "$build/tesport" import million.vcf address
expect "tesport, a million contacts with --drop-notes" 1 "would hold 2403 or more cards" -- \
  "$build/tesport" import --drop-notes million.vcf address
expect "tesport, a million contacts with --split" 1 \
  "the sources hold more than 60050 contacts, which would need more than 50 card files, the most --split writes; nothing written" -- \
  "$build/tesport" import --split million.vcf address
# CSV and abook's file are read in pieces too: their million contacts are
# refused within 10 MB (reading them whole took some 860 MB and 1 GB).
if [ ${#limit[@]} -gt 0 ]; then limit=(prlimit --as=10000000); fi
expect "tesport, a million CSV rows" 1 "would hold 2403 or more cards, but a card file holds at most 1201; nothing written" -- \
  "$build/tesport" import million.csv address
expect "tesport, a million abook contacts" 1 "would hold 2403 or more cards, but a card file holds at most 1201; nothing written" -- \
  "$build/tesport" import million.abook address
if [ ${#limit[@]} -gt 0 ]; then limit=(prlimit --as=536870912); fi
# The limit reached early: the memory that runs out is a message too. The
# import reads its sources in pieces and holds 256 bytes a card, so 10 MB
# is past what a small import needs and short of the 60051 cards of a
# full --split.
if [ ${#limit[@]} -gt 0 ]; then
  limit=(prlimit --as=10000000)
  expect "tesport, a million contacts in 10 MB" 1 "out of memory; nothing written" -- \
    "$build/tesport" import --split million.vcf address
fi
# A vCard is read in pieces: a photo of 64 MB in one line is passed over
# within 10 MB; a note of 64 MB, a property a card takes, is read up to its
# bound of 1 MiB (and laid out, some 14 MB at the most) and cut on its card
# like any long note, within 30 MB.
python3 - <<'PY'
with open("photo.vcf", "w") as f:
    f.write("BEGIN:VCARD\r\nFN:Photographed\r\nPHOTO;ENCODING=b;TYPE=JPEG:" + "A" * (64 << 20) +
            "\r\nTEL:555 0101\r\nEND:VCARD\r\n")
with open("note.vcf", "w") as f:
    f.write("BEGIN:VCARD\r\nFN:Noted\r\nNOTE:" + "n" * (64 << 20) + "\r\nEND:VCARD\r\n")
PY
got=0
"${limit[@]}" "$build/tesport" import photo.vcf photo >out 2>err || got=$?
[ "$got" -eq 0 ] || fail "tesport, a photo of 64 MB: exit status $got: $(head -c 300 err)"
grep -qF "1 card added to PHOTO.TSL" err || fail "tesport, a photo of 64 MB: $(head -c 300 err)"
[ "$(stat -c %s PHOTO.TSL)" -eq 256 ] || fail "tesport, a photo of 64 MB: PHOTO.TSL is not one card"
rm -f photo.vcf PHOTO.TSL
got=0
noteLimit=()
[ ${#limit[@]} -eq 0 ] || noteLimit=(prlimit --as=30000000)
"${noteLimit[@]}" "$build/tesport" import note.vcf noted >out 2>err || got=$?
[ "$got" -eq 0 ] || fail "tesport, a note of 64 MB: exit status $got: $(head -c 300 err)"
grep -qF "1 card added to NOTED.TSL; 1 text cut" err || fail "tesport, a note of 64 MB: $(head -c 300 err)"
[ "$(stat -c %s NOTED.tsn)" -gt 0 ] || fail "tesport, a note of 64 MB: no note written"
rm -f note.vcf NOTED.TSL NOTED.tsn
echo "memory bound: page bomb and a million contacts refused, nothing written; a huge photo passed over, a huge note cut"
