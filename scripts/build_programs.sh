#!/bin/bash
# Builds the programs and everything `cmake --install` puts in place (manual pages included), without
# the tests, the benchmarks or what they need: what run.sh builds before it starts a program.
#   scripts/build_programs.sh [BUILD]     BUILD: the build folder (default build-run/)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if [[ $# -gt 0 ]]; then
  cmake --preset programs -B "$1" > /dev/null
  cmake --build "$1" --target drawbank_programs
else
  cmake --preset programs > /dev/null
  cmake --build --preset programs
fi
