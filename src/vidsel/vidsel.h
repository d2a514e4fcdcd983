#pragma once
// The display-mode setup program: asks for the graphics adapter, writes vidsel.dat, starts numpick.
namespace drawbank {
struct Machine;
// Returns only by throwing (RuntimeFailure on a failure); a successful run ends in start program.
void runVidsel(Machine& m);
}  // namespace drawbank
