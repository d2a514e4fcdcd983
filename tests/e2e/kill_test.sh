#!/bin/bash
# Kills. 200 draws typed into the entry, the program killed with SIGKILL at 20 random moments:
# after each kill the draw file is valid and holds every draw whose confirmation was answered.
# Then SIGTERM, SIGHUP and SIGINT at the menu, in a prompt, at a pause and during a graphic
# chart: the program ends with 128 + the signal and gives the terminal back.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

seed=${E2E_SEED:-$((RANDOM * 32768 + RANDOM))}
RANDOM=$seed
echo "kill_test: seed $seed (E2E_SEED=$seed repeats this run)"

total=200
kills=20

# Draw i (0 to 199): month 1 or 2, seven different numbers, a line of its own.
draw_fields() {
  local i=$1 k
  local -a f=($((i / 100 + 1)) $((i % 28 + 1)) $((i % 100)))
  for ((k = 0; k < 7; k++)); do f+=($(((i + 7 * k) % 49 + 1))); done
  echo "${f[@]}"
}
draw_line() {  # the draw line as the entry writes it, without its CR LF
  # shellcheck disable=SC2046
  printf ' %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d ' $(draw_fields "$1")
}
draw_keys() {  # keys=the answers to the ten questions and the confirmation (Enter: yes)
  local f
  keys=""
  for f in $(draw_fields "$1"); do keys+="$f"$'\n'; done
  keys+=$'\n'
}
bonus_of() { local -a f=($(draw_fields "$1")); echo "${f[9]}"; }

# Fast polling: the whole run waits for 200 prompts.
wait_quick() {  # TEXT... : all texts on the pane at once
  local i t ok pane
  for ((i = 0; i < 500; i++)); do
    pane=$(screen)
    ok=1
    for t in "$@"; do [[ $pane == *"$t"* ]] || { ok=0; break; }; done
    ((ok)) && return 0
    sleep 0.02
  done
  fail "timed out waiting for [$*]"
}

# The file must be whole draw lines, draw 0 onwards in order, at least $1 and at most $2 of them.
check_file() {
  local low=$1 high=$2 size lines i
  size=$(stat -c %s "$dir/numbers2.dat")
  ((size % 33 == 0)) || fail "numbers2.dat is $size bytes: not whole draw lines"
  lines=$((size / 33))
  ((lines >= low)) || fail "numbers2.dat holds $lines draws; $low were confirmed"
  ((lines <= high)) || fail "numbers2.dat holds $lines draws; only $high were typed"
  local want
  want=$(for ((i = 0; i < lines; i++)); do printf '%s\r\n' "$(draw_line "$i")"; done | od -An -c)
  [[ $(od -An -c < "$dir/numbers2.dat") == "$want" ]] || fail "numbers2.dat does not hold draws 0 to $((lines - 1)) in order"
  echo "$lines"
}

more_prompt="Any more winning numbers ??? [Y] or No [Y default] ?"

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
: > "$dir/numbers2.dat"

stored=0
in_flight_kept=0  # kills after which the draw being typed was on file too
started=$(date +%s)
for ((kill = 1; kill <= kills; kill++)); do
  start "$dir" numpick
  wait_quick "Your choice is :"
  send_line "A"
  wait_quick "Enter Month: ?"
  # Confirmed draws of this visit, then one more typed (whole or in part) as the kill comes.
  left=$((total - stored - (kills - kill) - 1))
  ((left < 1)) && left=1
  max=$((2 * left / (kills - kill + 1)))
  ((max < 1)) && max=1
  n=$((RANDOM % max))
  confirmed=$stored
  # The last visit always has a draw left to type.
  for ((j = 0; j < n && confirmed < total - 2; j++)); do
    draw_keys "$confirmed"
    type_text "$keys"
    wait_quick "Enter bonus number : ? $(bonus_of "$confirmed")" "$more_prompt"
    confirmed=$((confirmed + 1))
    type_text $'\n'
    wait_quick "Enter Month: ?"
  done
  draw_keys "$confirmed"
  if ((RANDOM % 3 == 0)); then keys=${keys:0:$((RANDOM % ${#keys}))}; fi
  type_text "$keys"
  sleep "0.0$((RANDOM % 10))"
  kill -KILL "$(program_pid)"
  [[ $(wait_exit) == 137 ]] || fail "numpick did not end by the kill"
  stored=$(check_file "$confirmed" "$((confirmed + 1))") || exit 1
  ((stored > confirmed)) && in_flight_kept=$((in_flight_kept + 1))
done

# The last visit: the rest of the 200 draws, then "N" loads the table; the title shows the last.
start "$dir" numpick
wait_quick "Your choice is :"
send_line "A"
wait_quick "Enter Month: ?"
while ((stored < total)); do
  draw_keys "$stored"
  type_text "$keys"
  wait_quick "Enter bonus number : ? $(bonus_of "$stored")" "$more_prompt"
  stored=$((stored + 1))
  if ((stored < total)); then
    type_text $'\n'
    wait_quick "Enter Month: ?"
  fi
done
send_line "N"
wait_quick "Your choice is :"
expect_row 6 "Numbers Database Updated to : February $((199 % 28 + 1))  1999"
end_from_title
check_file "$total" "$total" > /dev/null || exit 1
echo "kill_test: $total draws, $kills kills ($in_flight_kept with the draw in flight already stored)," \
  "$(($(date +%s) - started)) s"

# Stop signals at four places: each ends the program with 128 + the signal, terminal sane.
put_file "$dir" vidsel.dat ' 1 \r\n'
to_menu() { wait_for "Your choice is :"; }
to_prompt() { to_menu; send_line "A"; wait_for "Enter Month: ?"; type_text "1"; }
to_pause() { to_menu; send_line "H"; wait_for "Press the spacebar to continue ...."; }
to_chart() { to_menu; send_line "F"; wait_for "View Charts Menu"; send_line "D"; wait_for "Press spacebar to continue ...."; }
for sig in TERM HUP INT; do
  for place in menu prompt pause chart; do
    E2E_ROWS=30 start "$dir" numpick
    "to_$place"
    sleep 0.2  # the program is waiting for a key again
    send_signal "$sig"
    code=$(wait_exit) || exit 1
    want=$((128 + $(kill -l "$sig")))
    [[ $code == "$want" ]] || fail "SIG$sig at the $place: exit status $code, expected $want"
    assert_terminal_sane
  done
done
check_file "$total" "$total" > /dev/null || exit 1
finish
