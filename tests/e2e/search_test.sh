#!/bin/bash
# Main menu B: a search by date that finds its draw, then the entire list and a partial one.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
put_file "$dir" numbers2.dat '%s\r\n' \
  '  3 15 91  3 12 25 33 41 47  9 ' \
  '  6  1 92  1  2  3  4  5  6  7 ' \
  ' 12 30 89 10 11 12 13 14 15 16 '

start "$dir" numpick
wait_for "Your choice is :"
send_line "B"
wait_for "Search and Print Menu"
expect_row 5 "[A]  Search for Winning Numbers by date"
expect_on_screen "Your Choice Is: ?"

# The search: a month out of range is refused with a message, then a date that exists.
send_line "A"
wait_for "Enter Month: ?"
send_line "13"
wait_for "Invalid Month !"
send_line "3"
wait_for "Enter Day: ?"
send_line "15"
wait_for "Enter Year [Last 2 digits] : ?"
send_line "91"
wait_for "Press Spacebar to continue ..."
expect_row 2 "Winning Numbers List"
expect_row 5 "Month :        3"
expect_row 6 "Day   :        15"
expect_row 7 "Year  :        1991"
expect_row 9 "1st   :        3"
expect_row 14 "6th   :        47"
expect_row 15 "Bonus :        9"
press Enter
sleep 0.3
expect_on_screen "Winning Numbers List"  # only the space bar ends the result screen
press Space
wait_for "Search and Print Menu"

# A date without a draw.
send_line "A"
wait_for "Enter Month: ?"
send_line "2"
wait_for "Enter Day: ?"
send_line "31"
wait_for "Enter Year [Last 2 digits] : ?"
send_line "1991"
wait_for "There was no draw on :  2  31  3891"
expect_on_screen "Press spacebar to continue ...."
press Space
wait_for "Search and Print Menu"

# C goes back to the title screen.
send_line "C"
wait_for "Drawbank Package   Version 5.01b"
expect_row 6 "Numbers Database Updated to : December 30  1989"

# The entire list on the screen only: every draw, in file order.
send_line "b"
wait_for "Search and Print Menu"
send_line "B"
wait_for "Do you have a printer on-line [Y] or [N] : ?"
expect_row 2 "This section prints out the list of Drawbank numbers that"
send_line "N"
wait_for "Drawbank Print Menu"
send_line "A"
wait_for "Press the spacebar to continue ..."
expect_on_screen "Month | Day | Year |  1st | 2nd | 3rd | 4th | 5th | 6th | Bonus"
expect_on_screen "    3 |  15 | 1991 |    3 |  12 |  25 |  33 |  41 |  47 |     9"
expect_on_screen "    6 |   1 | 1992 |    1 |   2 |   3 |   4 |   5 |   6 |     7"
expect_on_screen "   12 |  30 | 1989 |   10 |  11 |  12 |  13 |  14 |  15 |    16"
press Space
wait_for "Drawbank Print Menu"
expect_not_on_screen "Do you have a printer"

# The partial list, and 0 at a prompt leaves for the main menu.
send_line "B"
wait_for "Start  Month: ?"
send_line "6"
wait_for "Start  Year [last two digits] : ?"
send_line "92"
wait_for "Finish Month: ?"
send_line "6"
wait_for "Ending Year [last two digits] : ?"
send_line "92"
wait_for "Press the spacebar to continue ..."
expect_on_screen "    6 |   1 | 1992 |"
expect_not_on_screen " 1991 |"
press Space
wait_for "Drawbank Print Menu"
send_line "B"
wait_for "Start  Month: ?"
send_line "0"
wait_for "Drawbank Package   Version 5.01b"

end_from_title

# The list on the printer ("Y" is yes): headings, every row and a form feed, then the screen.
start NUMPICK_PRINTER="$dir/paper.prn" "$dir" numpick
wait_for "Your choice is :"
send_line "B"
wait_for "Search and Print Menu"
send_line "B"
wait_for "Do you have a printer on-line [Y] or [N] : ?"
send_line "Y"
wait_for "Drawbank Print Menu"
send_line "A"
wait_for "Press the spacebar to continue ..."
expect_on_screen "    6 |   1 | 1992 |    1 |   2 |   3 |   4 |   5 |   6 |     7"
press Space
wait_for "Drawbank Print Menu"
send_line "C"
wait_for "Drawbank Package   Version 5.01b"
end_from_title
printf '%s\r\n' '' 'List of Drawbank Winning Numbers' '---------------------------------' '' \
  'Month | Day | Year |  1st | 2nd | 3rd | 4th | 5th | 6th | Bonus' \
  '----- | --- | ---- |  --- | --- | --- | --- | --- | --- | -----' '' \
  '    3 |  15 | 1991 |    3 |  12 |  25 |  33 |  41 |  47 |     9' \
  '    6 |   1 | 1992 |    1 |   2 |   3 |   4 |   5 |   6 |     7' \
  '   12 |  30 | 1989 |   10 |  11 |  12 |  13 |  14 |  15 |    16' $'\f' > "$dir/expected.prn"
cmp -s "$dir/expected.prn" "$dir/paper.prn" || fail "printer bytes: $(od -c "$dir/paper.prn" | head -20)"

# A printer that cannot be reached: the error screen, then the end sequence.
start NUMPICK_PRINTER="$dir/no such folder/paper.prn" "$dir" numpick
wait_for "Your choice is :"
send_line "B"
wait_for "Search and Print Menu"
send_line "B"
wait_for "Do you have a printer on-line [Y] or [N] : ?"
send_line "y"
wait_for "Drawbank Print Menu"
send_line "A"
wait_for "There is something wrong with what you have input. Either you said"
expect_not_on_screen "List of Drawbank Winning Numbers"
press Space
end_at_guarantee 1
finish
