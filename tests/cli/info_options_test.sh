#!/usr/bin/env bash
# --help and --version: exit 0, the expected first line on standard output,
# no escape byte (the terminal is never set up), no file created; any other
# command line keeps its meaning.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

check() {  # check PROGRAM OPTION FIRST-LINE
  local program=$1 option=$2 first=$3 out status
  [ -x "$build/$program" ] || return 0
  out=$(cd "$work" && "$build/$program" "$option" </dev/null 2>"$work/.err") && status=0 || status=$?
  [ "$status" -eq 0 ] || fail "$program $option exited $status"
  [ "$(printf '%s\n' "$out" | head -n 1)" = "$first" ] || fail "$program $option begins [$(printf '%s\n' "$out" | head -n 1)]"
  if printf '%s' "$out" | LC_ALL=C grep -q $'\x1b'; then fail "$program $option sent an escape byte"; fi
  [ ! -s "$work/.err" ] || fail "$program $option wrote to standard error: $(cat "$work/.err")"
  rm -f "$work/.err"
  [ -z "$(ls -A "$work")" ] || fail "$program $option left files: $(ls -A "$work")"
}

for program in tessel Tesview tesconv tesport tesprint; do
  check "$program" --version "$program $version"
done
check tessel --help "Usage: tessel [CARDFILE | COLOUR]"
check Tesview --help "Usage: Tesview [CARDFILE]"
check tesconv --help "Usage: tesconv"

# Not an option: two words, a near miss, or a card file name beginning with
# "-" still go to the program, which without a terminal says it needs one.
for args in "--help extra" "-help" "--Version" "-x"; do
  # shellcheck disable=SC2086
  if (cd "$work" && "$build/tessel" $args </dev/null >"$work/.out" 2>&1); then fail "tessel $args was taken as an option"; fi
  grep -q "terminal" "$work/.out" || fail "tessel $args: $(cat "$work/.out")"
  rm -f "$work/.out"
done
echo "info options: answered, terminal untouched, nothing created"
