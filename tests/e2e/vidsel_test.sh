#!/bin/bash
# vidsel: from a first run without vidsel.dat to the title screen of numpick; a numpick that
# cannot be found ends vidsel with a message after the file is written.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

bytes_of() { od -An -tx1 < "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

dir=$(new_data_dir)
put_file "$dir" numbers2.dat '%s\r\n' '  3  5 92  3 12 25 33 41 47  9 '

start "$dir" vidsel
wait_for "Enter [A B C D] :"
expect_row 2 "This program is used to set up the graphics mode for"
expect_row 12 "Graphics Mode Setup"
expect_row 13 "-------------------"
expect_row 16 "[B]  -  VGA Graphics Card"
expect_row 20 "[Return] defaults to VGA mode ..."
expect_row 22 "Enter [A B C D] :"
[[ -f $dir/vidsel.dat && ! -s $dir/vidsel.dat ]] || fail "vidsel.dat is not there and empty while asking"

# An answer that is no choice shows the menu again; "no" at the confirmation as well.
send_line "vga"
wait_gone "Enter [A B C D] : vga"
expect_row 22 "Enter [A B C D] :"
send_line "a"
wait_for "Your answer is: None"
wait_for "Is that correct [Y]es or [N]o : ?"
send_line "no"
wait_gone "Your answer is: None"
expect_row 22 "Enter [A B C D] :"
[[ -f $dir/vidsel.dat && ! -s $dir/vidsel.dat ]] || fail "vidsel.dat is not empty before a confirmation"

# Return chooses VGA; any answer but a no confirms; numpick follows with the title screen.
press Enter
wait_for "Your answer is: VGA"
send_line "yes"
wait_for "Your choice is :" 15
expect_row 2 "Drawbank Package   Version 5.01b"
expect_row 6 "Numbers Database Updated to : March 5  1992"
[[ $(bytes_of "$dir/vidsel.dat") == "20 31 20 0d 0a" ]] || fail "vidsel.dat holds $(bytes_of "$dir/vidsel.dat")"
end_from_title

# vidsel alone in a folder: numpick cannot be started.
alone=$(new_data_dir)
cp "$E2E_BIN/vidsel" "$alone/vidsel"
data=$(new_data_dir)
start "$data" "$alone/vidsel"
wait_for "Enter [A B C D] :"
send_line "D"
wait_for "Your answer is: CGA"
send_line ""
code=$(wait_exit) || exit 1
[[ $code != 0 ]] || fail "vidsel ended with status 0 although numpick could not be started"
[[ $(bytes_of "$data/vidsel.dat") == "20 33 20 0d 0a" ]] || fail "vidsel.dat holds $(bytes_of "$data/vidsel.dat")"
wait_for "cannot start numpick"
assert_terminal_sane
finish
