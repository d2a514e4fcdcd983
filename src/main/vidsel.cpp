// vidsel on the real terminal.
#include "vidsel/vidsel.h"

#include <cstdio>

#include "core/failure.h"
#include "core/machine.h"
#include "main/command_line.h"
#include "main/load_settings.h"
#include "terminal/terminal_devices.h"

extern char** environ;

namespace {

constexpr std::string_view kUsage =
    "Usage: vidsel [--help | --version]\n"
    "\n"
    "Asks which graphics adapter the charts of numpick are to use, writes the\n"
    "answer to vidsel.dat in the current folder and starts numpick. It needs a\n"
    "terminal on standard input and output.\n"
    "\n"
    "See vidsel(1).\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace drawbank;
  if (std::optional<int> status = settleCommandLine(argc, argv, "vidsel", kUsage)) return *status;
  try {
    // What was ignored of the settings is told by numpick, which vidsel starts.
    const Settings settings = settingsForFolder(std::string(history::kDatabaseFile), environ);
    TerminalDevices devices(settings, nullptr);
    Machine m(devices.keyboard, devices.display, devices.printer, devices.clock, devices.launcher,
              devices.files);
    m.settings = settings;
    runVidsel(m);
    return 0;
  } catch (const ProgramStop& stop) {
    return exitStatusFor(stop);
  } catch (const std::exception& e) {
    // RuntimeFailure and anything else: the terminal is given back before the message.
    std::fprintf(stderr, "vidsel: %s\n", e.what());
    return 1;
  }
}
