#!/usr/bin/env bash
# Every key and every file name that the help file names is the program's:
# - a key is one the key table of common/console/keys.h defines and the
#   sources of tessel handle; the box-drawing keys (F2-F10, Alt+F2-Alt+F10)
#   are typed in the real tessel under tmux and must give the characters
#   the help shows beside them;
# - a file name is one the real tessel leaves on disk, spelt exactly so
#   (ADDRESS.tsn, ADDR1R.TXT ...), after a session that edits a card,
#   writes it and its note with Alt+F and captures it; names of files a
#   run does not leave (NAME.$$D, tempfile.$$$, Temp.@@@ ...) must be the
#   programs' own literals, and a card file is named in capitals.
set -u
name=help_names
source "$(dirname "$0")/../terminal/lib/tessel_pane.sh" "$@"
root=$(cd "$(dirname "$0")/../.." && pwd)
help=$(iconv -f CP437 -t UTF-8 "$root/data/TESSEL.HLP" | tr -d '\r') || fail "the help file does not read as code page 437"
sources=("$root"/tessel "$root"/common "$root"/kit "$root"/tesconv "$root"/tesview)

# --- keys -------------------------------------------------------------
keys_named=$(printf '%s\n' "$help" | perl -ne '
  while (/(?<![A-Za-z0-9+])((?:Alt|Ctrl|Shift)\+(?:comma|[A-Z][a-z]*|F\d+|[=,])|F\d{1,2}|Esc|Enter|Tab|Backspace|Ins|Del|Home|End|PgUp|PgDn|Up|Down|Left|Right)(?![A-Za-z0-9+])/g) { print "$1\n" }' | sort -u)
[ -n "$keys_named" ] || fail "no key names found in the help"
# The name of a key in the key table: Alt+U AltU, Ctrl+Home CtrlHome,
# Alt+= AltEquals, Alt+comma AltComma.
identifier() { printf '%s' "$1" | sed -e 's/+=$/Equals/' -e 's/+,$/Comma/' -e 's/+comma$/Comma/' -e 's/+//' -e 's/^Alt\([a-z]\)/Alt\u\1/'; }
# The box keys: those the help shows with the box-drawing character they
# type ("F2 ╔  F3 ═ ...").
box_pairs=$(printf '%s\n' "$help" | perl -CS -ne '
  while (/(?<![A-Za-z0-9+])((?:Alt\+)?F\d+) ([\x{2500}-\x{259F}])(?=\s)/g) { print "$1 $2\n" }')
[ "$(wc -l <<<"$box_pairs")" -ge 10 ] || fail "the help shows no box-drawing keys"
box_keys=($(cut -d' ' -f1 <<<"$box_pairs"))
for key in $keys_named; do
  grep -qx -- "$key" < <(printf '%s\n' "${box_keys[@]}") && continue
  id=$(identifier "$key")
  grep -qE "\b$id = " "$root/common/console/keys.h" || fail "the help names $key, which the key table does not define ($id)"
  grep -rqE "\b(key::)?$id\b" --include='*.cpp' "${sources[@]}" || fail "the help names $key ($id), which no source of the programs handles"
done

# --- the session --------------------------------------------------------
card() { printf '%-35s%-35s%-35s%-35s%-35s%-20s%-20s%-20s%-20s\011' "$1" "$2" "$3" "$4" "$5" "" "" "" ""; }
mkdir "$work/cards"
card "Ada Lovelace" "12 St James Square" "London" "England" "020 7946 0001" >"$work/cards/ADDRESS.TSL"
tm new-session -d -s "$session" -x 80 -y 25 -c "$work/cards" -e LANG=C.UTF-8 -e TERM=tmux-256color \
  "sh -c '$tessel; echo EXIT=\$?; sleep 60'" || fail "tmux could not start"
wait_for 'Main Menu' "the main menu"
during=$(ls -A "$work/cards")

# The box keys in the editor, on a blank line 5: each types the character
# the help shows right after it ("F2 ╔  F3 ═ ...").
keys Escape
wait_for 'ESC.{1,3}MENU' "the record editor"
keys Down Down Down Down C-y
expected=$(cut -d' ' -f2 <<<"$box_pairs" | tr -d '\n')
tmux_key() { printf '%s' "$1" | sed 's/^Alt+/M-/'; }
for key in "${box_keys[@]}"; do keys "$(tmux_key "$key")"; done
wait_for "$expected" "the box keys typing $expected"
keys Home

# Alt+F writes the card; F5 opens its note, a line and Alt+F write it, F5
# keeps it; F4 captures the card; Esc and F7 save.
keys M-f
sleep 0.3
keys F5
wait_for 'Note' "the note window"
keys n o t e M-f
sleep 0.3
keys F5
sleep 0.3
keys F4
sleep 0.3
keys Escape
wait_for 'Main Menu' "the main menu after editing"
keys F7
wait_for 'Quick Saved' "the quick save"
left=$(ls -A "$work/cards")
keys F10
wait_for 'EXIT=0' "tessel's end"
on_disk=$(printf '%s\n%s\n' "$during" "$left" | sort -u)

# --- file names ---------------------------------------------------------
files_named=$(printf '%s\n' "$help" | grep -oE '(^|[^A-Za-z0-9_.*])[A-Za-z0-9_]+\.(TSL|tsl|Tsl|TSN|tsn|TXT|HLP|dfl|DFL|\$\$[A-Z$]|@@@)' |
  sed -E 's/^[^A-Za-z0-9_]//' | sort -u)
[ -n "$files_named" ] || fail "no file names found in the help"
# A name the programs' sources spell so, inside a string literal.
literal() { grep -rqE --include='*.cpp' --include='*.h' -- "\"[^\"]*$(sed 's/[.$*]/\\&/g' <<<"$1")[^\"]*\"" "${sources[@]}"; }
checked=0
for file in $files_named; do
  base=${file%.*} ext=${file##*.}
  if grep -qxF -- "$file" <<<"$on_disk"; then :
  elif [ "$base" = NAME ]; then
    if ! grep -qxF -- "ADDRESS.$ext" <<<"$on_disk"; then
      # A file the run left in another spelling is named wrongly.
      other=$(grep -ixF -- "ADDRESS.$ext" <<<"$on_disk" || true)
      [ -z "$other" ] || fail "the help names $file, but tessel writes $other"
      literal "$ext" || fail "the help names $file: no ADDRESS.$ext on disk and no \"$ext\" in the programs"
    fi
  elif [[ $base =~ ^ADDR[0-9]+([RN])$ ]]; then
    grep -qxF -- "ADDR1${BASH_REMATCH[1]}.$ext" <<<"$on_disk" ||
      fail "the help names $file, but Alt+F wrote $(grep -E '^ADDR[0-9]' <<<"$on_disk" | tr '\n' ' ')"
  elif [ "$ext" = TSL ] && [ "$base" = "${base^^}" ]; then :   # a card file: its name in capitals
  elif literal "$file"; then :
  else
    fail "the help names $file, which tessel did not leave on disk (it left: $(tr '\n' ' ' <<<"$on_disk")) and no program names"
  fi
  checked=$((checked + 1))
done
echo "help names: $(wc -w <<<"$keys_named") keys (${#box_keys[@]} typed) and $checked file names are the program's"
