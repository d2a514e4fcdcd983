// numpick on the real terminal.
#include "numpick/numpick.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "core/failure.h"
#include "core/machine.h"
#include "history/draw_history.h"
#include "history/view.h"
#include "main/command_line.h"
#include "main/load_settings.h"
#include "numpick/numpick_state.h"
#include "terminal/png_snapshot.h"
#include "terminal/terminal_devices.h"

extern char** environ;

namespace {

constexpr std::string_view kUsage =
    "Usage: numpick [--help | --version]\n"
    "\n"
    "Keeps the winning draws of a 6 out of 49 lottery, lists and charts them and\n"
    "suggests number sets. It works in the current folder: numbers2.dat holds the\n"
    "draws, vidsel.dat the display mode that vidsel writes. It needs a terminal of\n"
    "at least 80 columns by 25 rows on standard input and output.\n"
    "\n"
    "Environment:\n"
    "  NUMPICK_YEARS      the first year of the hundred that two-digit years name\n"
    "                     (1000 to 9900; default 1900, e.g. 1950 for 1950 to 2049)\n"
    "  NUMPICK_PRINTER    the printer: a file or device, or |command (numpick.prn)\n"
    "  NUMPICK_GRAPHICS   auto, sixel, kitty or symbols (auto)\n"
    "  NUMPICK_SNAPSHOTS  a folder that receives a PNG picture of each chart shown\n"
    "\n"
    "See numpick(1).\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace drawbank;
  if (std::optional<int> status = settleCommandLine(argc, argv, "numpick", kUsage)) return *status;
  // The folder's stored settings, when it keeps a database, under the environment's.
  const std::string database(history::kDatabaseFile);
  const bool keepsHistory = history::databaseExists(database);
  Settings read;
  try {
    read = settingsForFolder(database, environ);
  } catch (const RuntimeFailure& e) {
    std::fprintf(stderr, "numpick: %s\n", e.what());
    return 1;
  }
  const Settings settings = read;
  for (const std::string& problem : settings.problems) std::fprintf(stderr, "numpick: %s\n", problem.c_str());
  SnapshotFolder snapshots(settings.snapshots);

  int status = 1;
  std::string failure;  // what the error screen stood for
  std::string fault;    // what ended the program without it
  try {
    TerminalDevices devices(settings, &snapshots);
    Machine m(devices.keyboard, devices.display, devices.printer, devices.clock, devices.launcher,
              devices.files);
    m.settings = settings;
    std::unique_ptr<history::DatabaseRoom> room;
    if (keepsHistory) {
      room = std::make_unique<history::DatabaseRoom>(database, m.settings.years);
      m.fullFileStore = room.get();
    }
    auto state = std::make_unique<Numpick>();
    status = runNumpick(m, *state, &failure);
  } catch (const ProgramStop& stop) {
    status = exitStatusFor(stop);
  } catch (const std::exception& e) {
    fault = e.what();
    status = 1;
  }
  // The terminal is given back by now, so these lines stay readable below the shell prompt.
  if (!failure.empty()) std::fprintf(stderr, "numpick: %s\n", failure.c_str());
  // An error screen that failed the same way (a picture that cannot be shown) is told once.
  if (!fault.empty() && fault != failure) std::fprintf(stderr, "numpick: %s\n", fault.c_str());
  if (!snapshots.fault().empty()) std::fprintf(stderr, "numpick: %s\n", snapshots.fault().c_str());
  return status;
}
