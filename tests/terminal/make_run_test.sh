#!/usr/bin/env bash
# A new user's first steps: `make run` in a fresh clone of the repository
# (its committed state), under tmux with nothing added to the environment.
# It builds the five programs and none of the tests, says in one line where
# print jobs go, starts tessel in BUILD/sample, and an envelope printed
# from the Print Menu becomes a PDF there through tesprint with the card on
# it. A second `make run` reuses the sample directory: the first PDF stays,
# the next job gets a numbered name, and no scratch directory is left.
set -u

name=make_run
source "$(dirname "$0")/lib/tessel_pane.sh" "$@"
command -v pdftotext >/dev/null || fail "pdftotext (poppler-utils) is not installed"
command -v git >/dev/null || fail "git is not installed"

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
clone=$work/clone
git clone --quiet "$source_dir" "$clone" || fail "git clone of $source_dir failed"
sample=$clone/build/sample
scratch_before=$(ls -d "${TMPDIR:-/tmp}"/tessel-sample-* 2>/dev/null | wc -l)

# Waits up to $2 seconds until the pane matches the pattern.
wait_long() {
  for _ in $(seq 1 $(($2 * 5))); do
    tm capture-pane -p -t "$session" -S -50 2>/dev/null | grep -Eq -- "$1" && return 0
    sleep 0.2
  done
  fail "timed out after $2 s waiting for: $1"
}
wait_file() {
  for _ in $(seq 1 200); do [ -s "$1" ] && return 0; sleep 0.05; done
  fail "no $1"
}

# Print Menu, Envelope, all 5 lines, centre feed, any key at the prompt.
print_envelope() {
  keys Down Enter
  wait_for 'Envelope' "the print menu"
  keys Enter
  wait_for 'Limit Print' "the Limit Print question"
  keys Enter
  wait_for 'Center or Right Envelope Feed' "the feed question"
  keys Enter
  wait_for 'Load Envelope & Ready Printer' "the ready-printer prompt"
  keys Space
  wait_for 'Main Menu' "the main menu after the envelope"
}

# The user's shell, as tmux gives it; TESSEL_PRINTER is not the user's
# here (a new user has none).
tm new-session -d -s "$session" -x 80 -y 25 -c "$clone" \
  "unset TESSEL_PRINTER; make run JOBS=2; echo EXIT=\$?; sleep 600" || fail "tmux could not start"
wait_long 'Main Menu|EXIT=' 900
tm capture-pane -p -t "$session" | grep -q 'Main Menu' || fail "make run ended before tessel started"
wait_for 'Main Menu' "tessel's main menu"
print_envelope
wait_file "$sample/print.pdf"
pdftotext "$sample/print.pdf" - | grep -q 'Abernathy, Clara' || fail "the envelope PDF lacks the first card's name"
keys F10
wait_for 'EXIT=0' "the end of make run"
tm capture-pane -p -t "$session" -S -100 >"$work/first-run.txt"
grep -qx "tessel in build/sample; print jobs become PDF files there through tesprint" "$work/first-run.txt" ||
  fail "make run did not say in one line where print jobs go"

# Only the programs were built: no test program.
tests_built=$(find "$clone/build/tests" -maxdepth 1 -type f -perm -u+x -name '*_test' 2>/dev/null | wc -l)
[ "$tests_built" -eq 0 ] || fail "make run built $tests_built test programs"
for program in tessel Tesview tesconv tesport tesprint; do
  [ -x "$clone/build/$program" ] || fail "make run did not build $program"
done

# The second run: the same directory, the first PDF kept.
tm kill-session -t "$session"
tm new-session -d -s "$session" -x 80 -y 25 -c "$clone" \
  "unset TESSEL_PRINTER; make run JOBS=2; echo EXIT=\$?; sleep 600" || fail "tmux could not start"
wait_long 'Main Menu|EXIT=' 300
wait_for 'Main Menu' "tessel's main menu on the second run"
print_envelope
wait_file "$sample/print-1.pdf"
pdftotext "$sample/print.pdf" - | grep -q 'Abernathy, Clara' || fail "the second run changed the first PDF"
keys F10
wait_for 'EXIT=0' "the end of the second make run"
scratch_after=$(ls -d "${TMPDIR:-/tmp}"/tessel-sample-* 2>/dev/null | wc -l)
[ "$scratch_after" -eq "$scratch_before" ] || fail "make run left a tessel-sample-* directory"
echo "ok: make run on a fresh clone printed to $sample/print.pdf and print-1.pdf"
