#!/bin/bash
# Links planted in the data folder in place of vidsel.dat and numpick.prn are refused, never
# written through: the error screen (vidsel: its message), the cause on standard error, the
# victim untouched. A printer named by NUMPICK_PRINTER is the user's choice and is followed.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

victim_kept() {  # FILE WHAT
  [[ $(cat "$1") == "keep" ]] || fail "$2: the victim was written through the link"
}

# numpick reading vidsel.dat
dir=$(new_data_dir)
printf 'keep' > "$dir/victim"
ln -s "$dir/victim" "$dir/vidsel.dat"
put_file "$dir" numbers2.dat '%s\r\n' '  3  5 92  3 12 25 33 41 47  9 '
start "$dir" numpick
wait_for "Press the Spacebar to continue ..." 5
expect_row 2 "There is something wrong with what you have input. Either you said"
press Space
wait_for "Press the spacebar to continue ...."
press Space
expect_status 1
assert_terminal_sane
wait_for "numpick: vidsel.dat: a symbolic link, which is never followed here"
victim_kept "$dir/victim" "numpick's vidsel.dat"
echo "planted links: vidsel.dat read by numpick refused"

# vidsel, which empties vidsel.dat before it asks
start "$dir" vidsel
expect_status 1
assert_terminal_sane
wait_for "vidsel: vidsel.dat: a symbolic link, which is never followed here"
victim_kept "$dir/victim" "vidsel's vidsel.dat"
echo "planted links: vidsel.dat emptied by vidsel refused"

# numpick.prn for a print job
rm "$dir/vidsel.dat"
put_file "$dir" vidsel.dat ' 0 \r\n'
ln -s "$dir/victim" "$dir/numpick.prn"
start "$dir" numpick
sets_to_printer 3
wait_for "There is something wrong with what you have input." 5
press Space
end_at_guarantee 1
wait_for "numpick: printer numpick.prn: a symbolic link, which is never followed here"
victim_kept "$dir/victim" "numpick.prn"
echo "planted links: numpick.prn refused"

# The same link named by the user is followed.
start "NUMPICK_PRINTER=$dir/numpick.prn" "$dir" numpick
sets_to_printer 3
wait_for "Press spacebar to continue" 10
[[ $(head -c 4 "$dir/victim") == "keep" && $(wc -c < "$dir/victim") -gt 4 ]] ||
  fail "a printer named by NUMPICK_PRINTER was not written through its link"
echo "planted links: a link named by NUMPICK_PRINTER is followed"
finish
