#!/bin/bash
# Fuzzes every harness (or the ones named) for a while under AddressSanitizer and
# UndefinedBehaviorSanitizer, each on a copy of its checked-in corpus.
#
#   fuzz/run.sh [--time SECONDS] [--merge] [HARNESS...]
#
#   --time SECONDS   per harness (default 60)
#   --merge          add the inputs that found new coverage to fuzz/corpus/<harness>/
#
# Builds with clang in build-fuzz/ (DRAWBANK_FUZZ_BUILD to change). A crash or a broken
# property leaves its input in build-fuzz/fuzz-artifacts/<harness>/; copy it into
# fuzz/corpus/<harness>/ once mended, so that every ctest run replays it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

seconds=60
merge=0
harnesses=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --time) seconds=$2; shift 2 ;;
    --merge) merge=1; shift ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) harnesses+=("$1"); shift ;;
  esac
done

build=${DRAWBANK_FUZZ_BUILD:-$here/build-fuzz}
(cd "$here" && cmake --preset fuzz -B "$build" > /dev/null)
cmake --build "$build" --target fuzzers

if [[ ${#harnesses[@]} -eq 0 ]]; then
  for f in "$build"/bin/*_fuzz; do harnesses+=("$(basename "$f" _fuzz)"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
work=$(mktemp -d "${TMPDIR:-/tmp}/drawbank-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/fuzz-logs"

failed=()
for h in "${harnesses[@]}"; do
  program=$build/bin/${h}_fuzz
  [[ -x $program ]] || { echo "no harness $h" >&2; exit 2; }
  corpus=$work/$h
  mkdir -p "$corpus" "$build/fuzz-artifacts/$h"
  cp "$here/fuzz/corpus/$h/"* "$corpus/" 2>/dev/null || true
  log=$build/fuzz-logs/$h.log
  # Inputs up to 8 KB: a draw file longer than the reader's 4 KB buffer is reached too.
  if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$h/" "$corpus" > "$log" 2>&1; then
    runs=$(grep -o 'Done [0-9]* runs' "$log" | grep -o '[0-9]*' || echo '?')
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
    inputs=$(find "$corpus" -type f | wc -l)
    echo "fuzz $h: ok, $runs runs in $seconds s, coverage $cov, corpus $inputs inputs"
    if [[ $merge == 1 ]]; then
      "$program" -merge=1 "$here/fuzz/corpus/$h" "$corpus" >> "$log" 2>&1
      echo "fuzz $h: corpus now $(find "$here/fuzz/corpus/$h" -type f | wc -l) inputs"
    fi
  else
    echo "fuzz $h: FAILED (log $log)" >&2
    grep -E 'FUZZ_CHECK|ERROR|runtime error|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
    failed+=("$h")
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: failures in ${failed[*]}" >&2
  exit 1
fi
