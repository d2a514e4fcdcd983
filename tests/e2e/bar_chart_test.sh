#!/bin/bash
# The graphic bar chart on a terminal without pixels (tmux): block symbols, one bar to a
# column under its digits, the texts readable; pictures of the graphics screen; back to the menu.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# put_chart_draws (lib.sh): the counts with the bonus numbers.

# VGA: 30 text rows, the chart as symbols, a picture of it in the snapshot folder.
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 1 \r\n'
put_chart_draws "$dir"
mkdir "$dir/shots"
E2E_ROWS=30 start NUMPICK_SNAPSHOTS="$dir/shots" "$dir" numpick
wait_for "Your choice is :"
send_line "F"
wait_for "View Charts Menu"
send_line "A"
wait_for "Press spacebar to continue ...."
expect_row 3 "   Frequency Distribution Chart   Numbers Least Drawn   With Bonus Numbers"
expect_row 4 "   Covering the period from  March 1991  to  April 1992"
expect_row 7 "         50                                                   50"
expect_row 19 "         10                                                   10"
expect_row 23 "            $digits_upper"
expect_row 24 "            $digits_lower"
expect_row 26 "                     Press spacebar to continue ...."
# Lowest count 0 and band 0: the numbers never drawn are shown in full (one pixel row), the
# others as stubs of four: all on text row 22, each in the column of its digits.
expect_marks 22 13 61
expect_marks 21 0 0
[[ -s $dir/shots/screen-0001.png ]] || fail "no picture of the chart"
header=$(od -An -tu1 -j16 -N10 "$dir/shots/screen-0001.png" | tr -s ' ')
[[ $header == " 0 0 2 128 0 0 1 224 4 3" ]] || fail "picture header is [$header], not 640 x 480 indexed"
press Enter
sleep 0.3
expect_on_screen "Press spacebar to continue ...."
press Space
wait_for "View Charts Menu"
# No trace of the picture is left under the menu.
expect_row 22 "Your choice is:"
for r in 23 24 25 26 27 28 29 30; do expect_row $r ""; done

# D: every number in full. Counts of 3 and more (15 pixels) reach into text row 21.
send_line "D"
wait_for "Press spacebar to continue ...."
expect_row 3 "   Frequency Distribution Chart   All Numbers Drawn   With Bonus Numbers"
expect_marks 21 13 18
expect_marks 22 13 61
press Space
wait_for "View Charts Menu"
[[ -s $dir/shots/screen-0002.png ]] || fail "no picture of the second chart"
[[ ! -e $dir/shots/screen-0003.png ]] || fail "a picture too many"
send_line "M"
wait_for "Drawbank Package   Version 5.01b"
end_from_title

# EGA: the prompt's line end on row 24 moves the whole picture up one row; the pictures go to
# a folder that cannot be written, which is told once when the program has ended.
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 2 \r\n'
put_chart_draws "$dir"
start NUMPICK_SNAPSHOTS="$dir/missing" NUMPICK_GRAPHICS=symbols "$dir" numpick
wait_for "Your choice is :"
send_line "F"
wait_for "View Charts Menu"
send_line "H"
wait_for "Press spacebar to continue ...."
expect_row 2 "   Frequency Distribution Chart   All Numbers Drawn   Without Bonus Numbers"
expect_row 20 "            $digits_upper"
expect_row 21 "            $digits_lower"
expect_row 23 "                   Press spacebar to continue ...."
expect_row 24 ""
press Space
wait_for "View Charts Menu"
send_line ""
wait_for "Drawbank Package   Version 5.01b"
end_from_title
told="numpick: pictures of the graphics screen: cannot write $dir/missing/screen-0001.png: No such file or directory"
screen | tr -d '\n' | grep -qF -- "$told" || fail "the fault of the picture folder was not told"
[[ $(screen | grep -c "numpick: pictures") == 1 ]] || fail "the fault was told more than once"

# A display mode outside 0 to 3: the chart fails on the text screen, which shows the error screen.
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 4 \r\n'
put_chart_draws "$dir"
start "$dir" numpick
wait_for "Your choice is :"
send_line "F"
wait_for "View Charts Menu"
send_line "A"
wait_for "wrong graphics mode set. Try reseting your graphics mode."
press Space
end_at_guarantee 1
finish
