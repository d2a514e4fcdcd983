#pragma once
// What the benchmarks run on: draw files of any length, data folders, the machine of the
// in-process figures, and the count of characters a screen shows.
#include <filesystem>
#include <memory>
#include <string>

#include "core/machine.h"
#include "terminal/posix_files.h"
#include "testing/test_machine.h"

namespace drawbank {
struct Numpick;
}

namespace drawbank::bench {

// `count` well-formed draw lines in the years 1990 to 1992 (the span of the entire list),
// the same for every run; the last one is 30 December 1992.
std::string drawFile(int count);

// A folder of its own with numbers2.dat of `draws` draws and vidsel.dat of `displayMode`.
class DataDir {
 public:
  DataDir(int draws, int displayMode);
  const std::filesystem::path& path() const { return dir_.path(); }
  std::string str() const { return dir_.path().string(); }
  void write(const std::string& name, std::string_view bytes) const { dir_.write(name, bytes); }

 private:
  testing::TempDir dir_;
};

// A machine as the real programs have one (no transcript kept), with scripted keys and the
// files of a data folder; the display may be replaced.
struct BenchMachine {
  explicit BenchMachine(const DataDir& data, Display* display = nullptr, PrinterPort* printer = nullptr);
  testing::ScriptedKeyboard keyboard;
  testing::RecordingDisplay recording;
  testing::MemoryPrinter memoryPrinter;
  testing::FixedClock clock;
  testing::RecordingLauncher launcher;
  PosixFiles files;
  Machine machine;
};

// The printable characters the screen shows: each row up to its last non-blank.
int visibleCharacters(const Screen& screen);

// The programs beside this benchmark's own file.
std::string programPath(const std::string& name);

// The state of chart menu answer D over all the draws of the machine's folder, in VGA, ready to draw.
std::unique_ptr<Numpick> chartState(BenchMachine& b);

}  // namespace drawbank::bench
