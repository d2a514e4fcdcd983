# Helpers for the end-to-end tests: the built programs run in a private tmux server.
#
# Use:   source "$(dirname "$0")/lib.sh"; e2e_init "$1"
#        dir=$(new_data_dir)                    # a fresh data folder of this test
#        put_file "$dir" vidsel.dat ' 1 \r\n'   # printf format
#        start "$dir" numpick                   # program name from the bin folder, or a path
#        wait_for "Your choice is :"; end_from_title; finish
#
# Functions (each fails the test with a message and the pane dump when it does not hold):
#   e2e_init BIN                 BIN is the folder of the built programs (CTest passes it as $1)
#   new_data_dir                 prints the path of a new empty folder (removed at the end)
#   put_file DIR NAME FORMAT...  printf FORMAT... > DIR/NAME (use '\r\n' for the line ends)
#   start [VAR=VALUE...] DIR PROG [ARGS...]
#                                starts PROG in DIR in a new 80 x 25 pane (E2E_COLS / E2E_ROWS
#                                change the size) with the given environment variables set
#   type_text TEXT               types TEXT literally (no Enter)
#   press KEY...                 tmux key names: Enter Space BSpace Tab Up Down F1 C-c ...
#   send_line TEXT               type_text TEXT, then Enter
#   screen                       the pane as text, trailing blanks of each row dropped
#   row N                        row N (1 = top), trailing blanks dropped (a terminal cannot tell
#                                a written blank from an empty cell)
#   expect_row N TEXT            row N must equal TEXT (trailing blanks of both dropped)
#   wait_for TEXT [SECONDS]      waits until TEXT (fixed string) is on the pane (default 10 s)
#   wait_gone TEXT [SECONDS]     waits until TEXT is no longer on the pane
#   expect_on_screen TEXT        TEXT must be on the pane now
#   expect_not_on_screen TEXT    TEXT must not be on the pane now
#                                (these four drop the trailing blanks of TEXT: the pane has none)
#   wait_exit [SECONDS]          waits until the program has ended; prints its exit status
#   expect_status CODE [SECS]    wait_exit, then the status must be CODE
#   program_pid                  the process id of the running program
#   send_signal SIG              kill -SIG the program
#   resize COLS ROWS             resizes the pane
#   cursor_visible               succeeds when the pane shows its cursor
#   expect_cursor ROW COL        the cursor must be at ROW, COL (counted from 1)
#   assert_terminal_sane         after the end: stty -g equal before and after, echo and
#                                canonical mode on, cursor visible, normal screen (no alternate)
#   stop_server                  ends the tmux server of the current program (start does it too)
#   start_two DIR PROG           starts PROG twice in DIR, each in a tmux server of its own; then
#   use N                        points the helpers at the first (1) or the second (2)
#   end_at_guarantee [CODE]      the guarantee screen, space, exit status CODE (default 0) and a
#                                sane terminal
#   end_from_title               H at the title screen, then end_at_guarantee 0
#   sets_to_printer [N]          from the title screen: N random sets (default 3) to the printer
#   expect_marks N FROM TO       row N shows a mark in columns FROM to TO and nothing elsewhere
#                                (the bars of a chart); digits_upper / digits_lower: its digit rows
#   fail MESSAGE                 ends the test with MESSAGE and the pane dump
#   finish                       prints "PASS <test name>" (cleanup runs on exit anyway)
#
# At the end every process that a pane started must be gone: one left behind fails the test.

set -uo pipefail
unset TMUX TMUX_PANE

E2E_BIN=""
E2E_ROOT=""
E2E_SOCKET=""
E2E_STATE=""
E2E_COUNT=0
E2E_PAIR1=""
E2E_PAIR2=""
E2E_NAME=$(basename "${0:-e2e}" .sh)

e2e_init() {
  [[ $# -ge 1 && -d $1 ]] || { echo "usage: $0 BIN_FOLDER" >&2; exit 2; }
  E2E_BIN=$(cd "$1" && pwd)
  command -v tmux >/dev/null || { echo "tmux is missing" >&2; exit 2; }
  E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/drawbank-e2e.XXXXXX")
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  local status=$?
  if [[ -n $E2E_PAIR1 ]]; then
    use 1
    stop_server
    use 2
  fi
  stop_server
  local left
  left=$(e2e_left_behind)
  if [[ -n $left ]]; then
    echo "FAIL $E2E_NAME: processes left behind:" >&2
    ps -o pid=,args= -p "$(echo $left | tr ' ' ',')" >&2
    kill -KILL $left 2>/dev/null
    status=1
  fi
  [[ -n $E2E_ROOT && -d $E2E_ROOT ]] && rm -rf "$E2E_ROOT"
  exit "$status"
}

# Every process started in a pane of this test carries E2E_MARK in its environment; after the
# servers are gone, those still running (waited for a few seconds) were left behind.
e2e_left_behind() {
  [[ -n $E2E_ROOT ]] || return 0
  local i p found
  for ((i = 0; i < 30; i++)); do
    found=()
    for p in /proc/[0-9]*; do
      [[ ${p#/proc/} == "$$" || ${p#/proc/} == "$BASHPID" ]] && continue
      grep -qzxF "E2E_MARK=$E2E_ROOT" "$p/environ" 2>/dev/null && found+=("${p#/proc/}")
    done
    [[ ${#found[@]} -eq 0 ]] && return 0
    sleep 0.1
  done
  echo "${found[@]}"
}

new_data_dir() {
  mktemp -d "$E2E_ROOT/data.XXXXXX"
}

put_file() {
  local dir=$1 name=$2
  shift 2
  # shellcheck disable=SC2059
  printf "$@" > "$dir/$name"
}

# The four draws of the bar chart tests: 1 to 3 four times, 4 to 6 three times, 7 twice, 8 to 12
# once, the others never.
put_chart_draws() {
  put_file "$1" numbers2.dat '%s\r\n' \
    '  3 15 91  1  2  3  4  5  6  7 ' \
    '  6  1 92  1  2  3  4  5  6  7 ' \
    '  2  8 92  1  2  3  4  5  6  8 ' \
    '  4 30 92  1  2  3 10 11 12  9 '
}

tm() {
  tmux -L "$E2E_SOCKET" "$@"
}

# Ends the program first (hang-up, then kill), so that no program outlives its test.
stop_server() {
  if [[ -n $E2E_SOCKET ]]; then
    local pid i
    pid=$(cat "$E2E_STATE/pid" 2>/dev/null)
    if [[ -n $pid && ! -s $E2E_STATE/status ]] && kill -HUP "$pid" 2>/dev/null; then
      for ((i = 0; i < 30; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -KILL "$pid" 2>/dev/null
    fi
    tmux -L "$E2E_SOCKET" kill-server 2>/dev/null
    # The wrapper that kept the pane open, should the hang-up have missed it.
    pid=$(cat "$E2E_STATE/wrapper" 2>/dev/null)
    [[ -n $pid ]] && kill -TERM "$pid" 2>/dev/null
    E2E_SOCKET=""
  fi
}

fail() {
  echo "FAIL $E2E_NAME: $*" >&2
  if [[ -n $E2E_SOCKET ]]; then
    echo "---- pane ----" >&2
    tm capture-pane -p -t e2e 2>/dev/null | cat -A >&2
    echo "--------------" >&2
  fi
  exit 1
}

# The wrapper keeps the pane alive after the program ends and records the terminal state
# and exit status around it. It passes a hang-up on to the program, as a login shell does,
# and outlives the stop signals that reach the program directly.
e2e_write_wrapper() {
  cat > "$1" <<'EOF'
#!/bin/bash
state=$1; shift
echo "$$" > "$state/wrapper"
stty -g > "$state/before"
( echo "$BASHPID" > "$state/pid"; exec "$@" ) <&0 &
child=$!
hung_up=""
trap 'hung_up=1; kill -HUP "$child" 2>/dev/null' HUP
trap ':' INT QUIT TERM
while :; do
  wait "$child"
  code=$?
  kill -0 "$child" 2>/dev/null || break
done
stty -g > "$state/after"
stty -a > "$state/after-all"
echo "$code" > "$state/status"
# The pane stays for the test to read, but not once its terminal has closed.
[[ -n $hung_up ]] && exit 0
exec sleep 100000
EOF
  chmod +x "$1"
}

start() {
  local -a envs=()
  while [[ $# -gt 0 && $1 == [A-Za-z_]*=* ]]; do
    envs+=(-e "$1")
    shift
  done
  local dir=$1 prog=$2
  shift 2
  stop_server
  E2E_COUNT=$((E2E_COUNT + 1))
  E2E_SOCKET="drawbank-$$-$E2E_COUNT"
  E2E_STATE="$E2E_ROOT/run.$E2E_COUNT"
  mkdir -p "$E2E_STATE"
  e2e_write_wrapper "$E2E_STATE/wrap"
  [[ $prog == */* ]] || prog="$E2E_BIN/$prog"
  [[ -x $prog ]] || fail "no program $prog"
  local cmd
  cmd=$(printf '%q ' "$E2E_STATE/wrap" "$E2E_STATE" "$prog" "$@")
  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -s e2e -x "${E2E_COLS:-80}" -y "${E2E_ROWS:-25}" \
    -c "$dir" -e "E2E_MARK=$E2E_ROOT" "${envs[@]}" "exec $cmd" || fail "tmux did not start"
  tm set-option -g status off >/dev/null 2>&1
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s $E2E_STATE/pid ]] && return 0
    sleep 0.05
  done
  fail "the program did not start"
}

start_two() {
  start "$1" "$2"
  E2E_PAIR1="$E2E_SOCKET $E2E_STATE"
  E2E_SOCKET=""  # start would end the first server
  start "$1" "$2"
  E2E_PAIR2="$E2E_SOCKET $E2E_STATE"
}

use() {
  local pair=$E2E_PAIR1
  [[ $1 == 2 ]] && pair=$E2E_PAIR2
  E2E_SOCKET=${pair%% *} E2E_STATE=${pair#* }
}

type_text() {
  tm send-keys -t e2e -l -- "$1" || fail "send-keys failed"
}

press() {
  tm send-keys -t e2e "$@" || fail "send-keys failed"
}

send_line() {
  type_text "$1"
  press Enter
}

screen() {
  tm capture-pane -p -t e2e
}

row() {
  tm capture-pane -p -t e2e -S $(($1 - 1)) -E $(($1 - 1)) | sed 's/ *$//'
}

expect_row() {
  local got want
  got=$(row "$1")
  want=$(printf '%s' "$2" | sed 's/ *$//')
  [[ $got == "$want" ]] || fail "row $1 is [$got], expected [$want]"
}

# TEXT without its trailing blanks.
e2e_trim() {
  local text=$1
  printf '%s' "${text%"${text##*[! ]}"}"
}

wait_for() {
  local text secs=${2:-10} i
  text=$(e2e_trim "$1")
  for ((i = 0; i < secs * 10; i++)); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "timed out waiting for [$text]"
}

wait_gone() {
  local text secs=${2:-10} i
  text=$(e2e_trim "$1")
  for ((i = 0; i < secs * 10; i++)); do
    screen | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  fail "timed out waiting for [$text] to go"
}

expect_on_screen() {
  screen | grep -qF -- "$(e2e_trim "$1")" || fail "[$1] is not on the screen"
}

expect_not_on_screen() {
  ! screen | grep -qF -- "$(e2e_trim "$1")" || fail "[$1] is on the screen"
}

wait_exit() {
  local secs=${1:-10} i
  for ((i = 0; i < secs * 10; i++)); do
    if [[ -s $E2E_STATE/status ]]; then
      cat "$E2E_STATE/status"
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end"
}

expect_status() {
  local code
  code=$(wait_exit "${2:-10}") || exit 1
  [[ $code == "$1" ]] || fail "exit status $code, expected $1"
}

program_pid() {
  cat "$E2E_STATE/pid"
}

send_signal() {
  kill -s "$1" "$(program_pid)" || fail "could not send $1"
}

resize() {
  tm resize-window -t e2e -x "$1" -y "$2" || fail "resize failed"
}

cursor_visible() {
  [[ $(tm display-message -p -t e2e '#{cursor_flag}') == 1 ]]
}

expect_cursor() {
  local at
  at=$(tm display-message -p -t e2e '#{cursor_y} #{cursor_x}')
  [[ $at == "$(($1 - 1)) $(($2 - 1))" ]] || fail "cursor at row/column (from 0) $at, expected $1 $2 (from 1)"
}

assert_terminal_sane() {
  [[ -s $E2E_STATE/status ]] || fail "assert_terminal_sane before the program ended"
  cmp -s "$E2E_STATE/before" "$E2E_STATE/after" ||
    fail "terminal settings changed: before $(cat "$E2E_STATE/before"), after $(cat "$E2E_STATE/after")"
  local all
  all=$(tr '\n' ' ' < "$E2E_STATE/after-all")
  [[ " $all " == *" icanon "* && " $all " == *" echo "* ]] || fail "echo or canonical mode is off: $all"
  # tmux may need a moment to take in the last bytes of the program.
  local i
  for ((i = 0; i < 20; i++)); do
    cursor_visible && [[ $(tm display-message -p -t e2e '#{alternate_on}') == 0 ]] && return 0
    sleep 0.1
  done
  cursor_visible || fail "the cursor is hidden after the end"
  fail "the alternate screen is still on after the end"
}

finish() {
  echo "PASS $E2E_NAME"
  exit 0
}

# The program's normal ending, from the guarantee screen or from the title screen.
end_at_guarantee() {
  wait_for "Program Guarantee"
  press Space
  expect_status "${1:-0}"
  assert_terminal_sane
}

end_from_title() {
  send_line "H"
  end_at_guarantee 0
}

# From the title screen: N random sets (menu D, default 3) to the printer, one page.
sets_to_printer() {
  wait_for "Your choice is :"
  send_line "D"
  wait_for "Do you have a printer online [Y]es or [N]o?"
  send_line "y"
  wait_for "How much money do you wish to spend  \$"
  send_line "${1:-3}"
}

# The digit rows under a chart, and the marks of its bars on one row of the pane.
digits_upper="0000000001111111111222222222233333333334444444444"
digits_lower="1234567890123456789012345678901234567890123456789"

# expect_marks ROW FROM TO [FIRST LAST]: marks in columns FROM to TO only, of columns FIRST to LAST
# (1 to 80 unless given).
expect_marks() {
  local LC_ALL=C.UTF-8  # a block symbol is one character of several bytes
  local n=$1 from=$2 to=$3 first=${4:-1} last=${5:-80} text c mark
  text=$(row "$n")
  for ((c = first; c <= last; c++)); do
    mark=" "
    ((c <= ${#text})) && mark=${text:c-1:1}
    if ((c >= from && c <= to)); then
      [[ $mark != " " ]] || fail "row $n column $c is empty: [$text]"
    else
      [[ $mark == " " ]] || fail "row $n column $c is not empty: [$text]"
    fi
  done
}

# The package tests skip (exit 77) without the packaging tools.
need_package_tools() {
  local tool
  for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIP $1: $tool is missing (apt-get install cmake dpkg-dev)"; exit 77; }
  done
}

# The Debian package of the build beside the programs, made with cpack in $E2E_ROOT/package;
# its file in E2E_DEB.
build_package() {
  local build out debs
  build=$(cd "$E2E_BIN/.." && pwd)
  [[ -f $build/CPackConfig.cmake ]] || fail "no CPackConfig.cmake in $build"
  out="$E2E_ROOT/package"
  mkdir -p "$out"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack -G DEB failed"; }
  shopt -s nullglob
  debs=("$out"/drawbank_*.deb)
  shopt -u nullglob
  [[ ${#debs[@]} -eq 1 ]] || { cat "$out/cpack.log" >&2; fail "expected one drawbank_*.deb in $out"; }
  E2E_DEB=${debs[0]}
}
