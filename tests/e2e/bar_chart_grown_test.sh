#!/bin/bash
# The graphic bar chart as block symbols in a window twice the chart's size: grown to fill it,
# the words of the texts whole in the middle of the cells their text cells grow to, the digits
# under their bars a blank apart; in a window of the chart's size again, as it always was.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# The text of a row with a blank after each character: its place on a grid twice as wide.
spread() {
  printf '%s' "$1" | sed 's/./& /g'
}

# N blanks.
blanks() {
  printf '%*s' "$1" ''
}

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 1 \r\n'
put_chart_draws "$dir"
E2E_COLS=160 E2E_ROWS=60 start NUMPICK_GRAPHICS=symbols "$dir" numpick
wait_for "Your choice is :"
send_line "F"
wait_for "View Charts Menu"
send_line "A"
wait_for "Press spacebar to continue ...."
# Text row r of the chart is grown row 2r - 1. A phrase of L characters from text column c
# (from 0) starts in grown column 2c + L/2; the scale's labels too.
expect_row 5 "$(blanks 20)Frequency Distribution Chart$(blanks 29)Numbers Least Drawn$(blanks 25)With Bonus Numbers"
expect_row 13 "$(blanks 19)50$(blanks 104)50"
expect_row 45 "$(spread "            $digits_upper")"
expect_row 47 "$(spread "            $digits_lower")"
expect_row 51 "$(blanks 57)Press spacebar to continue ...."
for r in 6 46 48 52; do expect_row $r ""; done
# The bars' feet (one pixel row) at the foot of text row 22's grown rows, in the columns of the
# digits, two to a number.
expect_marks 44 25 122 1 160
expect_marks 43 0 0 1 160
press Space
wait_for "View Charts Menu"
send_line "M"
wait_for "Your choice is :"
resize 80 30
sleep 0.3
send_line "F"
wait_for "View Charts Menu"
send_line "A"
wait_for "Press spacebar to continue ...."
expect_row 3 "   Frequency Distribution Chart   Numbers Least Drawn   With Bonus Numbers"
expect_row 26 "                     Press spacebar to continue ...."
expect_marks 22 13 61
press Space
wait_for "View Charts Menu"
send_line "M"
wait_for "Your choice is :"
end_from_title
