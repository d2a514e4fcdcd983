#pragma once
// The draw file of a folder as drawbank reads and rewrites it. All of drawbank's file calls are
// here, in one place.
#include <iosfwd>
#include <string>
#include <string_view>

namespace drawbank::tools {

// The whole draw file of `dir`; a missing file, one that is not a regular file or one far larger
// than any draw file is a RuntimeFailure that names the file and the cause.
std::string readDrawFile(const std::string& dir);

// The draw file held under the lock that the winning-numbers entry takes for each draw, from
// its reading to its replacing.
class LockedDrawFile {
 public:
  // Opens and locks the draw file of `dir`; a missing file reads as an empty one. Waits while
  // another program holds the lock, saying so on `notes` once.
  LockedDrawFile(std::string dir, std::ostream& notes);
  ~LockedDrawFile();
  LockedDrawFile(const LockedDrawFile&) = delete;
  LockedDrawFile& operator=(const LockedDrawFile&) = delete;

  bool exists() const { return fd_ >= 0; }
  // What the file held when the lock was taken.
  const std::string& bytes() const { return bytes_; }
  // Puts `text` in the file's place in one step: the file read is kept as numbers2.dat.bak,
  // the new file is synced before it takes the name, and the folder after.
  void replace(std::string_view text);

 private:
  std::string path(std::string_view name) const;
  void writeSynced(const std::string& file, std::string_view text);
  std::string dir_;
  int fd_ = -1;
  std::string bytes_;
};

}  // namespace drawbank::tools
