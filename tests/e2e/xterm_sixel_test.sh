#!/bin/bash
# numpick's sixel chart in a real xterm (`xterm -ti vt340`) under Xvfb, read back from a
# screenshot: the picture starts on the terminal's first row (it used to scroll one row up), and
# no row of the terminal is left in xterm's white (the strip under the picture). Skipped where
# Xvfb, xterm, xdotool, xwininfo, ImageMagick's import or python3 are missing.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
for tool in Xvfb xterm xdotool xwininfo import python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 2 \r\n'  # EGA: 25 rows, as many as the terminal
for ((d = 1; d <= 28; d++)); do
  printf '  6 %2d 91 %2d %2d %2d %2d %2d %2d %2d \r\n' "$d" $((d % 49 + 1)) $((d * 3 % 49 + 1)) \
    $((d * 7 % 49 + 1)) $((d * 11 % 49 + 1)) $((d * 13 % 49 + 1)) $((d * 17 % 49 + 1)) $((d * 19 % 49 + 1)) \
    >> "$dir/numbers2.dat"
done

xvfb_pid="" xterm_pid=""
end_x() {
  [[ -n $xterm_pid ]] && kill "$xterm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap 'end_x; e2e_cleanup' EXIT

# A display of its own: Xvfb tells the number it found free.
exec 3> >(cat > "$E2E_ROOT/display")
E2E_MARK=$E2E_ROOT Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp > "$E2E_ROOT/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for ((i = 0; i < 100; i++)); do
  [[ -s $E2E_ROOT/display ]] && break
  sleep 0.05
done
[[ -s $E2E_ROOT/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(tr -d '\n' < "$E2E_ROOT/display")

(cd "$dir" && E2E_MARK=$E2E_ROOT exec xterm -ti vt340 -xrm 'XTerm*allowSendEvents: true' \
  -xrm 'XTerm*numColorRegisters: 256' -geometry 80x25+0+0 \
  -e env NUMPICK_GRAPHICS=auto NUMPICK_SNAPSHOTS="$dir" "$E2E_BIN/numpick") > "$E2E_ROOT/xterm.log" 2>&1 &
xterm_pid=$!
window=""
for ((i = 0; i < 100; i++)); do
  window=$(xdotool search --class xterm 2>/dev/null | tail -1)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "xterm did not start"

keys() {
  local k
  for k in "$@"; do
    if [[ $k == Space ]]; then
      xdotool key --window "$window" space 2>/dev/null
    else
      xdotool type --window "$window" "$k" 2>/dev/null
      xdotool key --window "$window" Return 2>/dev/null
    fi
    sleep 0.5
  done
}
sleep 1
keys F A
# The picture is drawn when its snapshot is there; give xterm a moment to show it.
for ((i = 0; i < 100; i++)); do
  [[ -s $dir/screen-0001.png ]] && break
  sleep 0.1
done
[[ -s $dir/screen-0001.png ]] || fail "no chart was shown"
sleep 1
info=$(xwininfo -id "$window")
field() { sed -n "s/^ *$1: *//p" <<< "$info"; }
X=$(field "Absolute upper-left X") Y=$(field "Absolute upper-left Y") BORDER=$(field "Border width")
WIDTH=$(field "Width") HEIGHT=$(field "Height")
import -window root -depth 8 "$E2E_ROOT/shot.ppm" || fail "no screenshot"
python3 - "$E2E_ROOT/shot.ppm" $((X + BORDER)) $((Y + BORDER)) "$WIDTH" "$HEIGHT" <<'PY' || fail "misplaced picture"
import sys
path, x0, y0, w, h = sys.argv[1], *map(int, sys.argv[2:])
data = open(path, "rb").read()
parts = data.split(maxsplit=4)
width, height = int(parts[1]), int(parts[2])
pixels = parts[4]
def at(x, y):
    i = (y * width + x) * 3
    return tuple(pixels[i:i + 3])
# The text area: inside xterm's internal border of 2 pixels.
left, top, cols, rows = x0 + 2, y0 + 2, w - 4, h - 4
cell_h = rows // 25
white = (255, 255, 255)
full_white = [y for y in range(rows) if all(at(left + x, top + y) == white for x in range(cols))]
if full_white:
    sys.exit("rows %d to %d of the text area are all white" % (full_white[0], full_white[-1]))
def lit(y_from, y_to):
    return sum(1 for y in range(y_from, y_to) for x in range(cols) if at(left + x, top + y) != (0, 0, 0))
# Text row 2 holds the chart's title; row 1 is empty. A picture one row too high shows the
# title on row 1.
title, above = lit(cell_h, 2 * cell_h), lit(0, cell_h)
if title == 0 or above != 0:
    sys.exit("title row lit %d, row above lit %d" % (title, above))
print("picture in place: title row lit %d pixels" % title)
PY
keys Space M H Space
for ((i = 0; i < 50; i++)); do
  kill -0 "$xterm_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$xterm_pid" 2>/dev/null && fail "numpick did not end in xterm"
xterm_pid=""
finish
