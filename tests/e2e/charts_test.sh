#!/bin/bash
# Main menu F without graphics: the chart menu, a text chart, the number pattern chart, back.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
# Number 7: the bonus of the first two draws, a main number of the last two (4 in all).
put_file "$dir" numbers2.dat '%s\r\n' \
  '  3 15 91  3 12 25 33 41 47  7 ' \
  '  6  1 92  1  2  3  4  5  6  7 ' \
  '  2  8 92  7 11 12 13 14 15 16 ' \
  ' 12 30 89  7 21 22 23 24 25 26 '

start "$dir" numpick
wait_for "Your choice is :"
send_line "F"
wait_for "View Charts Menu"
expect_row 2 "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%"
expect_row 19 "%%%%%         (M)   Return to Main Menu                         %%%%%"
expect_row 22 "Your choice is:"

# D: all numbers with the bonus numbers, as a text chart. The prompt's line end on row 24 has
# moved the chart up one row.
send_line "D"
wait_for "Press spacebar to continue ..."
expect_row 2 "   Frequency Distribution Chart  All Numbers Drawn    With Bonus Numbers"
expect_row 3 "   Covering the period from March 1991  to December 1989"
expect_row 5 "      60                                                       60"
expect_row 18 "      8          I                                             8"  # 7 at column 18
expect_row 19 "      4    IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII   4"
expect_row 20 "           0000000001111111111222222222233333333334444444444"
expect_row 21 "           1234567890123456789012345678901234567890123456789"
expect_row 23 "                   Press spacebar to continue ..."
press Enter
sleep 0.3
expect_on_screen "Press spacebar to continue ..."  # only the space bar ends the chart
press Space
wait_for "View Charts Menu"

# J: the number pattern chart without the bonus numbers, no printer.
send_line "J"
wait_for "Do you have a printer online [Y]es or [N]o : ?"
send_line "N"
wait_for "Press spacebar to continue"
expect_on_screen "Number Chart Without Bonus Numbers"
expect_on_screen "Num  7 :   2  Num 17 :   0  Num 27 :   0  Num 37 :   0  Num 47 :   1"
expect_on_screen "Num 10 :   0  Num 20 :   0  Num 30 :   0  Num 40 :   0  Num 50 :   0"
press Space
wait_for "View Charts Menu"

# M: back to the title screen.
send_line "M"
wait_for "Drawbank Package   Version 5.01b"
expect_row 6 "Numbers Database Updated to : December 30  1989"
end_from_title
finish

