#!/bin/bash
# drawbank's commands on a real data folder, and numpick showing the imported draws.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

db="$E2E_BIN/drawbank"
[[ -x $db ]] || fail "no program $db"
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
: > "$dir/numbers2.dat"

# A result file newest first, semicolons, a header, CR LF, a byte order mark and day-first dates.
printf '\xef\xbb\xbfDraw Date;Ball 1;Ball 2;Ball 3;Ball 4;Ball 5;Ball 6;Bonus Ball\r\n' > "$dir/results.csv"
printf '24/12/2026;3;12;25;33;41;47;9\r\n17/12/2026;1;2;3;4;5;6;7\r\n' >> "$dir/results.csv"
printf '05/03/1992;10;20;30;40;49;1;11\r\n' >> "$dir/results.csv"

# The first import whose dates need a years window sets the folder's and says so; the dry run
# says the same and writes nothing.
said=$'drawbank: the years window is now 1990 (1990 to 2089), which these dates need; drawbank years changes it'
summary='3 draws from 1992-03-05 to 2026-12-24 kept, all of them in numbers2.dat'
out=$(cd "$dir" && "$db" import results.csv --dry-run)
[[ $out == "$said"$'\nimported 3, already there 0 (dry run: nothing written)\n'"$summary" ]] || fail "dry run said [$out]"
[[ ! -s $dir/numbers2.dat && ! -e $dir/drawbank.db ]] || fail "the dry run wrote"
out=$(cd "$dir" && "$db" import results.csv)
[[ $? -eq 0 && $out == "$said"$'\ndrawbank: drawbank.db created\nimported 3, already there 0\n'"$summary" ]] ||
  fail "import said [$out]"
[[ $("$db" --data "$dir" years) == "1990: two-digit years name 1990 to 2089" ]] || fail "the window is not the folder's"
expected=$(printf '  3  5 92 10 20 30 40 49  1 11 \r\n 12 17 26  1  2  3  4  5  6  7 \r\n 12 24 26  3 12 25 33 41 47  9 \r\n' | od -c)
[[ $(od -c < "$dir/numbers2.dat") == "$expected" ]] || fail "draw file: $(od -c < "$dir/numbers2.dat")"
[[ ! -e $dir/numbers2.dat.bak ]] || fail "an empty draw file was kept as a backup"

# check: clean, status 0, nothing said; then a file with LF line ends, found and mended.
out=$(NUMPICK_YEARS=1990 "$db" --data "$dir" check)
[[ $? -eq 0 && -z $out ]] || fail "check of a sound file said [$out]"
other=$(new_data_dir)
printf '  4  2 93 10 20 30 40 49  1 11 \n  3  5 92  3 12 25 33 41 47  9 \n' > "$other/numbers2.dat"
out=$("$db" --data "$other" check)
[[ $? -eq 1 ]] || fail "check of a broken file did not end with status 1"
[[ $(wc -l <<<"$out") -eq 3 ]] || fail "check listed [$out]"
grep -qF "$other/numbers2.dat:2: 1992-03-05 comes after 1993-04-02 of line 1" <<<"$out" || fail "check: $out"
"$db" --data "$other" check --fix 2>/dev/null || fail "check --fix did not mend the file"
[[ $(od -c < "$other/numbers2.dat.bak") == "$(printf '  4  2 93 10 20 30 40 49  1 11 \n  3  5 92  3 12 25 33 41 47  9 \n' | od -c)" ]] ||
  fail "the old file is not kept as numbers2.dat.bak"
"$db" --data "$other" check || fail "the mended file still has problems"

# export, then import into an empty folder: the same draw file, byte for byte.
(cd "$dir" && NUMPICK_YEARS=1990 "$db" export --output "$E2E_ROOT/history.csv") || fail "export failed"
[[ $(head -1 "$E2E_ROOT/history.csv") == "date,n1,n2,n3,n4,n5,n6,bonus" ]] || fail "export header"
empty=$(new_data_dir)
NUMPICK_YEARS=1990 "$db" --data "$empty" import "$E2E_ROOT/history.csv" >/dev/null || fail "import of the export"
cmp -s "$empty/numbers2.dat" "$dir/numbers2.dat" || fail "the round trip changed the draw file"
NUMPICK_YEARS=1990 "$db" --data "$dir" export --format json | grep -qF '"date": "2026-12-24"' || fail "json export"

# stats: pipes, draws its PNG, and shows its chart on the terminal.
out=$(NUMPICK_YEARS=1990 "$db" --data "$dir" stats --png "$E2E_ROOT/chart.png" | head -3)
grep -qF "3 draws from 1992-03-05 to 2026-12-24" <<<"$out" || fail "stats said [$out]"
[[ $(od -An -tx1 -N8 "$E2E_ROOT/chart.png" | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "no PNG written"
# A reader gone before the text comes: the picture is written all the same.
(sleep 0.3; NUMPICK_YEARS=1990 exec "$db" --data "$dir" stats --png "$E2E_ROOT/unread.png") | true
[[ $(od -An -tx1 -N8 "$E2E_ROOT/unread.png" | tr -d ' \n') == 89504e470d0a1a0a ]] ||
  fail "no PNG written when nobody reads the text"
NUMPICK_YEARS=1990 "$db" --data "$dir" stats --show >/dev/null 2>&1 && fail "--show into a pipe did not fail"
E2E_ROWS=40 start NUMPICK_YEARS=1990 NUMPICK_GRAPHICS=symbols "$dir" "$db" stats --show
wait_for "Chance gives counts like these"
expect_status 0

# Bad usage: status 2.
"$db" frobnicate 2>/dev/null
[[ $? -eq 2 ]] || fail "an unknown command did not end with status 2"

# numpick shows the imported draws: the last one on its title screen.
start NUMPICK_YEARS=1990 "$dir" numpick
wait_for "Your choice is :"
expect_row 6 "Numbers Database Updated to : December 24  2026"
end_from_title

# An import while numpick waits in the entry: the rewrite and the draw confirmed after it both
# stay, the draw appended to the file the import put in place.
both=$(new_data_dir)
put_file "$both" vidsel.dat ' 0 \r\n'
put_file "$both" numbers2.dat '  3  5 92  3 12 25 33 41 47  9 \r\n'
printf '1992-03-12,1,2,3,4,5,6,7\n1992-03-19,8,9,10,11,12,13,14\n' > "$both/more.csv"
start "$both" numpick
wait_for "Your choice is :"
send_line "A"
wait_for "Enter Month: ?"
type_text "$(printf '%s\n' 4 2 93 10 20 30 40 49 1 11)"$'\n'
wait_for "Is the above correct [Y]es  No  Quit [Y default] : ?"
out=$("$db" --data "$both" import "$both/more.csv") || fail "import beside the entry failed"
grep -qxF "imported 2, already there 0" <<<"$out" || fail "import beside the entry said [$out]"
press Enter
wait_for "Any more winning numbers ??? [Y] or No [Y default] ?"
expected=$(printf '  3  5 92  3 12 25 33 41 47  9 \r\n  3 12 92  1  2  3  4  5  6  7 \r\n  3 19 92  8  9 10 11 12 13 14 \r\n  4  2 93 10 20 30 40 49  1 11 \r\n' | od -c)
[[ $(od -c < "$both/numbers2.dat") == "$expected" ]] || fail "after import and entry: $(od -c < "$both/numbers2.dat")"
send_line "N"
wait_for "Your choice is :"
expect_row 6 "Numbers Database Updated to : April 2  1993"
end_from_title
"$db" --data "$both" check || fail "the file written by both is not clean"

# A draw file that is a FIFO is refused at once, not waited on.
fifo=$(new_data_dir)
mkfifo "$fifo/numbers2.dat"
timeout 10 "$db" --data "$fifo" check 2>/dev/null
[[ $? -eq 1 ]] || fail "check of a FIFO did not end with status 1"
timeout 10 "$db" --data "$fifo" import "$both/more.csv" 2>/dev/null
[[ $? -eq 1 ]] || fail "import beside a FIFO did not end with status 1"
finish
