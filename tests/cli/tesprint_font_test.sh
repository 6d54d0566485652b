#!/usr/bin/env bash
# tesprint draws in DejaVu Sans Mono: with the font a laser job's text is
# in the PDF in that face; where fontconfig knows no such font (a private
# configuration without fonts) it says which font and package are missing,
# ends with status 3 and writes no PDF, rather than pages without text.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
printf '\033EAda Lovelace\r\n\f' >"$work/job.prn"

"$build/tesprint" -o "$work/job.pdf" "$work/job.prn" || fail "tesprint failed with the font installed"
pdftotext "$work/job.pdf" - | grep -q 'Ada Lovelace' || fail "the PDF lacks the text"
pdffonts "$work/job.pdf" | grep -q DejaVuSansMono || fail "the PDF is not drawn in DejaVu Sans Mono"

mkdir "$work/fonts" "$work/cache"
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$work/fonts</dir><cachedir>$work/cache</cachedir></fontconfig>
CONF
status=0
message=$(FONTCONFIG_FILE=$work/fonts.conf "$build/tesprint" -o "$work/none.pdf" "$work/job.prn" 2>&1) || status=$?
[ $status -eq 3 ] || fail "without the font: status $status, not 3 [$message]"
[ "$message" = "tesprint: the font DejaVu Sans Mono is not installed (Debian package fonts-dejavu-core); no PDF written" ] ||
  fail "without the font: [$message]"
[ ! -e "$work/none.pdf" ] || fail "without the font a PDF was written"
# A job that puts nothing on paper needs no font.
printf '\033E' >"$work/reset.prn"
FONTCONFIG_FILE=$work/fonts.conf "$build/tesprint" -o "$work/reset.pdf" "$work/reset.prn" 2>/dev/null ||
  fail "a job without pages failed without the font"
echo "tesprint font: drawn in DejaVu Sans Mono; without it a clear message, status 3, no PDF"
