#pragma once
// numpick's spine: start-up, title screen and main menu, error screen and end sequence.
namespace drawbank {

struct Machine;
struct Numpick;

// Runs numpick to its end; the exit status (0 after the end sequence, 1 after the error screen).
// ProgramStop and ProgramHandover pass through to the caller.
int runNumpick(Machine& m, Numpick& state);

void titleScreen(Machine& m, const Numpick& state);
void errorScreen(Machine& m);
void endSequence(Machine& m);

}  // namespace drawbank
