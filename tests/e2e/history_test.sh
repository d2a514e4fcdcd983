#!/bin/bash
# A folder that keeps its whole history in drawbank.db: numpick's entry past 1000 draws, and
# numpick and several drawbank commands writing at the same moment.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

db="$E2E_BIN/drawbank"
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'

# 1200 draws, four days apart from 2 January 2012: the view holds the newest 1000.
{
  echo "date,n1,n2,n3,n4,n5,n6,bonus"
  for ((i = 0; i < 1200; i++)); do
    printf '%s,%d,42,43,44,45,46,47\n' "$(date -u -d "2012-01-02 + $((4 * i)) days" +%F)" $((1 + i % 40))
  done
} > "$dir/long.csv"
out=$("$db" --data "$dir" import "$dir/long.csv") || fail "import: $out"
grep -qxF "1,200 draws from 2012-01-02 to 2025-02-18 kept; the newest 1000, from 2014-03-12, are in $dir/numbers2.dat" <<<"$out" ||
  fail "import said [$out]"
[[ $(wc -l < "$dir/numbers2.dat") -eq 1000 ]] || fail "the view is not the newest 1000"

# The entry at 1000 draws stores the draw: the oldest leaves the view, kept in the database.
start "$dir" numpick
wait_for "Your choice is :"
send_line "A"
wait_for "Enter Month: ?"
type_text "$(printf '%s\n' 3 1 25 5 14 23 31 40 49 2)"$'\n'
wait_for "Is the above correct [Y]es  No  Quit [Y default] : ?"

# Meanwhile eight drawbank commands add a draw each, all at once, while the entry confirms.
pids=()
for ((k = 0; k < 8; k++)); do
  "$db" --data "$dir" add "2025-03-$(printf '%02d' $((10 + k)))" 1 2 3 4 5 $((6 + k)) 48 > "$E2E_ROOT/add.$k" 2>&1 &
  pids+=($!)
done
press Enter
for pid in "${pids[@]}"; do wait "$pid" || fail "a drawbank add failed: $(cat "$E2E_ROOT"/add.*)"; done
wait_for "Any more winning numbers ??? [Y] or No [Y default] ?"
expect_not_on_screen "The database is full"
send_line "N"
wait_for "Your choice is :"
end_from_title

# Every draw once: 1200 + the typed one + eight added, the view the newest 1000 in date order.
all=$("$db" --data "$dir" export) || fail "export"
[[ $(($(wc -l <<<"$all") - 1)) -eq 1209 ]] || fail "the history holds $(($(wc -l <<<"$all") - 1)) draws"
[[ $(cut -d, -f1 <<<"$all" | sort | uniq -d | wc -l) -eq 0 ]] || fail "a date twice"
grep -qxF "2025-03-01,5,14,23,31,40,49,2" <<<"$all" || fail "the typed draw is not in the database"
grep -qxF "2012-01-02,1,42,43,44,45,46,47" <<<"$all" || fail "the oldest draw was lost"
[[ $(wc -l < "$dir/numbers2.dat") -eq 1000 ]] || fail "the view holds $(wc -l < "$dir/numbers2.dat") draws"
tail -1 "$dir/numbers2.dat" | grep -qF "  3 17 25  1  2  3  4  5 13 48" || fail "the newest draw is not last"
"$db" --data "$dir" check || fail "check after the writers: $("$db" --data "$dir" check 2>&1)"

# A damaged database: numpick says so and stops, touching nothing.
cp "$dir/drawbank.db" "$E2E_ROOT/good.db"
printf 'not a database at all, just words %.0s' {1..200} > "$dir/drawbank.db"
cp "$dir/numbers2.dat" "$E2E_ROOT/view"
start "$dir" numpick
expect_status 1
cmp -s "$dir/numbers2.dat" "$E2E_ROOT/view" || fail "numpick changed the view beside a damaged database"
out=$("$db" --data "$dir" add 2025-03-29 1 2 3 4 5 6 7 2>&1)
[[ $? -eq 1 ]] || fail "add beside a damaged database: $out"
grep -qF "drawbank.db: not a database" <<<"$out" || fail "add said [$out]"
finish
