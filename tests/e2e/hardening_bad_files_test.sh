#!/bin/bash
# Bad draw files on the real terminal: a file without read permission (read by a plain user),
# a folder in the file's place, too many draws, random bytes, LF line ends. Each gives the error
# screen and status 1 or loads as the item rules say; the terminal is given back every time.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

line() { printf ' %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d \r\n' "$@"; }
lines() {  # N draw lines
  local i
  for ((i = 0; i < $1; i++)); do line $((i % 12 + 1)) $((i % 28 + 1)) 91 1 2 3 4 5 $((i % 40 + 6)) 49; done
}

refused() {  # DIR [PROGRAM ARGS...]: the error screen, then the end sequence and status 1
  local dir=$1
  shift
  start "$dir" "${@:-numpick}"
  wait_for "There is something wrong with what you have input."
  expect_not_on_screen "Your choice is :"
  press Space
  end_at_guarantee 1
}

loads() {  # DIR ROW6: the title screen with this date line, then the end
  start "$1" numpick
  wait_for "Your choice is :"
  expect_row 6 "$2"
  end_from_title
}

data() {  # a new data folder with a display-mode file
  local d
  d=$(new_data_dir)
  put_file "$d" vidsel.dat ' 0 \r\n'
  echo "$d"
}

# No read permission. Root reads every file, so then the program runs as the user nobody.
dir=$(data)
lines 3 > "$dir/numbers2.dat"
chmod 000 "$dir/numbers2.dat"
if [[ $(id -u) -ne 0 ]]; then
  refused "$dir"
  echo "bad files: no read permission (as $(id -un)): error screen"
elif command -v setpriv > /dev/null && id nobody > /dev/null 2>&1; then
  chmod 755 "$E2E_ROOT"
  chmod 777 "$dir"
  chmod 644 "$dir/vidsel.dat"
  as_nobody=(/usr/bin/setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- "$E2E_BIN/numpick")
  refused "$dir" "${as_nobody[@]}"
  # The same file readable: the refusal came from the permission alone.
  chmod 644 "$dir/numbers2.dat"
  start "$dir" "${as_nobody[@]}"
  wait_for "Your choice is :"
  expect_row 6 "Numbers Database Updated to : March 3  1991"
  send_line "H"
  wait_for "Program Guarantee"
  press Space
  expect_status 0
  echo "bad files: no read permission (as nobody): error screen; readable: loaded"
else
  echo "SKIP bad files: no read permission (root only, and no setpriv or user nobody to drop to)"
fi

dir=$(data)
mkdir "$dir/numbers2.dat"
refused "$dir"
echo "bad files: a folder in the file's place: error screen"

dir=$(data)
lines 1001 > "$dir/numbers2.dat"
refused "$dir"
echo "bad files: 1001 draws: error screen"

dir=$(data)
lines 1000 > "$dir/numbers2.dat"
loads "$dir" "Numbers Database Updated to : April 20  1991"
echo "bad files: 1000 draws: loaded"

dir=$(data)
head -c 4096 /dev/urandom | tr -d ' ,\r' > "$dir/numbers2.dat"  # one long item: cut short
refused "$dir"
echo "bad files: random bytes: error screen"

dir=$(data)
lines 2 | tr -d '\r' > "$dir/numbers2.dat"  # each LF is an item of its own
refused "$dir"
echo "bad files: LF line ends: error screen"

dir=$(data)
printf '1e39 -1e39 nan\0 1 2 3 4 5 6 7\r\n' > "$dir/numbers2.dat"
loads "$dir" "Numbers Database Updated to : -3.402823E+38  1900"
echo "bad files: huge numbers, a word and a NUL byte: loaded"

finish
