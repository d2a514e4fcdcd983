#pragma once
// The first half of a generator run: introduction, printer and budget questions and, for the
// 14-number system, the entry and review of the chosen numbers.
namespace drawbank {
struct Machine;
struct Numpick;

// False when the player left with 0 at an entry position: nothing is to be generated.
bool generatorSetup(Machine& m, Numpick& state);
}  // namespace drawbank
