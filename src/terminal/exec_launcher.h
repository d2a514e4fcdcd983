#pragma once
// Start program: the other program of the system replaces the running one.
#include <string>

#include "core/devices.h"

namespace drawbank {

class TerminalSession;

class ExecLauncher : public Launcher {
 public:
  explicit ExecLauncher(TerminalSession& session) : session_(session) {}
  // Gives the terminal back and replaces the process; when that cannot be done the terminal
  // is taken again and a RuntimeFailure names the reason.
  void start(const std::string& name) override;

 private:
  TerminalSession& session_;
};

// The program file for `name`: beside the running program's own file, never in the current
// folder. Empty when it is no executable file there, or the program's folder is unknown.
std::string findProgram(const std::string& name);

}  // namespace drawbank
