#!/bin/bash
# numpick's start, title screen, end sequence and error screen on a real terminal, and the
# terminal given back unchanged on every way out.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

fixture() {
  local dir
  dir=$(new_data_dir)
  put_file "$dir" vidsel.dat ' 0 \r\n'
  put_file "$dir" numbers2.dat '  3  5 92  3 12 25 33 41 47  9 \r\n 11 14 98  1  2  3  4  5  6  7 \r\n'
  echo "$dir"
}

expect_title() {
  wait_for "Your choice is :"
  expect_row 1 ""
  expect_row 2 "Drawbank Package   Version 5.01b"
  expect_row 3 "------------------------------------------------------"
  expect_row 5 "Release Date : March 5 1992"
  expect_row 6 "Numbers Database Updated to : November 14  1998"
  expect_row 10 "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%"
  expect_row 11 "%%%   [A]  Enter winning numbers   [B]  Search and Print Menus   %%%"
  expect_row 14 "%%%   [G]  Special date bargraphs  [H]  End Program              %%%"
  expect_row 15 "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%"
  expect_row 16 ""
}

expect_menu() {
  expect_title
  expect_row 17 "Your choice is :"
  expect_cursor 17 18
}

expect_guarantee() {
  wait_for "Press the spacebar to continue ...."
  expect_row 2 "Program Guarantee"
  expect_row 3 "-----------------"
  expect_row 10 "Thanks for using Drawbank Package Version 5.01b"
  expect_row 12 "Press the spacebar to continue ...."
}

expect_error_screen() {
  wait_for "Press the Spacebar to continue ..."
  expect_row 2 "There is something wrong with what you have input. Either you said"
  expect_row 10 "sure that the 'numbers2.dat' file exists. It can be created with"
  expect_row 21 "Press the Spacebar to continue ..."
  expect_not_on_screen "Initializing Program"
}

# H, then the guarantee screen; only the space bar ends it.
dir=$(fixture)
start "$dir" numpick
expect_menu
send_line "H"
expect_guarantee
press Enter
type_text "q"
press Up
sleep 0.3
expect_row 2 "Program Guarantee"
[[ ! -s $E2E_STATE/status ]] || fail "a key other than space ended the program"
press Space
expect_status 0
assert_terminal_sane

# Enter alone ends as well.
start "$dir" numpick
expect_menu
press Enter
expect_guarantee
press Space
expect_status 0
assert_terminal_sane

# A missing display-mode file: the error screen, then the end sequence.
dir=$(fixture)
rm "$dir/vidsel.dat"
start "$dir" numpick
expect_error_screen
press Enter
sleep 0.2
expect_row 21 "Press the Spacebar to continue ..."
press Space
expect_guarantee
press Space
expect_status 1
assert_terminal_sane

# A missing draw file: the error screen, never the title.
dir=$(fixture)
rm "$dir/numbers2.dat"
start "$dir" numpick
expect_error_screen
expect_not_on_screen "Drawbank Package   Version"
press Space
expect_guarantee
press Space
expect_status 1
assert_terminal_sane

# A terminal too small for the grid asks to be enlarged and loses nothing.
dir=$(fixture)
start "$dir" numpick
expect_menu
type_text "h"
resize 70 20
wait_for "Please enlarge the terminal to 80 x 25"
expect_not_on_screen "Drawbank"
resize 80 25
wait_gone "Please enlarge"
expect_title
expect_row 17 "Your choice is : h"
expect_cursor 17 19
press Enter
expect_guarantee
press Space
expect_status 0
assert_terminal_sane

# A program that is there but cannot be started: numpick takes its terminal back and shows
# the error screen. (numpick alone in a folder, so that the data folder's vidsel is the one.)
dir=$(fixture)
put_file "$dir" vidsel 'not a program\n'
chmod +x "$dir/vidsel"
alone=$(new_data_dir)
cp "$E2E_BIN/numpick" "$alone/numpick"
start "$dir" "$alone/numpick"
expect_menu
send_line "F"
wait_for "Your choice is:"
send_line "L"
expect_error_screen
expect_row 6 "In the above case if you do have a printer online, make sure that"
press Space
expect_guarantee
press Space
expect_status 1
assert_terminal_sane

# Stop signals give the terminal back and end with 128 + the signal.
for signal in TERM HUP QUIT; do
  start "$dir" numpick
  expect_menu
  send_signal "$signal"
  expect_status $((128 + $(kill -l "$signal")))
  assert_terminal_sane
done

# Control-C typed at the menu is SIGINT.
start "$dir" numpick
expect_menu
type_text "ab"
press C-c
expect_status 130
assert_terminal_sane

# Closing the terminal ends it: by the hang-up signal that the pane's shell passes on (129),
# or by the end of the keyboard, whichever the program sees first (1).
start "$dir" numpick
expect_menu
tm kill-server
code=$(wait_exit) || exit 1
[[ $code == 129 || $code == 1 ]] || fail "exit status $code after the terminal was closed"

# Each screen goes to the terminal in one write, not a piece after every cursor move (which a
# terminal may show half drawn): the title screen and the guarantee screen, traced.
if command -v strace >/dev/null; then
  trace="$E2E_ROOT/screen-writes"
  # The leak check of a sanitizer build stops the program's threads by tracing them, which a
  # traced program cannot have done.
  start ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$dir" "$(command -v strace)" -f -qq \
    -e trace=write -s 100000 -o "$trace" "$E2E_BIN/numpick"
  expect_menu
  send_line "H"
  expect_guarantee
  press Space
  expect_status 0
  grep -q 'Drawbank Package   Version 5.01b.*Your choice is :' "$trace" ||
    fail "the title screen went to the terminal in pieces: $(grep -c 'write(1,' "$trace") writes"
  grep -q 'Program Guarantee.*Press the spacebar to continue' "$trace" ||
    fail "the guarantee screen went to the terminal in pieces"
else
  echo "note: strace is missing; the writes of a screen are not traced"
fi

# A crash still gives the terminal back before the program dies of its signal.
start "$dir" numpick
expect_menu
send_signal SEGV
expect_status 139
assert_terminal_sane

finish
