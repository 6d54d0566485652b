#!/usr/bin/env bash
# tesport's exports in the hands of the real clients: khard reads an
# exported vdir and shows every name, e-mail, phone and postal address as
# the source had them; abook --convert takes an export and keeps every
# phone and e-mail, and abook's own file comes back from a trip through
# tesport with every field; python3-vobject parses every exported card.
# A missing client is a failure: scripts/bootstrap installs them.
set -u

build=$(cd "${1:?usage: address_clients_test.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
books=$here/../unit/tesport/address_books
tesport=$build/tesport
python=/usr/bin/python3  # Debian's, where python3-vobject is
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 HOME=$work XDG_CONFIG_HOME=$work/config
failures=0
checks=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { checks=$((checks + 1)); }
die() { echo "FAIL: $*"; echo "0 passed, 1 failed"; exit 1; }

[ -x "$tesport" ] || die "no tesport at $tesport (build the tesport target)"
command -v khard >/dev/null || die "khard is not installed (scripts/bootstrap installs it)"
command -v abook >/dev/null || die "abook is not installed (scripts/bootstrap installs it)"
"$python" -c 'import vobject' 2>/dev/null || die "python3-vobject is not installed (scripts/bootstrap installs it)"

cd "$work" || die "no scratch directory"

# khard with a private configuration naming one address book.
khard_on() {  # NAME FOLDER
  cat > "$work/$1.conf" <<EOF
[addressbooks]
[[$1]]
path = $2

[general]
editor = /bin/false
merge_editor = /bin/false
EOF
}
k() { khard -c "$work/$1.conf" "${@:2}"; }

# The first two columns of khard's parsable output (value and name),
# sorted: what a user reads, without the kinds the card does not keep.
values() { cut -f1,2 | sort; }

# 1. khard's own vdir, imported and exported as a vdir: khard shows the
# same names, e-mails, phones and postal addresses.
"$tesport" import "$books/khard" fromkhard 2>/dev/null || die "import of khard's vdir"
"$tesport" export fromkhard "$work/out-khard/" 2>/dev/null || die "export of khard's cards"
khard_on source "$books/khard"
khard_on export "$work/out-khard"
for command in list email phone postaddress; do
  check
  if [ "$command" = list ]; then
    diff <(k source list --parsable | cut -f2 | sort) <(k export list --parsable | cut -f2 | sort) > diff.txt ||
      fail "khard list of the export differs from the source: $(cat diff.txt)"
  else
    diff <(k source "$command" --parsable | values) <(k export "$command" --parsable | values) > diff.txt ||
      fail "khard $command of the export differs from the source: $(cat diff.txt)"
  fi
done

# 2. A phone's export: what import cut is whole again, phones with
# extensions and vanity letters are phones, postal codes keep their blank.
"$tesport" import "$books/phone.vcf" "$books/google.csv" "$books/addressbook" phone 2>/dev/null ||
  die "import of the phone's export"
"$tesport" export phone "$work/out-phone/" 2>/dev/null || die "export as a vdir"
khard_on phone "$work/out-phone"
while IFS='|' read -r command expected; do
  check
  k phone "$command" --parsable > shown.txt 2>&1
  grep -qxF -- "$expected" shown.txt || fail "khard $command does not show: $expected"$'\n'"$(cat shown.txt)"
done <<'EOF'
email|sam.many-numbers@world-example.com	Sam Many-Numbers	internet
email|bartholomaeus-maximilian.vereinigte-elektrizitaetswerke-sued@verwaltung.example.de	Bartholomaeus-Maximilian Vereinigte-Elektrizitaetswerke-Sued	internet
email|lpage@work.example.com	Larry Page	internet
phone|+1 (555) 123-4567 ext. 89	Sam Many-Numbers	cell
phone|1-800-FLOWERS	Sam Many-Numbers	work
phone|089/1234-567	Sam Many-Numbers	fax
phone|+1 650-555-0101	Larry Page	cell
phone|(607) 555-0121	Walter Jankowski	work
EOF
check
k phone email --parsable | grep -q '@wor	' && fail "khard offers an e-mail address cut short"
check
k phone postaddress > shown.txt
grep -q '411 38 Göteborg' shown.txt || fail "khard postaddress: 411 38 Göteborg"$'\n'"$(cat shown.txt)"
check
k phone list --parsable | cut -f2 > names.txt
grep -qx 'Papadópoulos Níkos' names.txt && grep -qx 'gimminsu' names.txt && grep -qx 'Ivanov Ivan' names.txt ||
  fail "khard list shows the transliterated names"$'\n'"$(cat names.txt)"

# 3. abook takes tesport's vCard export and keeps every phone and e-mail.
"$tesport" export phone phone.vcf 2>/dev/null || die "export as a vCard file"
abook --convert --informat vcard --infile phone.vcf --outformat abook --outfile abook-of-export > abook.log 2>&1 ||
  fail "abook --convert of the export: $(cat abook.log)"
tr -d '\r' < phone.vcf | sed -n 's/^TEL;[^:]*:\(.*\)/\1/p' > phones.txt
tr -d '\r' < phone.vcf | sed -n 's/^EMAIL:\(.*\)/\1/p' > emails.txt
[ "$(wc -l < phones.txt)" -ge 10 ] || fail "the export should hold the phones: $(cat phones.txt)"
while read -r number; do
  check
  grep -qE "^(phone|workphone|mobile|fax)=$(printf '%s' "$number" | sed 's/[]\/$*.^[()+]/\\&/g')$" abook-of-export ||
    fail "abook dropped the phone $number"
done < phones.txt
while read -r mail; do
  check
  grep -E '^email=' abook-of-export | tr ',' '\n' | sed 's/^email=//' | grep -qxF -- "$mail" ||
    fail "abook dropped the e-mail $mail"
done < emails.txt

# 4. abook's file through tesport and back: the same phones and e-mails in
# the same fields, and abook's own vCard export read by tesport likewise.
abook_fields() { grep -E '^(name|email|phone|workphone|mobile|fax|address|city|state|zip|country)=' "$1" | sort; }
"$tesport" import "$books/addressbook" fromabook 2>/dev/null || die "import of abook's file"
"$tesport" export fromabook fromabook.vcf 2>/dev/null || die "export of abook's cards"
abook --convert --informat vcard --infile fromabook.vcf --outformat abook --outfile back > abook.log 2>&1 ||
  fail "abook --convert back: $(cat abook.log)"
check
diff <(abook_fields "$books/addressbook") <(abook_fields back) > diff.txt ||
  fail "abook's file came back changed: $(cat diff.txt)"
abook --convert --informat abook --infile "$books/addressbook" --outformat vcard --outfile abook.vcf > abook.log 2>&1 ||
  fail "abook --convert to vCard: $(cat abook.log)"
"$tesport" import abook.vcf abookvcf 2>/dev/null || fail "import of abook's vCard"
"$tesport" export abookvcf again.vcf 2>/dev/null || fail "export of abook's vCard cards"
abook --convert --informat vcard --infile again.vcf --outformat abook --outfile again > abook.log 2>&1 ||
  fail "abook --convert of the second export: $(cat abook.log)"
check
diff <(abook_fields "$books/addressbook") <(abook_fields again) > diff.txt ||
  fail "abook's vCard came back changed: $(cat diff.txt)"

# 5. python3-vobject parses every exported card, as a file and as a vdir.
check
"$python" - "$work/phone.vcf" "$work"/out-phone/*.vcf "$work"/out-khard/*.vcf > vobject.log 2>&1 <<'EOF' ||
import sys, vobject
cards = 0
for path in sys.argv[1:]:
    with open(path, encoding="utf-8", newline="") as f:
        for card in vobject.readComponents(f.read(), validate=True):
            assert card.name == "VCARD", path
            assert card.fn.value, path
            for tel in card.contents.get("tel", []):
                assert tel.params.get("TYPE"), (path, tel.value)
            for child in card.getChildren():
                child.value  # every value decodes
            cards += 1
print(cards)
EOF
  fail "python3-vobject: $(cat vobject.log)"
expected=$(( $(grep -c '^BEGIN:VCARD' phone.vcf) * 2 + $(ls out-khard | wc -l) ))
[ "$(tail -1 vobject.log)" = "$expected" ] || fail "python3-vobject parsed $(tail -1 vobject.log) cards, not $expected"

passed=$((checks - failures))
[ $passed -lt 0 ] && passed=0
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
