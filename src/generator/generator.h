#pragma once
// Main menu C and D: the number-set generator.
namespace drawbank {
struct Machine;
struct Numpick;
void generatorRun(Machine& m, Numpick& state);
}  // namespace drawbank
