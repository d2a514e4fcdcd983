#pragma once
// Sequential text files of the current directory: items read, lines written durably.
#include <string>
#include <string_view>

#include "core/channel.h"

namespace drawbank {

// A file opened for reading, read item by item through a fixed buffer (no allocation).
class InputFile {
 public:
  // A file that cannot be opened is a run-time failure.
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool atEnd();
  // The next item read as a number or a text; no item left is a run-time failure.
  float readNumber();
  std::string readText();
  void close();

 private:
  int peek();
  int get();
  void skipBlanks();
  void finishItem();
  int fd_;
  char buf_[4096];
  size_t pos_ = 0;
  size_t len_ = 0;
  bool ended_ = false;
};

enum class OpenFor { Append, Write };

// A file opened for appending (created when missing) or writing (emptied or created).
// Each line goes out in one write and is synced before the line end returns, so a line
// is either wholly on disk or not there at all.
class OutputFile : public ByteChannel {
 public:
  OutputFile(const std::string& path, OpenFor how);
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  void close();

 protected:
  void emit(std::string_view bytes, bool endOfLine) override;

 private:
  void writeLine();
  int fd_;
  std::string pending_;
};

// Where the files of the current directory are; tests give a folder of their own.
class Files {
 public:
  explicit Files(std::string dir = ".") : dir_(std::move(dir)) {}
  std::string path(std::string_view name) const;
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

}  // namespace drawbank
