#!/bin/bash
# What both programs do before and after the terminal: --help and --version touch nothing; a
# standard input or output that is not a terminal is refused; what failed is said on standard
# error once the terminal is given back; NUMPICK_YEARS reaches the title screen.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

bytes_of() { od -An -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# A folder whose files must come out of a run unchanged.
fixture() {
  local dir
  dir=$(new_data_dir)
  put_file "$dir" vidsel.dat ' 2 \r\n'
  put_file "$dir" numbers2.dat '  3  5 92  3 12 25 33 41 47  9 \r\n'
  echo "$dir"
}

# Files and their bytes, to compare before and after.
folder_state() { (cd "$1" && for f in $(ls -A | sort); do echo "$f $(bytes_of "$f")"; done); }

# Runs PROG ARGS... in DIR without a terminal; leaves out, err and status in $E2E_ROOT.
run_plain() {
  local dir=$1
  shift
  (cd "$dir" && timeout 10 "$@" > "$E2E_ROOT/out" 2> "$E2E_ROOT/err")
  echo $? > "$E2E_ROOT/status"
}
status_is() { [[ $(cat "$E2E_ROOT/status") == "$1" ]] || fail "$2: status $(cat "$E2E_ROOT/status"), expected $1"; }

# --help and --version: printed on standard output, status 0, no file touched, even with
# standard input closed and other arguments around them.
for prog in numpick vidsel; do
  dir=$(fixture)
  before=$(folder_state "$dir")
  run_plain "$dir" "$E2E_BIN/$prog" --help < /dev/null
  status_is 0 "$prog --help"
  grep -q "^Usage: $prog \[--help | --version\]\$" "$E2E_ROOT/out" || fail "$prog --help printed [$(cat "$E2E_ROOT/out")]"
  grep -q "See $prog(1)." "$E2E_ROOT/out" || fail "$prog --help does not name its manual page"
  [[ ! -s $E2E_ROOT/err ]] || fail "$prog --help wrote on standard error: $(cat "$E2E_ROOT/err")"
  ! grep -q $'\e' "$E2E_ROOT/out" || fail "$prog --help printed escape codes"

  run_plain "$dir" "$E2E_BIN/$prog" extra --version --help <&-
  status_is 0 "$prog --version"
  [[ $(cat "$E2E_ROOT/out") == "$prog (Drawbank Package) 5.01b" ]] || fail "$prog --version printed [$(cat "$E2E_ROOT/out")]"
  [[ $(folder_state "$dir") == "$before" ]] || fail "$prog --help or --version changed the folder"
done
grep -q NUMPICK_YEARS <("$E2E_BIN/numpick" --help) || fail "numpick --help does not name NUMPICK_YEARS"
# A full standard output is an error, not a silent success.
if [[ -w /dev/full ]]; then
  "$E2E_BIN/numpick" --help > /dev/full 2> "$E2E_ROOT/err" && fail "numpick --help > /dev/full ended with 0"
  grep -q '^numpick: standard output: ' "$E2E_ROOT/err" || fail "no line for a full standard output"
fi

# Standard input that is not a terminal (a file, or closed): one line, status 1, nothing else.
for prog in numpick vidsel; do
  dir=$(fixture)
  before=$(folder_state "$dir")
  for how in file closed; do
    if [[ $how == file ]]; then
      run_plain "$dir" "$E2E_BIN/$prog" < /dev/null
    else
      run_plain "$dir" "$E2E_BIN/$prog" <&-
    fi
    status_is 1 "$prog with standard input $how"
    [[ $(cat "$E2E_ROOT/err") == "$prog: standard input is not a terminal" ]] ||
      fail "$prog with standard input $how said [$(cat "$E2E_ROOT/err")]"
    [[ ! -s $E2E_ROOT/out ]] || fail "$prog with standard input $how printed [$(cat -A "$E2E_ROOT/out")]"
  done
  [[ $(folder_state "$dir") == "$before" ]] || fail "$prog without a terminal changed the folder"
done

# Standard output that is not a terminal, from a real terminal: refused the same way.
for prog in numpick vidsel; do
  dir=$(fixture)
  start "$dir" /bin/bash -c "exec $(printf %q "$E2E_BIN/$prog") > out.txt"
  wait_for "$prog: standard output is not a terminal"
  expect_status 1
  assert_terminal_sane
  [[ ! -s $dir/out.txt ]] || fail "$prog wrote [$(cat -A "$dir/out.txt")] to a file"
  [[ $(bytes_of "$dir/vidsel.dat") == "20 32 20 0d 0a" ]] || fail "$prog changed vidsel.dat"
done

# What went wrong, said below the prompt after the error screen and the end sequence.
say_after_error() {
  local dir=$1 line=$2
  shift 2
  start "$@"
  wait_for "Press the Spacebar to continue ..."
  expect_row 2 "There is something wrong with what you have input. Either you said"
  expect_not_on_screen "$line"
  press Space
  wait_for "Press the spacebar to continue ...."
  press Space
  expect_status 1
  assert_terminal_sane
  wait_for "$line"
  [[ $(screen | grep -c '^numpick: ') == 1 ]] || fail "not one line on standard error: $(screen)"
}

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
say_after_error "$dir" "numpick: numbers2.dat: No such file or directory" "$dir" numpick

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
put_file "$dir" numbers2.dat '  3  5 92  3 12 25 33 41 47  9 \r\n  4  5 92  3 12\r\n'
say_after_error "$dir" "numpick: numbers2.dat: the file ends inside draw 2 (a draw is ten numbers)" "$dir" numpick

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ''
put_file "$dir" numbers2.dat ''
say_after_error "$dir" "numpick: vidsel.dat: the file is empty (vidsel writes it)" "$dir" numpick

# A printer that cannot be opened: the line names it (its wording is the printer's own).
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
put_file "$dir" numbers2.dat ''
start NUMPICK_PRINTER=no/such/prn "$dir" numpick
wait_for "Your choice is :"
send_line "B"
wait_for "Your Choice Is:"
send_line "B"
wait_for "Do you have a printer on-line [Y] or [N] :"
send_line "y"
wait_for "Your choice is:"
send_line "A"
wait_for "Press the Spacebar to continue ..."
press Space
wait_for "Press the spacebar to continue ...."
press Space
expect_status 1
assert_terminal_sane
wait_for "no/such/prn"
screen | grep -q "^numpick: .*no/such/prn" || fail "the printer's line does not start with numpick: $(screen)"

# NUMPICK_YEARS from the environment: 24 is 2024 with 1950; a text that is no year is said
# on standard error and the years stay 1900 to 1999.
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
put_file "$dir" numbers2.dat ' 12 24 24  3 12 25 33 41 47  9 \r\n'
start NUMPICK_YEARS=1950 "$dir" numpick
wait_for "Your choice is :"
expect_row 6 "Numbers Database Updated to : December 24  2024"
end_from_title
expect_not_on_screen "NUMPICK_YEARS"

start NUMPICK_YEARS=50 "$dir" numpick
wait_for "Your choice is :"
expect_row 6 "Numbers Database Updated to : December 24  1924"
end_from_title
wait_for "numpick: NUMPICK_YEARS=50 is not a year from 1000 to 9900"
finish
