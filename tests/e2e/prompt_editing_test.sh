#!/bin/bash
# Typed answers on a real terminal: the cursor stands where the next character goes, Backspace
# and Tab edit the line (also across the wrap at column 80), other keys do nothing, "Redo from
# start" asks again below, and a cleared screen keeps nothing of a list that scrolled past.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# Waits for the display to take in the last keys, then checks the cursor.
cursor_at() {
  local i
  for ((i = 0; i < 50; i++)); do
    [[ $(tm display-message -p -t e2e '#{cursor_y} #{cursor_x}') == "$(($1 - 1)) $(($2 - 1))" ]] && return 0
    sleep 0.1
  done
  expect_cursor "$1" "$2"
}

# Rows FROM to 25 must be empty.
empty_from() {
  local r
  for ((r = $1; r <= 25; r++)); do expect_row "$r" ""; done
}

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
for ((d = 1; d <= 30; d++)); do
  printf '  6 %2d 91  1  2  3  4  5  6  7 \r\n' "$d" >> "$dir/numbers2.dat"
done
start "$dir" numpick
wait_for "Your choice is :"
cursor_at 17 18

# Backspace on an empty line and keys that are no characters change nothing.
press BSpace Up F1 Left
sleep 0.3
expect_row 17 "Your choice is :"
cursor_at 17 18

# 63 characters fill the row to column 80; the next ones go to the next row.
x63=$(printf 'x%.0s' {1..63})
type_text "$x63"
wait_for "Your choice is : $x63"
type_text "yz"
wait_for "yz"
expect_row 18 "yz"
cursor_at 18 3
press BSpace BSpace
cursor_at 18 1
expect_row 18 ""
press BSpace
cursor_at 17 80
expect_row 17 "Your choice is : ${x63%x}"
for ((i = 0; i < 62; i++)); do press BSpace; done
cursor_at 17 18
expect_row 17 "Your choice is :"
send_line "b"

# Tab fills the line up to the next multiple of 8 characters.
wait_for "Your Choice Is: ?"
cursor_at 9 19
press Tab
cursor_at 9 27
send_line "a"

# An answer that is no number: an empty line, "Redo from start", the prompt again.
wait_for "Enter Month: ?"
cursor_at 5 16
send_line "abc"
wait_for "Redo from start"
expect_row 5 "Enter Month: ? abc"
expect_row 6 ""
expect_row 7 "Redo from start"
expect_row 8 "Enter Month: ?"
cursor_at 8 16
send_line "6"
send_line "15"
send_line "91"
wait_for "Press Spacebar to continue ..."
expect_row 7 "Year  :        1991"
press Space

# A list of 30 rows scrolls; the print menu after it is drawn on an empty screen.
wait_for "Your Choice Is: ?"
send_line "b"
wait_for "Do you have a printer on-line [Y] or [N] : ?"
send_line "N"
wait_for "Your choice is: ?"
send_line "a"
wait_for "Press the spacebar to continue ..."
expect_row 20 "    6 |  30 | 1991 |    1 |   2 |   3 |   4 |   5 |   6 |     7"
expect_row 22 "Press the spacebar to continue ..."
cursor_at 24 1
press Space
wait_gone "Press the spacebar to continue ..."
wait_for "Your choice is: ?"
expect_row 1 ""
expect_row 2 "Drawbank Print Menu"
expect_row 8 ""
expect_row 9 "Your choice is: ?"
empty_from 10
cursor_at 9 19
send_line "c"
wait_for "Your choice is :"
expect_row 6 "Numbers Database Updated to : June 30  1991"
empty_from 18
cursor_at 17 18
send_line "h"
wait_for "Press the spacebar to continue ...."
empty_from 13
press Space
expect_status 0
assert_terminal_sane
finish
