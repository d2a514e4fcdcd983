#!/bin/bash
# The printer on the real terminal: a FIFO that nobody reads, a spooler command that never
# takes its job or stops reading, stop signals while numpick waits on the command, and the
# bytes a command and a file receive. No command outlives numpick.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
put_file "$dir" numbers2.dat '%s\r\n' ' 11 30 91  1  2  3  4  5  6  7 '

# Succeeds once process PID has ended (an ended process that waits for its reaper counts).
ended() {
  local state
  kill -0 "$1" 2>/dev/null || return 0
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
  [[ -z $state || $state == Z ]]
}

expect_ended() {  # PID WHAT
  local i
  for ((i = 0; i < 30; i++)); do
    ended "$1" && return 0
    sleep 0.1
  done
  fail "$2 (process $1) is still running"
}

# Random sets to the printer: three sets, one page, one job.
print_sets() {  # ENV...
  start "$@" "$dir" numpick
  sets_to_printer 3
}

wait_file() {  # FILE: the command wrote it
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s $1 ]] && return 0
    sleep 0.1
  done
  fail "the printer command did not start ($1 missing)"
}

# A command that never takes its job; it writes its process id first.
stuck="|echo \$\$ > '$dir/command.pid'; exec sleep 300"

# --- A FIFO that nobody reads is a printer that is not ready, at once ------------------------
mkfifo "$dir/fifo"
print_sets "NUMPICK_PRINTER=$dir/fifo"
wait_for "There is something wrong with what you have input." 5
press Space
end_at_guarantee 1
echo "printer: a FIFO without a reader: error screen at once"

# --- Stop signals end numpick at once while it waits on the command, and the command too ----
for case in "TERM 143" "HUP 129" "INT 130" "QUIT 131"; do
  read -r sig code <<< "$case"
  rm -f "$dir/command.pid"
  print_sets "NUMPICK_PRINTER=$stuck"
  wait_file "$dir/command.pid"
  sleep 0.3
  if [[ $sig == INT ]]; then
    press C-c  # from the terminal: reaches numpick's process group, not the command's
  else
    send_signal "$sig"
  fi
  expect_status "$code" 3
  assert_terminal_sane
  expect_ended "$(cat "$dir/command.pid")" "the printer command after SIG$sig"
  echo "printer: SIG$sig while the command waits: numpick ends at once with $code, the command with it"
done

# --- A command that has not taken its job 30 seconds after its last byte is not ready --------
rm -f "$dir/command.pid"
print_sets "NUMPICK_PRINTER=$stuck"
wait_file "$dir/command.pid"
sleep 25
expect_not_on_screen "There is something wrong with what you have input."
wait_for "There is something wrong with what you have input." 15
expect_ended "$(cat "$dir/command.pid")" "the printer command after its 30 seconds"
press Space
end_at_guarantee 1
wait_for "exec sleep 300: did not take its job and end within 30 seconds"  # the line wraps
screen | grep -q '^numpick: printer |echo ' || fail "the line does not name the printer"
echo "printer: a command that never takes its job: error screen after 30 seconds, the command ended"

# --- What a failing spooler says on standard error names the failure, after the end ---------
put_file "$dir" lp '#!/bin/sh\necho "lp: scheduler is not running" >&2\nexit 1\n'
chmod +x "$dir/lp"
print_sets "NUMPICK_PRINTER=|./lp"
wait_for "There is something wrong with what you have input."
press Space
end_at_guarantee 1
wait_for "numpick: printer |./lp: lp: scheduler is not running"
[[ $(screen | grep -c '^numpick: ') == 1 ]] || fail "not one line on standard error"
echo "printer: a spooler's failure: error screen, then its words on standard error"

# --- A command that stops reading ---------------------------------------------------------
print_sets "NUMPICK_PRINTER=|head -c 10 > /dev/null"
wait_for "There is something wrong with what you have input."
press Space
end_at_guarantee 1
echo "printer: a command that reads 10 bytes and ends: error screen"

# --- The bytes: a spooler gets no line end after the job's form feed, a file every byte ------
print_sets "NUMPICK_PRINTER=|cat > '$dir/job'"
wait_for "Press spacebar to continue"
press Space
wait_for "Your choice is :"
end_from_title
[[ $(tail -c 1 "$dir/job" | od -An -c | tr -d ' ') == '\f' ]] || fail "the job does not end with its form feed"
[[ $(grep -c $'\f' "$dir/job") == 1 ]] || fail "the job holds more than one form feed"

print_sets "NUMPICK_PRINTER=$dir/printer.prn"
wait_for "Press spacebar to continue"
press Space
wait_for "Your choice is :"
end_from_title
[[ $(tail -c 3 "$dir/printer.prn" | od -An -tx1 | tr -d ' ') == 0c0d0a ]] ||
  fail "the printer file does not end with form feed, CR, LF"
echo "printer: a command's job ends with its form feed, a file's with form feed and line end"

finish
