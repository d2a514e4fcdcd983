#!/bin/bash
# What a terminal receives for the graphics screen, decoded: pty_terminal.py stands in for the
# terminal, answers numpick's questions as a sixel, kitty, plain or silent terminal would, and
# checks the pictures pixel for pixel against numpick's own pictures of the screen; also with
# tmux between the two, passing the questions and pictures on or not. drawbank's --show too.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
command -v python3 >/dev/null || { echo "SKIP: python3 is missing"; exit 77; }

fixture() {
  local dir d
  dir=$(new_data_dir)
  put_file "$dir" vidsel.dat ' 1 \r\n'
  for ((d = 1; d <= 28; d++)); do
    printf '  6 %2d 91 %2d %2d %2d %2d %2d %2d %2d \r\n' "$d" $((d % 49 + 1)) $((d * 3 % 49 + 1)) \
      $((d * 7 % 49 + 1)) $((d * 11 % 49 + 1)) $((d * 13 % 49 + 1)) $((d * 17 % 49 + 1)) $((d * 19 % 49 + 1)) \
      >> "$dir/numbers2.dat"
  done
  echo "$dir"
}

# Draws that drawbank finds clean: six different numbers and a bonus apart.
draws() {
  local dir d
  dir=$(new_data_dir)
  for ((d = 1; d <= 28; d++)); do
    printf '  6 %2d 91 %2d %2d %2d %2d %2d %2d %2d \r\n' "$d" $((d % 49 + 1)) $(((d + 8) % 49 + 1)) \
      $(((d + 16) % 49 + 1)) $(((d + 24) % 49 + 1)) $(((d + 32) % 49 + 1)) $(((d + 40) % 49 + 1)) \
      $(((d + 48) % 49 + 1)) >> "$dir/numbers2.dat"
  done
  echo "$dir"
}

scenarios=(sixel kitty plain silent huge)
command -v tmux >/dev/null && scenarios+=(tmux_passthrough tmux_kitty tmux_closed)
for scenario in "${scenarios[@]}"; do
  E2E_MARK=$E2E_ROOT python3 "$(dirname "$0")/pty_terminal.py" "$scenario" "$E2E_BIN/numpick" "$(fixture)" ||
    fail "scenario $scenario"
done
# drawbank stats --show asks the same question and chooses the same way.
drawbank_scenarios=(show_sixel show_kitty show_plain show_silent show_forced show_signal)
command -v tmux >/dev/null && drawbank_scenarios+=(show_tmux)
for scenario in "${drawbank_scenarios[@]}"; do
  E2E_MARK=$E2E_ROOT python3 "$(dirname "$0")/pty_terminal.py" "$scenario" "$E2E_BIN/drawbank" "$(draws)" ||
    fail "scenario $scenario"
done
finish
