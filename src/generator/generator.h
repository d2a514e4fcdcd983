#pragma once
// Main menu C and D: the number-set generator.
#include <array>

#include "core/printer.h"
#include "core/value.h"

namespace drawbank {

struct Machine;

// The kind of sets: built from 14 numbers the player chooses (main menu C), or random (D).
enum class GeneratorMode { FourteenNumbers, RandomSets };

// Carried from the set-up's questions to the sets; kept as they were after a run.
struct GeneratorState {
  PrinterUse printer = PrinterUse::Off;
  float budget = 0;
  TableTo<14> chosen{};    // positions 1 to 14
  TableTo<6> sortedSet{};  // places 1 to 6: the last set made
};

void generatorRun(Machine& m, GeneratorMode mode, GeneratorState& generator);

}  // namespace drawbank
