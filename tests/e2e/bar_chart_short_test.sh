#!/bin/bash
# The VGA bar chart (30 text rows) on a terminal of 25 rows: the whole screen reduced to the
# terminal's rows, texts readable, every bar in the column of its digits; row for row again
# when the terminal grows to 30 rows; the notice only below 25 rows.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# The scale's labels on terminal row $1 (they share it with the tops of low bars).
expect_label_row() {
  local LC_ALL=C.UTF-8 text
  text=$(row "$1")
  [[ ${text:0:12} == "         $2 " && ${text:62:2} == "$2" ]] || fail "row $1 is [$text], not the labels $2"
}
# Marks in the bar columns 13 to 61 from $2 to $3 only, whatever stands beside them.
expect_bar_marks() { expect_marks "$1" "$2" "$3" 13 61; }

# Text rows 3, 4, 7 to 19 (the scale, at equal steps), 22 (the bar feet), 23, 24 and 26 of the
# chart on a terminal of 25 rows.
expect_short_chart() {
  expect_row 2 "   Frequency Distribution Chart  $1"
  expect_row 3 "   Covering the period from  March 1991  to  April 1992"
  expect_row 5 "         50                                                   50"
  expect_row 8 "         40                                                   40"
  expect_row 11 "         30                                                   30"
  expect_row 14 "         20                                                   20"
  expect_label_row 17 10
  expect_row 19 "            $digits_upper"
  expect_row 20 "            $digits_lower"
  expect_row 21 "                     Press spacebar to continue ...."
  for r in 22 23 24 25; do expect_row $r ""; done
}

# Combined counts (with the bonus numbers): 1, 2, 3 drawn 4 times, 4, 5, 6 three times,
# 7 twice, 8 to 12 once, the others never.
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 1 \r\n'
put_chart_draws "$dir"
mkdir "$dir/shots"
start NUMPICK_SNAPSHOTS="$dir/shots" "$dir" numpick
wait_for "Your choice is :"
send_line "F"
wait_for "View Charts Menu"
send_line "A"
wait_for "Press spacebar to continue ...."
expect_not_on_screen "Please enlarge"
expect_short_chart " Numbers Least Drawn   With Bonus Numbers"
# Lowest count 0 and band 0: the numbers never drawn in full (one pixel row), the others as
# stubs: all on the row just above the digits, each in the column of its digits.
expect_marks 18 13 61
expect_bar_marks 17 0 0  # no bar above the feet
# The picture of the screen is the whole 640 x 480 screen all the same.
[[ -s $dir/shots/screen-0001.png ]] || fail "no picture of the chart"
header=$(od -An -tu1 -j16 -N10 "$dir/shots/screen-0001.png" | tr -s ' ')
[[ $header == " 0 0 2 128 0 0 1 224 4 3" ]] || fail "picture header is [$header], not 640 x 480 indexed"
press Space
wait_for "View Charts Menu"
expect_row 22 "Your choice is:"
for r in 23 24 25; do expect_row $r ""; done

# D: every number in full. Counts of 3 and more reach into text row 21, the row above the feet.
send_line "D"
wait_for "Press spacebar to continue ...."
expect_short_chart " All Numbers Drawn   With Bonus Numbers"
expect_bar_marks 17 13 18
expect_marks 18 13 61
expect_marks 15 0 0

# Grown to 30 rows: row for row, as on a terminal of that size from the start.
resize 80 30
wait_for "         50                                                   50"
for ((i = 0; i < 50; i++)); do
  [[ $(row 26) == "                     Press spacebar to continue ...." ]] && break
  sleep 0.1
done
expect_row 3 "   Frequency Distribution Chart   All Numbers Drawn   With Bonus Numbers"
expect_row 7 "         50                                                   50"
expect_row 23 "            $digits_upper"
expect_row 24 "            $digits_lower"
expect_row 26 "                     Press spacebar to continue ...."
expect_marks 21 13 18
expect_marks 22 13 61
# Fewer than 25 rows: the notice; back at 25 the reduced chart.
resize 80 24
wait_for "Please enlarge the terminal to 80 x"
resize 80 25
wait_gone "Please enlarge"
wait_for "Press spacebar to continue ...."
expect_short_chart " All Numbers Drawn   With Bonus Numbers"
press Space
wait_for "View Charts Menu"
expect_row 22 "Your choice is:"
send_line "M"
wait_for "Drawbank Package   Version 5.01b"
end_from_title
finish
