#pragma once
// Pictures of the graphics screen: indexed PNG files of the mode's exact size and palette.
#include <cstdint>
#include <filesystem>
#include <string>

namespace drawbank {

class Screen;
struct ModeInfo;

// The graphics screen as PNG bytes (16 colours, or black and white in the 2-colour mode).
std::string screenPng(const Screen& screen);
// Makes the rows and tables of a picture of `mode` ready, encoding a blank one.
void preparePng(const ModeInfo& mode);

// Writes the graphics screen to `file` (16 colours, or black and white in the 2-colour mode),
// replacing it whole under a new name of its own; a link there is replaced, never followed.
// Throws std::runtime_error naming the fault.
void writeScreenPng(const Screen& screen, const std::filesystem::path& file);

// The same to a name the user gave: a regular file or a new name is replaced whole as above;
// anything else (a device, a FIFO, a descriptor path, a link) is written into as it is.
void writeScreenPngNamed(const Screen& screen, const std::filesystem::path& file);

// A folder that receives one picture of each graphics screen shown: screen-0001.png and on,
// numbered after the pictures already there. A fault never stops the program: the first one is
// kept for the program to tell once it ends.
class SnapshotFolder {
 public:
  explicit SnapshotFolder(std::filesystem::path folder);  // empty: no pictures

  bool enabled() const { return !folder_.empty(); }
  // Writes the screen unless this version of it was written already.
  void take(const Screen& screen);
  // The first fault, or empty.
  const std::string& fault() const { return fault_; }
  // The file the next picture goes to.
  std::filesystem::path nextFile();

 private:
  std::filesystem::path folder_;
  int next_ = 0;  // 0: not yet counted
  bool taken_ = false;
  std::uint64_t takenVersion_ = 0;
  std::string fault_;
};

}  // namespace drawbank
