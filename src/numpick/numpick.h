#pragma once
// numpick's spine: start-up, title screen and main menu, error screen and end sequence.
#include <string>

namespace drawbank {

struct Machine;
struct Numpick;

// Runs numpick to its end; the exit status (0 after the end sequence, 1 after the error screen).
// ProgramStop and ProgramHandover pass through to the caller. When the error screen is shown,
// `failure` receives what failed, for the caller to say once the terminal is given back.
int runNumpick(Machine& m, Numpick& state, std::string* failure = nullptr);

void titleScreen(Machine& m, const Numpick& state);
void errorScreen(Machine& m);
void endSequence(Machine& m);

}  // namespace drawbank
