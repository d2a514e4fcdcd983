#!/bin/bash
# Builds the programs and everything `cmake --install` puts in place (manual pages included)
# in the build folder BUILD, without the tests: what run.sh builds before it starts a program.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: build_programs.sh BUILD}

# The options of ./test.sh, so that the two share build/ without reconfiguring it.
cmake -S "$here" -B "$build" -G Ninja -DDRAWBANK_TERMINAL=ON -DDRAWBANK_TESTS=ON -DDRAWBANK_BENCH=ON \
  -DDRAWBANK_PACKAGE=ON -DDRAWBANK_SANITIZE=OFF > /dev/null
cmake --build "$build" --target drawbank_programs
