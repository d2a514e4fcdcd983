#!/bin/bash
# Main menu D: random sets on the real terminal, back to the title screen; a budget too large
# to finish is stopped by Ctrl-C, with the terminal given back.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

set_lines() {  # the rows that look like a set: six two-digit fields
  screen | grep -cE '^( [1-9]|[1-4][0-9])( ( [1-9]|[1-4][0-9])){5}$'
}

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
put_file "$dir" numbers2.dat '%s\r\n' ' 11 30 91  1  2  3  4  5  6  7 '

start "$dir" numpick
wait_for "Your choice is :"
send_line "D"
wait_for "Do you have a printer online [Y]es or [N]o?"
expect_row 2 "This section will pick random numbers for you"
expect_row 3 "then create as many sets of numbers as you desire."
send_line "n"
wait_for "How much money do you wish to spend  \$"
send_line "3"
wait_for "Press spacebar to continue"
expect_row 2 "Drawbank Number List"
expect_row 3 "---------------------"
[[ $(set_lines) == 3 ]] || fail "expected three set lines, saw $(set_lines)"
for r in 5 6 7; do
  row "$r" | grep -qE '^( [1-9]|[1-4][0-9])( ( [1-9]|[1-4][0-9])){5}$' || fail "row $r is not a set"
done
expect_row 8 ""
expect_on_screen "Drawbank Package, written by"
expect_row 10 ""
expect_row 11 "Press spacebar to continue"
[[ -e $dir/numpick.prn ]] && fail "the printer was used although the answer was n"
press Enter
press q
sleep 0.3
expect_on_screen "Press spacebar to continue"
press Space
wait_for "Your choice is :"
expect_row 2 "Drawbank Package   Version 5.01b"
expect_row 6 "Numbers Database Updated to : November 30  1991"
end_from_title

# A budget that cannot be finished: the list is seen scrolling, and Ctrl-C ends the program.
start "$dir" numpick
wait_for "Your choice is :"
send_line "d"
wait_for "Do you have a printer online [Y]es or [N]o?"
send_line "n"
wait_for "How much money do you wish to spend  \$"
send_line "1E30"
for ((i = 0; i < 200; i++)); do
  (($(set_lines) >= 20)) && break
  sleep 0.1
done
(($(set_lines) >= 20)) || fail "the long list was not seen scrolling"
press C-c
expect_status 130 20
assert_terminal_sane
finish
