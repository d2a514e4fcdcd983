#pragma once
// A data folder in memory for tests: files opened as the real ones are, faults on demand (an
// open refused, a write failing at any byte, a disk that fills up), and a log of what was done.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "core/devices.h"

namespace drawbank::testing {

class MemoryFiles : public Files {
 public:
  struct Node;

  // A new file under the name, in place of what was there (as a save by rename puts it); a
  // file that is open keeps its old contents.
  void write(const std::string& name, std::string_view bytes);
  // The file's bytes; "" when there is no such file.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // A folder under the name.
  void makeFolder(const std::string& name);
  // Something under the name that is no regular file (a FIFO, a device): opens refuse it.
  void makeSpecial(const std::string& name);
  // Every open of the name fails with `error` (EACCES: nobody may read it).
  void refuseOpen(const std::string& name, int error) { refused_[name] = error; }
  // Opening the name for writing fails with EACCES; reading still works.
  void makeReadOnly(const std::string& name);

  // The disk holds this many bytes in all its files (-1: no end). A write past it is cut
  // short; the next one fails with ENOSPC.
  long long room = -1;
  // Counting from now, the byte written at this offset fails with EIO, and every later one
  // (-1: none). The write it falls in is cut short before it.
  long long failAtByte = -1;
  // Every sync of the folder fails with EIO (what was renamed stays renamed).
  bool failFolderSync = false;

  // What the program did, one entry each: "open numbers2.dat append", "read numbers2.dat",
  // "write numbers2.dat 33", "truncate numbers2.dat 66", "sync numbers2.dat", "lock
  // numbers2.dat", "close numbers2.dat", "rename a b", "remove a", "sync folder". Only the
  // latest entries are kept, so that long runs stay flat.
  std::deque<std::string> log;
  // Files open now.
  int openNow() const { return openNow_; }

  std::unique_ptr<File> open(std::string_view name, FileAccess how) override;
  void rename(std::string_view from, std::string_view to) override;
  void remove(std::string_view name) override;
  void syncFolder() override;

 private:
  friend class MemoryFile;
  long long used() const;
  void note(std::string entry);
  std::map<std::string, std::shared_ptr<Node>, std::less<>> names_;
  std::map<std::string, int, std::less<>> refused_;
  int openNow_ = 0;
};

}  // namespace drawbank::testing
