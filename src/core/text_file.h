#pragma once
// Sequential text files of the data folder: items read, lines written durably.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/channel.h"
#include "core/devices.h"

namespace drawbank {

// No text file of the system is longer: 1000 draw lines take 33,000 bytes, and any file past
// it is refused rather than read without end.
constexpr size_t kMostFileBytes = 1 << 20;

// A file read item by item through a fixed buffer (no allocation); a file longer than
// kMostFileBytes is a run-time failure.
// The fault of a name that is a link where none is followed: "vidsel.dat: a symbolic link, ...".
std::string refusedLink(std::string_view name);

class InputFile {
 public:
  // A file that cannot be opened is a run-time failure.
  InputFile(Files& files, std::string_view name);
  // Reads a file opened here, closed with it.
  explicit InputFile(std::unique_ptr<File> file);
  // Reads a file opened elsewhere from its read position; the file stays open.
  explicit InputFile(File& file);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool atEnd() { return pos_ == len_ && peek() < 0; }
  // The next item read as a number or a text; no item left is a run-time failure.
  float readNumber();
  // `count` items laid out as a draw line is written (each a blank and two places: a digit or a
  // blank, then a digit), then a blank and CR LF, read at once into `items`: what `count` calls
  // of readNumber read there. False, with nothing read and `items` as they were, for any other
  // text or where the buffer holds less than the whole line.
  bool readFixedLine(float* items, int count);
  std::string readText();
  void close();

 private:
  int peek();
  float readItemNumber();
  int get();
  void skipBlanks();
  void finishItem();
  [[noreturn]] void pastTheEnd() const;
  std::unique_ptr<File> owned_;
  File* file_;
  char buf_[4096];
  size_t pos_ = 0;
  size_t len_ = 0;
  size_t readSoFar_ = 0;
  bool ended_ = false;
};

// A file written line by line. Each line goes out whole and is synced before the line end
// returns; a line the disk cuts short is taken back, so a line is either wholly on disk or
// not there at all.
class OutputFile : public ByteChannel {
 public:
  // Append or Empty (or Create); a file that cannot be opened is a run-time failure.
  OutputFile(Files& files, std::string_view name, FileAccess how);
  // Writes a file opened here, closed with it.
  explicit OutputFile(std::unique_ptr<File> file);
  // Writes lines to a file opened elsewhere; the file stays open.
  explicit OutputFile(File& file);
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  void close();

 protected:
  void emit(std::string_view bytes, bool endOfLine) override;

 private:
  void writeLine();
  std::unique_ptr<File> owned_;
  File* file_;
  std::string pending_;
};

// The cause of a file fault, as its text reads: "numbers2.dat: No such file or directory".
std::string fileFault(std::string_view name, int error);
// A FIFO, a device or a link to one where a file should be: "numbers2.dat: not a regular file".
std::string notARegularFile(std::string_view name);

// All of `bytes` to the file: a short write is followed by one for the rest, which finishes
// them or names why the disk took no more. `written` counts what went out, also on a fault.
void writeAll(File& file, std::string_view bytes, size_t& written);

}  // namespace drawbank
