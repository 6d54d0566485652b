#!/usr/bin/env bash
# Every option a program accepts is in its man page and its --help, and
# every option they name is one the program accepts. The options accepted
# are read from the argument parser (the program's source files that
# report an unknown option, and the --help/--version words every program
# shares) and tried on the real binary, which must not call any of them
# unknown; the documented ones are read from the SYNOPSIS and OPTIONS
# sections of the man page and from the --help text.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v man >/dev/null || fail "man is not installed (scripts/bootstrap installs man-db)"

# The option words of a text: -x or --word, not inside a word (e-mail,
# X-TESSEL-, job-1.pdf) and not a lone "-".
options_in() { { grep -oE -- '(^|[^A-Za-z0-9_-])--?[a-z][a-z0-9-]*' || true; } | sed -E 's/^[^-]*//' | sort -u; }

# The parser's options: string literals that are exactly an option, in the
# files of DIR that reject an unknown option, and in common/program_info.cpp.
parser_options() {
  local dir=$1 files
  files=$(grep -rlE 'unknown ([a-z]+ )?option|unrecognized option|invalid option' "$root/$dir" --include='*.cpp' 2>/dev/null || true)
  { [ -n "$files" ] && grep -ohE '"--?[a-z][a-z0-9-]*"' $files
    grep -ohE '"--?[a-z][a-z0-9-]*"' "$root/common/program_info.cpp"; } | tr -d '"' | sort -u
}

# The SYNOPSIS and OPTIONS sections of a rendered man page.
man_options() {
  MANWIDTH=200 man -l "$build/man/$1.1" 2>/dev/null | awk '
    /^[A-Z][A-Z ]*$/ { keep = ($0 == "SYNOPSIS" || $0 ~ /OPTIONS$/) ; next }
    keep' | options_in
}

# True when PROGRAM [WORDS...] OPTION runs without calling OPTION unknown
# (in a scratch directory, from /dev/null, never on a terminal).
accepted() {
  local out
  out=$(cd "$scratch" && HOME=$scratch XDG_STATE_HOME=$scratch timeout 10 "$@" </dev/null 2>&1 >/dev/null) || true
  ! printf '%s\n' "$out" | grep -qiE "unknown option|unrecognized option|invalid option"
}

total=0
for pair in tessel:tessel Tesview:tesview tesconv:tesconv tesport:tesport tesprint:tesprint; do
  program=${pair%%:*} dir=${pair#*:}
  binary=$build/$program
  [ -x "$binary" ] || fail "no $binary"
  help=$("$binary" --help) || fail "$program --help failed"
  from_help=$(printf '%s\n' "$help" | options_in)
  from_man=$(man_options "$program")
  from_parser=$(parser_options "$dir")
  [ -n "$from_parser" ] || fail "no options found in the parser of $program"
  for option in $from_parser; do
    grep -qxF -- "$option" <<<"$from_help" || fail "$program accepts $option, but its --help does not name it"
    grep -qxF -- "$option" <<<"$from_man" || fail "$program accepts $option, but $program(1) does not name it"
  done
  for option in $from_help $from_man; do
    grep -qxF -- "$option" <<<"$from_parser" || fail "$program documents $option, which its parser does not take"
  done
  # Each documented option on the real binary: alone, or after one of the
  # commands its --help shows (tesport import, export ...). tessel itself
  # takes only --help and --version, which must end at once.
  commands=$(printf '%s\n' "$help" | grep -oE "^ *(usage: |Usage: )?$program [a-z][a-z]+" | awk '{print $NF}' | sort -u || true)
  for option in $(printf '%s\n' $from_help $from_man | sort -u); do
    ok=0
    if accepted "$binary" "$option"; then ok=1; fi
    for command in $commands; do
      [ $ok -eq 1 ] && break
      accepted "$binary" "$command" "$option" && ok=1
    done
    [ $ok -eq 1 ] || fail "$program calls its documented option $option unknown"
    total=$((total + 1))
  done
done
echo "options: $total documented options, each taken by its program and named in its man page and --help"
