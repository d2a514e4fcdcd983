#!/bin/bash
# Builds everything and runs all tests: ./test.sh (build/) or ./test.sh --sanitize (build-asan/,
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

build=build
# Stated in full, so that an old cache in the folder cannot change what is tested.
options=(-DDRAWBANK_TERMINAL=ON -DDRAWBANK_TESTS=ON -DDRAWBANK_BENCH=ON -DDRAWBANK_PACKAGE=ON -DDRAWBANK_SANITIZE=OFF)
case "${1:-}" in
  "") ;;
  --sanitize)
    build=build-asan
    options=(-DDRAWBANK_TERMINAL=ON -DDRAWBANK_TESTS=ON -DDRAWBANK_BENCH=ON -DDRAWBANK_PACKAGE=ON -DDRAWBANK_SANITIZE=ON)
    # Any report fails its test; leaks are checked too.
    export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  *)
    echo "usage: $0 [--sanitize]" >&2
    exit 2
    ;;
esac

"$here/scripts/deps.sh" --tests
cmake -S "$here" -B "$here/$build" -G Ninja "${options[@]}"
cmake --build "$here/$build"
cd "$here/$build"
ctest --output-on-failure -j "$(nproc)"
