#!/bin/bash
# Two numpick programs enter draws into one draw file at the same time: every line of both
# arrives whole, none is lost, and each program's lines keep their order.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

per_program=100

draw_line() {  # PROGRAM K: the draw line, without its CR LF
  printf ' %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d ' "$1" $(($2 % 28 + 1)) $(($2 % 100)) 1 2 3 4 5 $(($2 % 40 + 6)) 49
}
entry_keys() {  # PROGRAM: keys=all draws typed ahead, each confirmed; "N" after the last
  local p=$1 k f
  keys=""
  for ((k = 0; k < per_program; k++)); do
    for f in "$p" $((k % 28 + 1)) $((k % 100)) 1 2 3 4 5 $((k % 40 + 6)) 49; do keys+="$f"$'\n'; done
    keys+=$'\n'  # the confirmation: yes
    if ((k < per_program - 1)); then keys+=$'\n'; else keys+=$'N\n'; fi
  done
}

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
: > "$dir/numbers2.dat"

# Two programs, each in a tmux server of its own.
start_two "$dir" numpick

for p in 1 2; do
  use $p
  wait_for "Your choice is :"
  send_line "A"
  wait_for "Enter Month: ?"
done
entry_keys 1
keys1=$keys
entry_keys 2
use 1
type_text "$keys1"
use 2
type_text "$keys"
for p in 1 2; do
  use $p
  wait_for "Your choice is :" 60
  send_line "H"
  wait_for "Program Guarantee"
  press Space
  expect_status 0
done

size=$(stat -c %s "$dir/numbers2.dat")
((size == 2 * per_program * 33)) || fail "numbers2.dat is $size bytes, expected $((2 * per_program * 33))"
# Each line whole and each program's own lines in the order typed.
for p in 1 2; do
  want=$(for ((k = 0; k < per_program; k++)); do draw_line "$p" "$k"; echo; done)
  got=$(tr -d '\r' < "$dir/numbers2.dat" | grep "^ $(printf '%2d' "$p") ")
  [[ $got == "$want" ]] || fail "the lines of program $p are not all there, whole and in order"
done
[[ $(tr -d '\r' < "$dir/numbers2.dat" | grep -cv '^ [ 12]\{2\} ') == 0 ]] || fail "a line belongs to neither program"
switches=$(tr -d '\r' < "$dir/numbers2.dat" | cut -c2-3 | uniq | wc -l)
echo "concurrent: $((2 * per_program)) lines from two programs, $((switches - 1)) changes of writer"
finish
