#!/bin/bash
# The bar chart as block symbols, byte for byte as the terminal receives it: every colour code
# changes the colour it sets (none repeats the colour in force), on a terminal of 16 colours and
# on one of 8 (bright colours as bold); the bars still stand under their digits.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
command -v python3 >/dev/null || { echo "SKIP bar_chart_codes_test: python3 is missing"; exit 77; }

check_codes() {
  python3 - "$1" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read()
fg = bg = None
codes = repeated = 0
for match in re.finditer(rb'\x1b\[([0-9;]*)m', data):
    params = [int(p) if p else 0 for p in match.group(1).split(b';')]
    i = 0
    while i < len(params):
        p = params[i]
        if p == 0:
            fg = bg = None
        elif p in (38, 48):
            i += 2 if i + 1 < len(params) and params[i + 1] == 5 else 4
            if p == 38: fg = None
            else: bg = None
        elif 30 <= p <= 37 or 90 <= p <= 97:
            codes += 1
            repeated += fg == p
            fg = p
        elif 40 <= p <= 47 or 100 <= p <= 107:
            codes += 1
            repeated += bg == p
            bg = p
        elif p == 39:
            fg = None
        elif p == 49:
            bg = None
        i += 1
if codes < 10 or repeated:
    print(f"{codes} colour codes, {repeated} of them repeating the colour in force")
    sys.exit(1)
PY
}

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 1 \r\n'
put_chart_draws "$dir"
for term in xterm-256color screen; do
  E2E_ROWS=30 start TERM=$term NUMPICK_GRAPHICS=symbols "$dir" numpick
  wait_for "Your choice is :"
  send_line "F"
  wait_for "View Charts Menu"
  bytes="$E2E_STATE/chart.bytes"
  tm pipe-pane -o -t e2e "cat > $(printf '%q' "$bytes")"
  send_line "D"
  wait_for "Press spacebar to continue ...."
  sleep 0.3
  tm pipe-pane -t e2e
  [[ -s $bytes ]] || fail "$term: nothing recorded of the chart"
  report=$(check_codes "$bytes") || fail "$term: $report"
  expect_row 23 "            $digits_upper"
  expect_marks 22 13 61
  press " "
  wait_for "View Charts Menu"
  send_line "M"
  wait_for "Your choice is :"
  end_from_title
done
finish
