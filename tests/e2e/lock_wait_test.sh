#!/bin/bash
# A lock on numbers2.dat held by another program: numpick's confirmed draw waits, says so on
# the prompt's row after a second, and goes on, the row restored, once the lock is free;
# drawbank says so on standard error. A stop signal still ends the wait.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

told="Another program holds numbers2.dat : waiting for it ..."

hold_lock() {  # DIR SECONDS: holds the lock in the background; its pid in $holder
  # -o: the lock is flock's own, gone as soon as it ends.
  flock -o "$1/numbers2.dat" sleep "$2" &
  holder=$!
  local i
  for ((i = 0; i < 50; i++)); do
    flock -n "$1/numbers2.dat" true || return 0
    sleep 0.05
  done
  fail "the lock was not taken"
}

release() {
  pkill -P "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
}

type_draw() {
  wait_for "Your choice is :"
  send_line "A"
  wait_for "Enter Month: ?"
  type_text $'3\n5\n92\n3\n12\n25\n33\n41\n47\n9\n'
  wait_for "Is the above correct [Y]es  No  Quit [Y default] : ?"
}

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
: > "$dir/numbers2.dat"
start "$dir" numpick
type_draw
hold_lock "$dir" 4
press Enter
wait_for "$told" 3
release
wait_gone "$told" 5
wait_for "Enter Month: ?" 5
[[ $(cat "$dir/numbers2.dat") == *" 3  5 92  3 12 25 33 41 47  9"* ]] || fail "the draw was not stored after the wait"
echo "lock wait: numpick told it on the prompt's row, stored the draw once free"

# A stop signal ends the wait.
start "$dir" numpick
type_draw
hold_lock "$dir" 30
press Enter
wait_for "$told" 3
send_signal TERM
expect_status 143 3
assert_terminal_sane
release
echo "lock wait: SIGTERM ends numpick's wait"

# drawbank on standard error.
hold_lock "$dir" 2
err=$("$E2E_BIN/drawbank" --data "$dir" check --fix 2>&1 >/dev/null)
wait "$holder" 2>/dev/null
[[ $err == *"drawbank: another program holds numbers2.dat; waiting for it"* ]] || fail "drawbank said: $err"
echo "lock wait: drawbank told it on standard error"
finish
