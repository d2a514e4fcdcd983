#!/bin/bash
# Files that are no files: numbers2.dat a FIFO (once blocked numpick in open for ever), a link to
# /dev/zero (once read without end), a file far longer than 1000 draws, vidsel.dat a FIFO. Each
# gives the error screen at once, the cause on standard error after the terminal is given back,
# and a usable terminal.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

refused() {  # DIR TOLD: the error screen, the end, then the one line TOLD
  start "$1" numpick
  wait_for "Press the Spacebar to continue ..." 5
  expect_row 2 "There is something wrong with what you have input. Either you said"
  press Space
  wait_for "Press the spacebar to continue ...."
  press Space
  expect_status 1
  assert_terminal_sane
  wait_for "$2"
  echo "special files: $2"
}

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
mkfifo "$dir/numbers2.dat"
refused "$dir" "numpick: numbers2.dat: not a regular file"

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
ln -s /dev/zero "$dir/numbers2.dat"
refused "$dir" "numpick: numbers2.dat: not a regular file"

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
head -c 2000000 /dev/zero | tr '\0' ' ' > "$dir/numbers2.dat"
refused "$dir" "numpick: numbers2.dat: File too large"

dir=$(new_data_dir)
mkfifo "$dir/vidsel.dat"
: > "$dir/numbers2.dat"
refused "$dir" "numpick: vidsel.dat: not a regular file"

# Replaced by a FIFO while the entry waits: the confirmation gives the error screen, no hang.
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
: > "$dir/numbers2.dat"
start "$dir" numpick
wait_for "Your choice is :"
send_line "A"
wait_for "Enter Month: ?"
type_text $'3\n5\n92\n3\n12\n25\n33\n41\n47\n9\n'
wait_for "Is the above correct [Y]es  No  Quit [Y default] : ?"
rm "$dir/numbers2.dat" && mkfifo "$dir/numbers2.dat"
press Enter
wait_for "Press the Spacebar to continue ..." 5
press Space
wait_for "Press the spacebar to continue ...."
press Space
expect_status 1
assert_terminal_sane
wait_for "numpick: numbers2.dat: not a regular file"
echo "special files: a FIFO put in place during the entry: the error screen at the confirmation"
finish
