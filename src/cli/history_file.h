#pragma once
// The draw file of the data folder as drawbank reads and rewrites it.
#include <memory>
#include <string>
#include <string_view>

#include "core/devices.h"

namespace drawbank::cli {

// The whole draw file; a missing one, or one larger than numpick reads, is a RuntimeFailure
// that names the file and the cause.
std::string readDrawFile(Files& files);
// The same, empty when the file cannot be read.
std::string readDrawFileIfAny(Files& files);

// The draw file held under the lock that the winning-numbers entry takes, from its reading to
// its replacing.
class LockedDrawFile {
 public:
  // Opens the draw file as the entry does (created when missing) and waits for its lock. A file
  // that this open created is removed again when nothing replaced it.
  explicit LockedDrawFile(Files& files);
  ~LockedDrawFile();
  LockedDrawFile(const LockedDrawFile&) = delete;
  LockedDrawFile& operator=(const LockedDrawFile&) = delete;

  // What the file held when the lock was taken; empty for a file that was not there.
  const std::string& bytes() const { return bytes_; }
  // Puts `text` in the file's place in one step; the file read is kept as numbers2.dat.bak when
  // there was one.
  void replace(std::string_view text);
  // `replace` in two steps, for a caller with another file to put in place between them, where
  // the file was empty or missing (no backup to keep): `prepare` writes and syncs `text` beside
  // the file and says true, `replacePrepared` puts it in the file's place. False, with nothing
  // done, for a file with draws: `replace` it. What a lock closed in between prepared is removed.
  bool prepare(std::string_view text);
  void replacePrepared();

 private:
  Files& files_;
  std::unique_ptr<File> file_;
  std::string bytes_;
  bool created_ = false;
  bool replaced_ = false;
  std::string fresh_;  // prepared: the fresh file to rename into place
};

}  // namespace drawbank::cli
