#pragma once
// The first half of a generator run: introduction, printer and budget questions and, for the
// 14-number system, the entry and review of the chosen numbers.
#include "generator/generator.h"

namespace drawbank {

// False when the player left with 0 at an entry position: nothing is to be generated.
bool generatorSetup(Machine& m, GeneratorMode mode, GeneratorState& generator);
}  // namespace drawbank
