#!/usr/bin/env bash
# The Debian package: named tessel_<version>_<arch>.deb, free of lintian
# errors, depending on what dpkg-shlibdeps finds for its programs and on
# the font tesprint draws in, and, unpacked into a scratch root, its
# programs answer --version and find the help file where they look for it;
# its tesprint prints a job in DejaVu Sans Mono, and on a system without
# the font says so and writes no PDF.
set -euo pipefail
build=$(cd "${1:?usage: $0 DEB_BUILD_DIR}" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

debs=("$build"/tessel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one tessel_*.deb in $build"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "tessel_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"
grep -q "project(tessel VERSION $version " "$build/../CMakeLists.txt" 2>/dev/null ||
  grep -q "CMAKE_PROJECT_VERSION:STATIC=$version" "$build/CMakeCache.txt" || fail "version $version is not the project's"

if command -v lintian >/dev/null; then
  report=$(lintian --no-tag-display-limit "$deb" 2>&1 || true)
  errors=$(printf '%s\n' "$report" | grep '^E:' || true)
  [ -z "$errors" ] || fail "lintian errors:
$errors"
else
  fail "lintian is not installed (scripts/bootstrap installs it)"
fi

dpkg-deb -x "$deb" "$root"
programs=(tessel Tesview tesconv tesport tesprint)
for program in "${programs[@]}"; do
  [ -x "$root/usr/bin/$program" ] || fail "the package has no /usr/bin/$program"
done
for program in tessel Tesview tesconv tesport tesprint; do
  out=$(cd / && "$root/usr/bin/$program" --version) || fail "$program --version failed"
  [ "$out" = "$program $version" ] || fail "$program --version printed [$out]"
done
for page in man1/tessel.1 man1/Tesview.1 man1/tesconv.1 man1/tesport.1 man1/tesprint.1 man5/tessel.5; do
  [ -f "$root/usr/share/man/$page.gz" ] || fail "no man page $page"
  zcat "$root/usr/share/man/$page.gz" | grep -q "$version" || fail "$page does not carry version $version"
done
# Where the installed tessel looks for its help file, as it says itself.
place=$("$root/usr/bin/tessel" --help | tr '\n' ' ' | sed -n 's/.*then in \([^ ]*\)\. .*/\1/p')
[ "$place" = /usr/share/tessel ] || fail "tessel looks for its help file in [$place], not /usr/share/tessel"
[ -s "$root$place/TESSEL.HLP" ] || fail "the package has no $place/TESSEL.HLP"
[ -f "$root/usr/share/doc/tessel/copyright" ] || fail "the package has no copyright file"

# Depends: exactly dpkg-shlibdeps's findings for the programs, the font,
# and the ICU that tesport loads itself when a text needs a transform
# (dlopen, which dpkg-shlibdeps cannot see).
mkdir -p "$root/shlibs/debian"
printf 'Source: tessel\n\nPackage: tessel\nArchitecture: any\n' >"$root/shlibs/debian/control"
found=$(cd "$root/shlibs" && dpkg-shlibdeps -O "${programs[@]/#/$root/usr/bin/}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p') ||
  fail "dpkg-shlibdeps failed on the packaged programs"
[ -n "$found" ] || fail "dpkg-shlibdeps found no libraries"
items() { tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -v '^$' | sort; }
icu="libicu$(pkg-config --modversion icu-uc | cut -d. -f1)"
expected=$(printf '%s, fonts-dejavu-core, %s' "$found" "$icu" | items)
declared=$(dpkg-deb -f "$deb" Depends | items)
[ "$declared" = "$expected" ] || fail "the package depends on
$declared
but dpkg-shlibdeps, the font and ICU give
$expected"

# tesprint as installed: a laser job with a line of text.
command -v pdffonts >/dev/null || fail "pdffonts (poppler-utils) is not installed"
job=$root/job.prn
printf '\033EAda Lovelace\r\n\f' >"$job"
"$root/usr/bin/tesprint" -o "$root/job.pdf" "$job" || fail "the installed tesprint failed on a laser job"
pdftotext "$root/job.pdf" - | grep -q 'Ada Lovelace' || fail "the installed tesprint's PDF lacks the text"
pdffonts "$root/job.pdf" | grep -q 'DejaVuSansMono' || fail "the installed tesprint's PDF is not drawn in DejaVu Sans Mono"
# The same on a root whose fontconfig knows no fonts at all, as on a system
# without fonts-dejavu-core: a message naming the font, status 3, no PDF.
mkdir -p "$root/nofonts" "$root/fontcache"
cat >"$root/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$root/nofonts</dir><cachedir>$root/fontcache</cachedir></fontconfig>
CONF
status=0
message=$(FONTCONFIG_FILE=$root/fonts.conf "$root/usr/bin/tesprint" -o "$root/nofont.pdf" "$job" 2>&1) || status=$?
[ "$status" -eq 3 ] || fail "without the font tesprint ended with status $status, not 3 ($message)"
grep -q 'DejaVu Sans Mono' <<<"$message" && grep -q 'fonts-dejavu-core' <<<"$message" ||
  fail "without the font tesprint said [$message]"
[ ! -e "$root/nofont.pdf" ] || fail "without the font tesprint wrote a PDF"
echo "package test: $(basename "$deb") passed"
