#pragma once
// The second half of a generator run: the sets, sorted, on the screen and the printer.
#include <cstdint>

#include "generator/generator.h"

namespace drawbank {

// A long run asks the keyboard for a stop signal after this many sets, and brings the
// display up to date after every kSetsBetweenDisplayUpdates.
constexpr std::uint64_t kSetsBetweenStopChecks = 4096;
constexpr std::uint64_t kSetsBetweenDisplayUpdates = 65536;

// One draw: the draw range times r plus 1, in single precision, rounded down.
float drawValue(float drawRange, float r);

// Sets a budget pays for: one per whole unit, none below 1. Counted exactly where a
// single-precision counter could no longer count; beyond 2^64 - 1 it is capped there.
std::uint64_t setCount(float budget);

// Header, one set per whole unit of the budget, closing lines, the wait for space.
void setGeneration(Machine& m, GeneratorMode mode, GeneratorState& generator);
}  // namespace drawbank
