#!/bin/bash
# The draw file changed by other programs while numpick is in the entry: a draw confirmed after
# the file was replaced or removed lands in the file named numbers2.dat at that moment, whole,
# and what that file held stays; two programs in the entry at 999 draws store one draw between
# them, never a 1001st. Menu E keeps what the file held as numbers2.dat.bak.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

line() { printf ' %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d \r\n' "$@"; }
draws() {  # N: N draw lines
  local i
  for ((i = 0; i < $1; i++)); do line $((i % 12 + 1)) $((i % 28 + 1)) 91 1 2 3 4 5 6 7; done
}
typed() {  # the answers of one draw, each with Enter
  local f
  for f in "$@"; do printf '%s\n' "$f"; done
}
file_is() {  # DIR NAME COMMAND...: the file holds exactly what COMMAND prints
  cmp -s "$1/$2" <("${@:3}") || fail "$2 holds [$(od -An -c < "$1/$2")], expected [$("${@:3}" | od -An -c)]"
}
confirming="Is the above correct [Y]es  No  Quit [Y default] : ?"
asking_more="Any more winning numbers ??? [Y] or No [Y default] ?"

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
draws 2 > "$dir/numbers2.dat"
start "$dir" numpick
wait_for "Your choice is :"
send_line "A"
wait_for "Enter Month: ?"

# An editor's save: a new file renamed over the name while the entry waits.
type_text "$(typed 3 5 92 3 12 25 33 41 47 9)"$'\n'
wait_for "$confirming"
line 11 30 93 1 2 3 4 5 6 7 > "$dir/saved.tmp" && mv "$dir/saved.tmp" "$dir/numbers2.dat"
press Enter
wait_for "$asking_more"
saved_then_typed() { line 11 30 93 1 2 3 4 5 6 7; line 3 5 92 3 12 25 33 41 47 9; }
file_is "$dir" numbers2.dat saved_then_typed
echo "draw file: replaced under the entry: the draw landed in the new file, its line kept"

# Removed while the entry waits: made again, holding the draw alone.
send_line ""
wait_for "Enter Month: ?"
type_text "$(typed 4 6 92 1 2 3 4 5 6 7)"$'\n'
wait_for "$confirming"
rm "$dir/numbers2.dat"
press Enter
wait_for "$asking_more"
file_is "$dir" numbers2.dat line 4 6 92 1 2 3 4 5 6 7
send_line "N"
wait_for "Your choice is :"
expect_row 6 "Numbers Database Updated to : April 6  1992"
echo "draw file: removed under the entry: made again with the draw"

# Menu E: the draws of before stay as numbers2.dat.bak.
send_line "E"
wait_for "[N]o :"
send_line "yES"
wait_for "Your choice is :"
file_is "$dir" numbers2.dat true
file_is "$dir" numbers2.dat.bak line 4 6 92 1 2 3 4 5 6 7
end_from_title
echo "draw file: emptied by menu E, its draws kept in numbers2.dat.bak"

# Two programs, each in a tmux server of its own, both in the entry with 999 draws on file.
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
draws 999 > "$dir/numbers2.dat"
start_two "$dir" numpick
for p in 1 2; do
  use $p
  wait_for "Your choice is :"
  send_line "A"
  wait_for "Enter Month: ?"
  type_text "$(typed $((p + 4)) 7 92 1 2 3 4 5 6 7)"$'\n'
  wait_for "$confirming"
done
use 1
press Enter
use 2
press Enter
full="The database is full (1000 draws) : this draw is not stored !"
refused=0
for p in 1 2; do
  use $p
  wait_for "$asking_more"
  screen | grep -qF "$full" && refused=$((refused + 1))
done
((refused == 1)) || fail "$refused of the two programs refused the draw, expected 1"
lines=$(grep -c $'\r$' "$dir/numbers2.dat")
((lines == 1000)) || fail "numbers2.dat holds $lines lines, expected 1000"
for p in 1 2; do
  use $p
  send_line "N"
  wait_for "Your choice is :"
  send_line "H"
  wait_for "Program Guarantee"
  press Space
  expect_status 0
done
echo "draw file: two programs in the entry at 999 draws: one stored, one told the file is full"

# A later start loads the file: no error screen.
use 1
stop_server
use 2
stop_server
E2E_PAIR1=""
start "$dir" numpick
wait_for "Your choice is :"
end_from_title
finish
