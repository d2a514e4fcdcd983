#!/bin/bash
# Main menu A: two draws typed and stored, seen again after a restart; a kill right after a
# confirmation leaves a valid draw file that holds the draw.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

file_is() {  # DIR FORMAT...: numbers2.dat must hold exactly these bytes
  local want got
  # shellcheck disable=SC2059
  want=$(printf "${@:2}" | od -An -c)
  got=$(od -An -c < "$1/numbers2.dat")
  [[ $got == "$want" ]] || fail "numbers2.dat holds [$got], expected [$want]"
}

# Waits until the cursor's row shows PROMPT and nothing typed after it, then types ANSWER.
answer() {
  local want i r
  want=$(printf '%s' "$1" | sed 's/ *$//')
  for ((i = 0; i < 100; i++)); do
    r=$(($(tm display-message -p -t e2e '#{cursor_y}') + 1))
    if [[ $(row "$r") == "$want" ]]; then
      send_line "$2"
      return 0
    fi
    sleep 0.1
  done
  fail "timed out waiting for the question [$1]"
}

type_draw() {  # MONTH DAY YEAR N1 ... N6 BONUS
  answer "Enter Month: ? " "$1"
  answer "Enter day: ? " "$2"
  answer "Enter last two digits of year : ? " "$3"
  answer "Enter 1st number: ? " "$4"
  answer "Enter 2nd number: ? " "$5"
  answer "Enter 3rd number: ? " "$6"
  answer "Enter 4th number: ? " "$7"
  answer "Enter 5th number: ? " "$8"
  answer "Enter 6th number: ? " "$9"
  answer "Enter bonus number : ? " "${10}"
}

confirm() { answer "Is the above correct [Y]es  No  Quit [Y default] : ? " "$1"; }
more() { answer "Any more winning numbers ??? [Y] or No [Y default] ? " "$1"; }

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
put_file "$dir" numbers2.dat '%s\r\n' ' 11 30 91  1  2  3  4  5  6  7 '

start "$dir" numpick
wait_for "Your choice is :"
expect_row 6 "Numbers Database Updated to : November 30  1991"
send_line "A"
wait_for "Winning Numbers Entry"
expect_row 3 "---------------------"
expect_row 5 "This section allows you to enter winning numbers from each draw."
expect_row 9 "Date last updated    : November 30  1991"
expect_row 10 "Last numbers entered :  1  2  3  4  5  6  7"

# The first draw, with refused answers on the way: each message, then the same question.
answer "Enter Month: ? " "13"
wait_for "Month out of range !"
answer "Enter Month: ? " "3"
answer "Enter day: ? " "5"
answer "Enter last two digits of year : ? " "1992"
wait_for "Year must be the last two digits !"
answer "Enter last two digits of year : ? " "92"
answer "Enter 1st number: ? " "50"
wait_for "Number Out of range !"
answer "Enter 1st number: ? " "3"
answer "Enter 2nd number: ? " "3"
wait_for "Number already picked!"
answer "Enter 2nd number: ? " "12"
answer "Enter 3rd number: ? " "25"
answer "Enter 4th number: ? " "33"
answer "Enter 5th number: ? " "41"
answer "Enter 6th number: ? " "47"
answer "Enter bonus number : ? " "25"
wait_for "Number already picked !"
answer "Enter bonus number : ? " "9"
confirm ""
more "y"

# The new screen shows the draw just stored; the second draw is left through "N".
wait_for "Date last updated    : March 5  1992"
expect_row 10 "Last numbers entered :  3  12  25  33  41  47  9"
type_draw 2 14 0 10 20 30 40 45 7.2 1
confirm "Y"
more "N"
wait_for "Your choice is :"
expect_row 6 "Numbers Database Updated to : February 14  1900"
file_is "$dir" '%s\r\n' ' 11 30 91  1  2  3  4  5  6  7 ' '  3  5 92  3 12 25 33 41 47  9 ' \
  '  2 14  0 10 20 30 40 45  7  1 '
end_from_title

# A fresh start loads both draws.
start "$dir" numpick
wait_for "Your choice is :"
expect_row 6 "Numbers Database Updated to : February 14  1900"
send_line "H"
wait_for "Program Guarantee"
press Space
expect_status 0

# Killed right after a confirmation: the draw is on disk, the file still loads.
start "$dir" numpick
wait_for "Your choice is :"
send_line "a"
wait_for "Date last updated    : February 14  1900"
type_draw 12 24 93 6 16 26 36 46 49 11
confirm ""
wait_for "Any more winning numbers ??? [Y] or No [Y default] ?"
send_signal KILL
wait_exit > /dev/null
file_is "$dir" '%s\r\n' ' 11 30 91  1  2  3  4  5  6  7 ' '  3  5 92  3 12 25 33 41 47  9 ' \
  '  2 14  0 10 20 30 40 45  7  1 ' ' 12 24 93  6 16 26 36 46 49 11 '
start "$dir" numpick
wait_for "Your choice is :"
expect_row 6 "Numbers Database Updated to : December 24  1993"

# Quitting at the confirmation stores nothing and keeps the table as loaded.
send_line "A"
wait_for "Date last updated    : December 24  1993"
type_draw 1 1 94 1 2 3 4 5 6 7
confirm "q"
wait_for "Your choice is :"
expect_row 6 "Numbers Database Updated to : December 24  1993"
file_is "$dir" '%s\r\n' ' 11 30 91  1  2  3  4  5  6  7 ' '  3  5 92  3 12 25 33 41 47  9 ' \
  '  2 14  0 10 20 30 40 45  7  1 ' ' 12 24 93  6 16 26 36 46 49 11 '
end_from_title
finish
