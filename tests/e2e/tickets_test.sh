#!/bin/bash
# drawbank tickets check on real files: numpick's own printer file as it stands, a file of tickets
# with CR LF line ends, standard input, and a bad line that stops the whole check.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

db="$E2E_BIN/drawbank"
[[ -x $db ]] || fail "no program $db"
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
put_file "$dir" numbers2.dat '%s\r\n' '  3  5 92  3 12 25 33 41 47  9 ' '  4  2 93 10 20 30 40 49  1 11 '

# Twelve random sets to the printer file, through the real terminal.
start "$dir" numpick
sets_to_printer 12
wait_for "Press spacebar to continue"
press Space
wait_for "Your choice is :"
end_from_title
[[ -s $dir/numpick.prn ]] || fail "numpick wrote no printer file"
printed=$(tr -d '\r' < "$dir/numpick.prn" | grep -cE '^( [1-9]|[1-4][0-9])( ( [1-9]|[1-4][0-9])){5}$')
[[ $printed == 12 ]] || fail "the printer file holds $printed set lines"

out=$(cd "$dir" && "$db" tickets check numpick.prn --all 2>"$E2E_ROOT/err")
[[ $? -eq 0 ]] || fail "the printer file was not checked: $(cat "$E2E_ROOT/err")"
[[ ! -s $E2E_ROOT/err ]] || fail "the printer file gave notes: $(cat "$E2E_ROOT/err")"
grep -qxF "12 tickets from numpick.prn, checked against 2 draws from 1992-03-05 to 1993-04-02" <<<"$out" ||
  fail "check said [$out]"
grep -qF "Total over 2 draws, 12 tickets a draw (24 checked):" <<<"$out" || fail "no total: [$out]"

# A file of tickets with CR LF, and standard input, against one draw by its date.
printf '10 20 30 40 49 2\r\n3,12,25,33,41,9\r\n' > "$E2E_ROOT/mine.txt"
out=$(printf '1 10 20 30 40 49\n' | "$db" --data "$dir" tickets check "$E2E_ROOT/mine.txt" - --date 1993-04-02)
[[ $? -eq 0 ]] || fail "tickets from a file and standard input were not checked"
grep -qxF "  6          standard input:1  1 10 20 30 40 49" <<<"$out" || fail "no 6 from standard input: [$out]"
grep -qxF "  5          $E2E_ROOT/mine.txt:1  2 10 20 30 40 49" <<<"$out" || fail "no 5 from the file: [$out]"
json=$("$db" --data "$dir" tickets check "$E2E_ROOT/mine.txt" --date 1992-03-05 --json)
grep -qF '"tier": "5 + bonus", "numbers": [3, 9, 12, 25, 33, 41]' <<<"$json" || fail "json: $json"

# A bad line anywhere: named with its file and line, nothing checked, status 1.
printf '1 2 3 4 5 6\n1 2 3 4 5 50\n' > "$E2E_ROOT/bad.txt"
out=$("$db" --data "$dir" tickets check "$E2E_ROOT/mine.txt" "$E2E_ROOT/bad.txt" 2>&1 >/dev/null)
[[ $? -eq 1 ]] || fail "a bad line did not end with status 1"
grep -qxF "$E2E_ROOT/bad.txt:2: 50 is outside 1 to 49" <<<"$out" || fail "the bad line was not named: [$out]"
[[ -z $("$db" --data "$dir" tickets check "$E2E_ROOT/bad.txt" 2>/dev/null) ]] || fail "a refused check wrote output"

finish
