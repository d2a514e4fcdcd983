#!/bin/bash
# What a terminal sends as sequences never becomes typed text: both forms of the cursor keys,
# function keys, the terminal's own answers and strings are taken whole; Control-L draws the
# screen again.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# Waits until row N equals TEXT.
row_becomes() {
  local i
  for ((i = 0; i < 50; i++)); do
    [[ $(row "$1") == "$2" ]] && return 0
    sleep 0.1
  done
  expect_row "$1" "$2"
}

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
put_file "$dir" numbers2.dat '  3  5 92  3 12 25 33 41 47  9 \r\n'
start "$dir" numpick
wait_for "Your choice is :"

# Each sequence typed between two letters: only the letters reach the answer.
sequences=(
  $'\e[A' $'\eOA' $'\e[B' $'\eOD' $'\e[1;5C' $'\e[3~' $'\e[15~' $'\eOP' $'\e[[A'
  $'\e[?62;4c' $'\e[12;40R' $'\e[I' $'\e]11;rgb:0000/0000/0000\e\\' $'\e]2;x\a' $'\e_Gi=31;OK\e\\'
  $'\eP1$r0m\e\\'
)
typed="Your choice is : "
for s in "${sequences[@]}"; do
  type_text "k"
  type_text "$s"
  typed+="k"
done
type_text "z"
typed+="z"
row_becomes 17 "$typed"
expect_cursor 17 $((${#typed} + 1))

# The keys as tmux sends them, too.
press Up Down Left Right Home End DC F1 F5 PPage
type_text "q"
typed+="q"
row_becomes 17 "$typed"

# Control-L draws everything again, and types nothing.
press C-l
sleep 0.3
row_becomes 17 "$typed"
expect_row 2 "Drawbank Package   Version 5.01b"

# An Escape alone is no character either; then the answer is taken as typed.
press Escape
sleep 0.3
press BSpace
typed=${typed%?}
row_becomes 17 "$typed"
press Enter
end_at_guarantee 0

finish
