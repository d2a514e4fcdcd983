#!/bin/bash
# Builds everything and runs all tests:
#   ./test.sh              build/       (preset dev)
#   ./test.sh --sanitize   build-asan/  (preset asan: AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer)
#   ./test.sh --clang      build-clang/ (preset clang: the same build with clang++)
#   ./test.sh --fast       build/, without the end-to-end tests
# DRAWBANK_WERROR=ON turns the compiler's warnings into errors (CI sets it).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

preset=dev
ctest_args=()
case "${1:-}" in
  "") ;;
  --sanitize)
    preset=asan
    # Any report fails its test; leaks are checked too.
    export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  --clang) preset=clang ;;
  --fast) ctest_args=(-LE e2e) ;;
  *)
    echo "usage: $0 [--sanitize | --clang | --fast]" >&2
    exit 2
    ;;
esac

"$here/scripts/deps.sh" --tests
cd "$here"
# Every option comes from the preset, so that an old cache in the folder cannot change what is tested.
cmake --preset "$preset" -DDRAWBANK_WERROR="${DRAWBANK_WERROR:-OFF}"
cmake --build --preset "$preset"
case $preset in
  dev) cd "$here/build" ;;
  *) cd "$here/build-$preset" ;;
esac
ctest --output-on-failure -j "$(nproc)" "${ctest_args[@]}"
