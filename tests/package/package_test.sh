#!/usr/bin/env bash
# The Debian package: named tessel_<version>_<arch>.deb, free of lintian
# errors, and, unpacked into a scratch root, its programs answer --version
# and find the help file where they look for it.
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
for program in tessel Tesview tesconv tesport tesprint; do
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
echo "package test: $(basename "$deb") passed"
