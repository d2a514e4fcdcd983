#!/bin/bash
# drawbank wheel as a player runs it: the tickets into a file and onto the printer file, both read
# back by drawbank tickets check, which finds the guarantee in a draw with four numbers in the pool.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

db="$E2E_BIN/drawbank"
[[ -x $db ]] || fail "no program $db"
dir=$(new_data_dir)
# One draw, 1993-04-02: 1 10 20 30 40 49 and bonus 11; four of the six (1 10 20 30) in the pool below.
put_file "$dir" numbers2.dat '%s\r\n' '  4  2 93 10 20 30 40 49  1 11 '

pool=1-5,10,20,30,33
"$db" --data "$dir" wheel "$pool" --guarantee "3 if 4" --print --seconds 0.5 --threads 2 \
  >"$E2E_ROOT/wheel.txt" 2>"$E2E_ROOT/report" || fail "wheel failed: $(cat "$E2E_ROOT/report")"
grep -qxF 'guarantee "3 if 4": proved over all C(9,4) = 126 cases' "$E2E_ROOT/report" ||
  fail "no proof line: $(cat "$E2E_ROOT/report")"
count=$(wc -l < "$E2E_ROOT/wheel.txt")
[[ $count -ge 3 ]] || fail "$count tickets"
[[ -s $dir/numpick.prn ]] || fail "--print wrote no numpick.prn in the data folder"

for file in "$E2E_ROOT/wheel.txt" numpick.prn; do
  out=$(cd "$dir" && "$db" tickets check "$file" 2>"$E2E_ROOT/err")
  [[ $? -eq 0 ]] || fail "$file was not checked: $(cat "$E2E_ROOT/err")"
  grep -qF "$count tickets from $file, checked against the draw of 1993-04-02" <<<"$out" || fail "check said [$out]"
  # Four drawn numbers in the pool: some ticket holds three of them, so a 3 (or better) is won.
  grep -qE '^  [3-6] +[^ ]+:[0-9]+ ' <<<"$out" || fail "no win of 3 or more in $file: [$out]"
done

# Bad input: one line, status 2, nothing on standard output.
out=$("$db" wheel 1-6 --guarantee "3 if 3" 2>"$E2E_ROOT/err")
[[ $? -eq 2 && -z $out ]] || fail "a pool of six was taken"
[[ $(wc -l < "$E2E_ROOT/err") -eq 1 ]] || fail "more than one line: $(cat "$E2E_ROOT/err")"
finish
