#!/bin/bash
# A long session on the real terminal: 2,200 round trips from the main menu through features
# and back, typed ahead in batches. The program's memory and open files stay flat and the
# last batch is answered as fast as the first.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

batches=11      # the first one warms up
per_batch=200   # round trips in a batch

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$(program_pid)/status"; }
fds() { ls "/proc/$(program_pid)/fd" | wc -l; }
now_ms() { date +%s%3N; }
wait_quick() {  # TEXT: polled every 10 ms, for a fair time of each batch
  local i
  for ((i = 0; i < 6000; i++)); do
    [[ $(screen) == *"$1"* ]] && return 0
    sleep 0.01
  done
  fail "timed out waiting for [$1]"
}

dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
for ((i = 0; i < 500; i++)); do
  printf ' %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d \r\n' $((i % 12 + 1)) $((i % 28 + 1)) $((90 + i % 3)) \
    $((i % 40 + 1)) 42 43 44 45 46 47
done > "$dir/numbers2.dat"

# A batch: four kinds of trip in turn, then a search for a date that has no draw, whose
# answer names the batch (the year) and shows that every key before it was taken.
trips=""
for ((k = 0; k < per_batch - 1; k++)); do
  case $((k % 4)) in
    0) trips+=$'A\n0\n' ;;
    1) trips+=$'B\nC\n' ;;
    2) trips+=$'F\nM\n' ;;
    3) trips+=$'E\nN\n' ;;
  esac
done

start "$dir" numpick
wait_for "Your choice is :"
declare -a took
for ((b = 1; b <= batches; b++)); do
  begin=$(now_ms)
  type_text "$trips"$'B\nA\n2\n30\n'"$b"$'\n'
  wait_quick "There was no draw on :  2  30  $((1900 + b))"
  took[b]=$(($(now_ms) - begin))
  type_text $' C\n'
  wait_for "Your choice is :"
  if ((b == 1)); then
    rss_start=$(rss) fds_start=$(fds)
  fi
done
rss_end=$(rss) fds_end=$(fds)
end_from_title

first=${took[2]} last=${took[batches]}
echo "long: $(((batches - 1) * per_batch)) round trips after the warm-up; batch of $per_batch: ${first} ms first," \
  "${last} ms last; VmRSS ${rss_start} kB -> ${rss_end} kB; open files ${fds_start} -> ${fds_end}"
((fds_end == fds_start)) || fail "open files went from $fds_start to $fds_end"
if grep -aq __asan_init "$E2E_BIN/numpick"; then
  # The sanitizer keeps freed memory in quarantine; LeakSanitizer checks that build instead.
  echo "long: memory not compared in a build with AddressSanitizer"
else
  ((rss_end - rss_start <= 256)) || fail "memory grew from $rss_start kB to $rss_end kB"
fi
((last <= 2 * first + 500)) || fail "the last batch took $last ms, the first $first ms"
finish
