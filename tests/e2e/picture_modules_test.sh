#!/bin/bash
# Each picture form loads only its own library: after a chart, numpick has mapped libsixel for
# sixel alone, and none for kitty (its PNG written by the program itself) nor for block symbols
# (matched by the program itself); the title screen maps none of them.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

mapped() {
  local maps
  maps=$(cat "/proc/$(program_pid)/maps" 2>/dev/null) || fail "no maps of numpick"
  local lib
  for lib in libchafa libglib libsixel libpng; do
    [[ $maps == *"/$lib"* ]] && printf '%s ' "$lib"
  done
  return 0
}

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 1 \r\n'
put_chart_draws "$dir"
for form in symbols sixel kitty; do
  case $form in
    symbols) want="" ;;
    sixel) want="libsixel " ;;
    kitty) want="" ;;
  esac
  E2E_ROWS=30 start NUMPICK_GRAPHICS=$form "$dir" numpick
  wait_for "Your choice is :"
  [[ -z $(mapped) ]] || fail "the title screen maps picture libraries: $(mapped)"
  send_line "F"
  wait_for "View Charts Menu"
  send_line "D"
  # The symbols' texts are characters: the whole chart is there when its prompt is.
  [[ $form == symbols ]] && wait_for "Press spacebar to continue"
  # A kitty chart shows no characters to wait for: time enough to have drawn it.
  [[ $form == kitty ]] && sleep 0.5
  for ((i = 0; i < 100; i++)); do
    [[ $(mapped) == "$want" ]] && break
    sleep 0.05
  done
  [[ $(mapped) == "$want" ]] || fail "a $form chart maps [$(mapped)], not [$want]"
  finish
done
