#!/bin/bash
# drawbank's commands that never count chance load no library beyond the C library: --version and
# the check of a clean folder load neither the maths library, nor SQLite's, nor the terminal
# database. stats loads the maths library when it counts, and its figures stay what they were.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

db="$E2E_BIN/drawbank"
[[ -x $db ]] || fail "no program $db"
# The sanitizers' runtimes bring the libraries of their own (and drawbank then links the maths
# library as usual).
if command -v readelf >/dev/null && readelf -d "$db" | grep -qE 'lib[at]san|libubsan'; then
  echo "SKIP drawbank_start_test: a sanitizer build"
  exit 77
fi

# The shared objects a run loads, as the dynamic loader names them, one a line.
loaded() {
  LD_DEBUG=files LD_DEBUG_OUTPUT="$E2E_ROOT/loader" "$@" >/dev/null 2>&1
  local status=$?
  sed -n 's/^[[:space:]]*[0-9]*:[[:space:]]*file=\([^ ]*\) .*/\1/p' "$E2E_ROOT"/loader.* | sort -u
  rm -f "$E2E_ROOT"/loader.*
  return $status
}

# drawbank makes no standard stream objects (its own streams are handed on): nothing in it may
# write to std::cout or std::cerr, which are never made.
if command -v nm >/dev/null && nm -C "$db" 2>/dev/null | grep -qE ' std::(cout|cerr|clog|cin)(@.*)?$'; then
  fail "drawbank uses a standard stream object that it never makes"
fi

dir=$(new_data_dir)
put_file "$dir" numbers2.dat '%s\r\n' '  3  5 92  3 12 25 33 41 47  9 ' '  3 12 92 47  1  2  3  4  5  6 '
for command in "--version" "--data $dir check"; do
  # shellcheck disable=SC2086
  libs=$(loaded "$db" $command) || fail "drawbank $command failed"
  [[ -n $libs ]] || fail "drawbank $command: the loader named no library at all"
  others=$(grep -v '^libc\.so\.6$' <<<"$libs" || true)
  [[ -z $others ]] || fail "drawbank $command loads $(tr '\n' ' ' <<<"$others")"
done

# The version line, answered before anything else; an output that takes nothing is told.
[[ $("$db" --version) == "drawbank (Drawbank Package) 5.01b" ]] || fail "--version said [$("$db" --version)]"
if [[ -w /dev/full ]]; then
  "$db" --version > /dev/full 2> "$E2E_ROOT/err" && fail "--version > /dev/full ended with 0"
  [[ $(cat "$E2E_ROOT/err") == "drawbank: standard output: cannot write" ]] ||
    fail "--version > /dev/full said [$(cat "$E2E_ROOT/err")]"
fi

# Sixty draws, each of seven different numbers: enough for the chi-square test of the counts.
awk 'BEGIN { for (i = 0; i < 60; i++) {
  printf "%3d%3d%3d", int(i / 28) + 1, i % 28 + 1, 93
  for (j = 0; j < 7; j++) printf "%3d", (i * 7 + j * 13) % 49 + 1
  printf " \r\n" } }' > "$dir/numbers2.dat"
libs=$(NUMPICK_YEARS=1900 loaded "$db" --data "$dir" stats) || fail "stats failed"
grep -qx 'libm\.so\.6' <<<"$libs" || fail "stats did not load the maths library: $libs"
out=$(NUMPICK_YEARS=1900 "$db" --data "$dir" stats) || fail "stats failed"
for line in \
  "7 of 49 numbers outside the band, where chance puts 1.4 on average." \
  "Chi-square 68.54 with 48 degrees of freedom (drawn without replacement), p = 0.027:" \
  "chance gives counts at least as uneven as these in 3 of 100 histories like this one." \
  "Over 60 draws chance gives 7.2 on average; from one of its draws to the next, 8.2 (49/6)."; do
  grep -qxF "$line" <<<"$out" || fail "stats did not say [$line]: $out"
done
grep -qE '^Longest: .* Over 60 draws chance gives 19\.3 on average, and$' <<<"$out" ||
  fail "stats' longest runs: $out"
out=$(NUMPICK_YEARS=1900 "$db" --data "$dir" stats --with-bonus) || fail "stats --with-bonus failed"
grep -qxF "Chi-square 1.60 with 48 degrees of freedom (drawn without replacement), p = 1.000:" <<<"$out" ||
  fail "stats --with-bonus: $out"
finish
