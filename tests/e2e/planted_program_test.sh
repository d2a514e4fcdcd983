#!/bin/bash
# The two programs start each other from beside their own program file: a program of the
# other's name left in the data folder never runs.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 1 \r\n'
put_file "$dir" numbers2.dat '  3  5 92  3 12 25 33 41 47  9 \r\n'
for name in vidsel numpick; do
  printf '#!/bin/sh\ntouch %q/planted-%s-ran\necho planted %s; sleep 5\n' "$dir" "$name" "$name" > "$dir/$name"
  chmod +x "$dir/$name"
done

# numpick, chart menu answer L: the real vidsel.
start "$dir" numpick
wait_for "Your choice is :"
send_line "F"
wait_for "Your choice is:"
send_line "L"
wait_for "Enter [A B C D] :"
[[ ! -e $dir/planted-vidsel-ran ]] || fail "the vidsel of the data folder ran"

# vidsel, a confirmed choice: the real numpick.
send_line "B"
wait_for "Your answer is: VGA"
send_line "yes"
wait_for "Your choice is :" 15
expect_row 2 "Drawbank Package   Version 5.01b"
[[ ! -e $dir/planted-numpick-ran ]] || fail "the numpick of the data folder ran"
end_from_title

finish
