#!/bin/bash
# Faults: the draw file's disk full or read-only while draws are appended, the printer failing
# at the first line and in the middle of a list, vidsel.dat that cannot be written. numpick
# shows its error screen and ends with status 1; vidsel ends with a one-line message and a
# non-zero status; the draw file keeps every line confirmed before.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

mounts=()
cleanup() {
  local m
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; done
  e2e_cleanup
}
trap cleanup EXIT

# disk=a new folder with a tmpfs of SIZE on it; fails when this system cannot mount one.
small_disk() {
  disk=$(new_data_dir)
  if [[ $(id -u) -ne 0 ]] || ! mount -t tmpfs -o "size=$1,mode=0755" drawbank-faults "$disk" 2>/dev/null; then
    rmdir "$disk"
    return 1
  fi
  mounts+=("$disk")
}

# Fills the rest of the disk of folder $1.
fill_disk() {
  dd if=/dev/zero of="$1/filler" bs=4096 2>/dev/null
  sync
  [[ $(df --output=avail -B1 "$1" | tail -1 | tr -d ' ') == 0 ]] || fail "the disk of $1 is not full"
}

line() { printf ' %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d \r\n' "$@"; }
lines() {  # N: N different draw lines
  local i
  for ((i = 0; i < $1; i++)); do line $((i % 12 + 1)) $((i % 28 + 1)) 91 1 2 3 4 5 $((i % 40 + 6)) 49; done
}

# Types one draw at the entry and confirms it (Enter: yes).
type_draw() {  # MONTH DAY YEAR N1 ... N6 BONUS
  local f keys=""
  for f in "$@"; do keys+="$f"$'\n'; done
  type_text "$keys"$'\n'
}
more_prompt="Any more winning numbers ??? [Y] or No [Y default] ?"

expect_error_screen() {
  wait_for "There is something wrong with what you have input."
  press Space
  end_at_guarantee 1
}

same_file() {  # FILE WANT_FILE
  cmp -s "$1" "$2" || fail "$(basename "$1") changed: $(stat -c %s "$1") bytes, expected $(stat -c %s "$2")"
}

# --- The draw file's disk fills while draws are appended ------------------------------------
# 122 lines leave room in the file's last page for two more; the third needs a new page, which
# the full disk does not have, and its write is cut short: the part written is taken back.
if small_disk 16k; then
  put_file "$disk" vidsel.dat ' 0 \r\n'
  lines 122 > "$disk/numbers2.dat"
  start "$disk" numpick
  wait_for "Your choice is :"
  fill_disk "$disk"
  send_line "A"
  wait_for "Enter Month: ?"
  type_draw 3 5 92 3 12 25 33 41 47 9
  wait_for "$more_prompt"
  send_line "Y"
  wait_for "Enter Month: ?"
  type_draw 4 6 92 4 13 26 34 42 48 10
  wait_for "Enter bonus number : ? 10"
  wait_for "$more_prompt"
  send_line "Y"
  wait_for "Enter Month: ?"
  type_draw 5 7 92 5 14 27 35 43 49 11
  expect_error_screen
  { lines 122; line 3 5 92 3 12 25 33 41 47 9; line 4 6 92 4 13 26 34 42 48 10; } > "$E2E_ROOT/want"
  same_file "$disk/numbers2.dat" "$E2E_ROOT/want"
  echo "faults: full disk: error screen, 124 lines kept, the cut line taken back"
else
  echo "SKIP faults: full disk (needs root and a tmpfs mount)"
fi

# --- The draw file's disk is read-only -------------------------------------------------------
if small_disk 64k; then
  put_file "$disk" vidsel.dat ' 0 \r\n'
  lines 5 > "$disk/numbers2.dat"
  cp "$disk/numbers2.dat" "$E2E_ROOT/want"
  mount -o remount,ro "$disk" || fail "cannot make $disk read-only"
  start "$disk" numpick
  wait_for "Your choice is :"
  send_line "A"
  expect_error_screen
  same_file "$disk/numbers2.dat" "$E2E_ROOT/want"
  echo "faults: read-only disk: error screen at the entry, file unchanged"
else
  echo "SKIP faults: read-only disk (needs root and a tmpfs mount)"
fi

# --- The printer fails ------------------------------------------------------------------------
# A list of 1000 draws of 1991 (about 67 KB, more than a pipe holds) through the print menu.
print_list() {  # ENV...: the list printed with these settings; the error screen must follow
  start "$@" "$pdir" numpick
  wait_for "Your choice is :"
  send_line "B"
  wait_for "Your Choice Is: ?"
  send_line "B"
  wait_for "Do you have a printer on-line [Y] or [N] : ?"
  send_line "y"
  wait_for "[A] Print entire list"
  send_line "A"
  expect_error_screen
  same_file "$pdir/numbers2.dat" "$E2E_ROOT/want"
}
pdir=$(new_data_dir)
put_file "$pdir" vidsel.dat ' 0 \r\n'
lines 1000 > "$pdir/numbers2.dat"
cp "$pdir/numbers2.dat" "$E2E_ROOT/want"

print_list NUMPICK_PRINTER=/dev/full
echo "faults: printer /dev/full: error screen at the first line"
print_list 'NUMPICK_PRINTER=|head -c 100 >/dev/null'
echo "faults: printer pipe whose reader exits: error screen in the middle of the list"
if small_disk 16k; then
  fill_disk "$disk"
  rm "$disk/filler"
  dd if=/dev/zero of="$disk/filler" bs=4096 count=3 2>/dev/null  # one page left
  print_list "NUMPICK_PRINTER=$disk/printer.prn"
  size=$(stat -c %s "$disk/printer.prn")
  ((size > 0 && size <= 4096)) || fail "the printer file holds $size bytes"
  echo "faults: printer file on a full disk: error screen after $size bytes"
else
  echo "SKIP faults: printer file on a full disk (needs root and a tmpfs mount)"
fi

# --- vidsel.dat cannot be written -------------------------------------------------------------
# vidsel ends with one line that names the failure and a non-zero status; numpick is not started.
expect_vidsel_failure() {  # DIR
  code=$(wait_exit) || exit 1
  [[ $code != 0 ]] || fail "vidsel ended with status 0"
  local messages
  messages=$(screen | grep -c '^vidsel: ')
  [[ $messages == 1 ]] || fail "vidsel wrote $messages message lines"
  expect_not_on_screen "Drawbank Package   Version 5.01b"
  assert_terminal_sane
}
vdir=$(new_data_dir)
mkdir "$vdir/vidsel.dat"
start "$vdir" vidsel
expect_vidsel_failure "$vdir"
echo "faults: vidsel.dat a folder: $(screen | grep '^vidsel: ')"

if small_disk 64k; then
  mount -o remount,ro "$disk" || fail "cannot make $disk read-only"
  start "$disk" vidsel
  expect_vidsel_failure "$disk"
  echo "faults: vidsel.dat on a read-only disk: $(screen | grep '^vidsel: ')"
else
  echo "SKIP faults: vidsel on a read-only disk (needs root and a tmpfs mount)"
fi

if small_disk 16k; then
  fill_disk "$disk"
  start "$disk" vidsel
  wait_for "Enter [A B C D] :"
  [[ -e $disk/vidsel.dat && ! -s $disk/vidsel.dat ]] || fail "vidsel.dat is not there and empty"
  send_line "B"
  wait_for "Is that correct [Y]es or [N]o : ?"
  send_line "Y"
  expect_vidsel_failure "$disk"
  echo "faults: vidsel.dat on a full disk: $(screen | grep '^vidsel: ')"
else
  echo "SKIP faults: vidsel on a full disk (needs root and a tmpfs mount)"
fi

finish
