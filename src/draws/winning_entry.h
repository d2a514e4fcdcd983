#pragma once
// Main menu A: typing winning draws and appending them to the draw file.
namespace drawbank {
struct Machine;
struct Numpick;
void winningNumbersEntry(Machine& m, Numpick& state);
}  // namespace drawbank
