#!/bin/bash
# Builds numpick and the benchmarks optimised (the preset bench) and prints the figures: Google
# Benchmark's report, then the summary tables: the terminal figures beside their floors (the
# programs started in alternating order, round after round), and the work behind the screens
# beside its floors over interleaved repetitions (Google Benchmark's random interleaving), each
# with its median and its lowest and highest value.
#
# Use:  ./bench/run.sh [benchmark options]     e.g. --benchmark_filter=terminal/
#       DRAWBANK_BENCH_BUILD=folder ./bench/run.sh     (default: build-bench/)
# Options given here come after the defaults and override them (--benchmark_repetitions=N).
# Needs libbenchmark-dev. The figures are for reading: nothing here fails on a slow time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DRAWBANK_BENCH_BUILD:-$root/build-bench}
(cd "$root" && cmake --preset bench -B "$build" >/dev/null)
cmake --build "$build" --target drawbank_bench >/dev/null
exec "$build/bin/drawbank_bench" --benchmark_enable_random_interleaving=true --benchmark_repetitions=9 "$@"
