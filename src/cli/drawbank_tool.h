#pragma once
// The drawbank command: import, export, check and stats over the draw file of a folder.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/devices.h"
#include "core/settings.h"
#include "drawbank_version.h"

namespace drawbank {
class Screen;
}

namespace drawbank::cli {

// Exit statuses.
constexpr int kFine = 0;
constexpr int kProblems = 1;
constexpr int kBadUsage = 2;

// What --version prints, before its line end.
constexpr std::string_view kVersionLine = "drawbank (Drawbank Package) " DRAWBANK_VERSION;

// What the command gets from the program around it.
struct ToolContext {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;  // the result file "-"
  // The run's settings for the data folder `dir`: its stored ones with the environment's
  // overrides on top, parsed by the program around it.
  std::function<Settings(const std::string& dir)> settingsOf;
  // The files of the folder `dir`: the data folder (--data, "." when not given), or "." for the
  // files the command line names (result files, export's output), by their paths.
  std::function<Files&(const std::string& dir)> dataFolder;
  // Writes the graphics screen as a PNG file; throws naming the fault.
  std::function<void(const Screen&, const std::string&)> writePicture;
  // Puts the graphics screen on the terminal; returns false, with the reason, when it cannot.
  std::function<bool(const Screen&, std::string&)> showPicture;
  // What settingsOf gave for the folder of the command; set before a command runs.
  Settings settings{};
  // The path of the folder's database drawbank.db, as messages name it; unset: no database.
  std::function<std::string(const std::string& dir)> database = {};
  // The years window of the settings is the folder's stored one.
  bool yearsStored = false;
  // The printer (settings.printer, else numpick.prn in the data folder `dir`), opened at its first
  // write; empty: none.
  std::function<PrinterPort&(const std::string& dir)> printer = {};
};

// Runs drawbank with its arguments (argv[0] is the program's name): the exit status.
int runDrawbank(int argc, const char* const* argv, ToolContext& context);

}  // namespace drawbank::cli
