#!/usr/bin/env bash
# tesport's standard streams as a user meets them: an export to a full
# standard output fails with the system's words and no "exported" line; a
# standard input that cannot be read is refused with nothing written; and
# an export read from a pipe imports again byte for byte.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"
tesport=$build/tesport

printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada Lovelace\r\nTEL:+44 20 7946 0000\r\nNOTE:Analytical\r\nEND:VCARD\r\n' >ada.vcf
"$tesport" import ada.vcf address 2>/dev/null || fail "the first import failed"

status=0
"$tesport" export address >/dev/full 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "an export to /dev/full exited $status"
grep -qx "tesport: export failed: standard output: write: No space left on device" err.txt ||
  fail "an export to /dev/full said: $(cat err.txt)"

mkdir folder
status=0
"$tesport" import - copy <folder 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "an import from an unreadable standard input exited $status"
grep -qx "tesport: (standard input): Is a directory; nothing written" err.txt ||
  fail "an import from an unreadable standard input said: $(cat err.txt)"
[ ! -e COPY.TSL ] || fail "an import from an unreadable standard input wrote COPY.TSL"

"$tesport" export address 2>/dev/null | "$tesport" import - copy 2>err.txt || fail "export | import: $(cat err.txt)"
cmp -s ADDRESS.TSL COPY.TSL || fail "the cards did not come back through the pipe"
cmp -s ADDRESS.tsn COPY.tsn || fail "the notes did not come back through the pipe"
echo "standard streams: failures reported, the pipe round trip whole"
