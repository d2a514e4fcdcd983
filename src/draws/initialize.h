#pragma once
// Main menu E: emptying the draw file after a confirmation.
namespace drawbank {
struct Machine;
struct Numpick;
void initializeDataFiles(Machine& m, Numpick& state);
}  // namespace drawbank
