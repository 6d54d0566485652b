#!/usr/bin/env bash
# tesport loads ICU only when a text needs a transform: an import of names
# that code page 437 holds (Müller, Jürgen) and an export never load it;
# an import of Cyrillic loads it and reads the name into Latin.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"

printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:J\xc3\xbcrgen M\xc3\xbcller\r\nTEL:+1 360 555 0100\r\nEND:VCARD\r\n' > latin.vcf
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2\r\nEND:VCARD\r\n' > cyrillic.vcf

# Which libraries the dynamic loader opened while the command ran.
opened() { LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -o 'file=[^ ]*' | sort -u; }

libs=$(opened "$build/tesport" import latin.vcf latin)
if grep -q libicu <<<"$libs"; then fail "import of Latin names loaded ICU: $libs"; fi
libs=$(opened "$build/tesport" export latin out.vcf)
if grep -q libicu <<<"$libs"; then fail "export loaded ICU: $libs"; fi
grep -q 'FN:Jürgen Müller' out.vcf || fail "export lost the name: $(cat out.vcf)"

libs=$(opened "$build/tesport" import cyrillic.vcf cyrillic)
grep -q libicuuc <<<"$libs" || fail "import of Cyrillic did not load ICU: $libs"
[ "$(head -c 6 CYRILLIC.TSL)" = "Ivanov" ] || fail "Cyrillic name not read into Latin: $(head -c 35 CYRILLIC.TSL)"
echo "ok"
