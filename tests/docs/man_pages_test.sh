#!/usr/bin/env bash
# The man pages render without warnings, and tessel(1) names every item of
# the main menu and the File menu and every key of the main menu and the
# record editor.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v man >/dev/null || fail "man is not installed (scripts/bootstrap installs man-db)"

for page in tessel.1 Tesview.1 tesconv.1 tesport.1 tesprint.1 tessel.5; do
  file=$build/man/$page
  [ -s "$file" ] || fail "no man page $file"
  warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
  grep -q "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" "$file" || fail "$page lacks the version"
done

text=$(MANWIDTH=200 man -l "$build/man/tessel.1" 2>/dev/null)
names=(
  # main menu items and keys
  "File Menu" "Print Menu" "Append Record" "Delete Record" "Insert Record" "Record Sort"
  "Search Menu" "Capture Menu" "Quit Menu" F1 F2 F3 F4 F6 F7 F8 F9 F10 Left Right Esc
  # File menu and quit menu
  "Open An Existing File" "New File Creation" "Name A Default Data File" "Delete A File"
  "Change Drive \\ Directory" "Download Font To LaserJet" "Save File and Continue"
  "Save Current File with Changes" "Do Not Save / Ignore Changes" "Save File With New File Name"
  # the record editor's keys
  Backspace Tab Enter Ctrl+Y Shift+Tab Home Up PgUp End Down PgDn Ins Del F5 F11 F12
  Alt+F2 Alt+F3 Alt+F4 Alt+F5 Alt+F6 Alt+F7 Alt+F8 Alt+F9 Alt+F10 Alt+F12 Ctrl+End Ctrl+Home
  Alt+= Alt+Ins Alt+Del Alt+U Alt+O Alt+A Alt+D Alt+F Alt+K Alt+L Alt+C Alt+V Alt+B Alt+N
  Alt+M Alt+comma
  # the environment and files
  TESSEL_PRINTER ESCDELAY tessel.dfl CAPTURE.TSL TESSEL.HLP
)
missing=()
for name in "${names[@]}"; do
  printf '%s\n' "$text" | grep -qF -- "$name" || missing+=("$name")
done
[ ${#missing[@]} -eq 0 ] || fail "tessel(1) does not name: ${missing[*]}"
echo "man pages: all render, tessel(1) names ${#names[@]} keys and items"
