#!/bin/bash
# Signals that end a process unless it handles them: numpick still ends by each, but gives the
# terminal back first; one that the starting process ignored stays ignored.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 1 \r\n'
put_file "$dir" numbers2.dat '  3  5 92  3 12 25 33 41 47  9 \r\n'

for signal in USR1 USR2 ALRM VTALRM PROF XFSZ XCPU; do
  start "$dir" numpick
  wait_for "Your choice is :"
  send_signal "$signal"
  expect_status $((128 + $(kill -l "$signal")))
  assert_terminal_sane
done

# The same during a graphic chart, where the picture takes the terminal.
start "$dir" numpick
wait_for "Your choice is :"
send_line "F"
wait_for "Your choice is:"
send_line "A"
wait_for "Press spacebar to continue"
send_signal ALRM
expect_status $((128 + $(kill -l ALRM)))
assert_terminal_sane

# Ignored by the program that started numpick: nothing happens.
start "$dir" /bin/bash -c 'trap "" USR1; exec "$0"' "$E2E_BIN/numpick"
wait_for "Your choice is :"
send_signal USR1
sleep 0.3
[[ ! -s $E2E_STATE/status ]] || fail "an ignored signal ended the program"
end_from_title

finish
