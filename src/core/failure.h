#pragma once
// Run-time failures and the two ways a program stops without its end screens.
#include <stdexcept>
#include <string>

namespace drawbank {

// A failing operation (printer not ready, missing file, cursor outside the grid, ...).
// numpick shows its error screen; vidsel prints a one-line message.
struct RuntimeFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The keyboard is gone (terminal hung up, script exhausted) or a stop signal arrived:
// the program ends at once, giving the terminal back.
struct ProgramStop : std::runtime_error {
  explicit ProgramStop(const std::string& why, int signal = 0)
      : std::runtime_error(why), signalNumber(signal) {}
  int signalNumber;
};

// Start program succeeded in a machine that cannot really replace the process (tests).
struct ProgramHandover {
  std::string name;
};

}  // namespace drawbank
