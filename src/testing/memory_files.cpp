/*
 * Keeps a data folder in memory as a map from names to shared nodes, and hands out file handles
 * that hold on to the node they opened. Renaming, removing or replacing a name changes only the
 * map, so an open handle keeps its old bytes until it is closed or takes a lock. Handles consult
 * the folder's fault settings as they open and write, and both sides add to one log that tests can
 * compare with the expected order of steps.
 */
#include "testing/memory_files.h"

#include <cerrno>

#include "core/failure.h"
#include "core/text_file.h"

namespace drawbank::testing {

enum class Kind { Regular, Folder, Special };

// The contents apart from any name: the map and the open handles share ownership, so a node lives
// until the last of them lets go. The read-only mark sits here and so moves with a rename.
struct MemoryFiles::Node {
  Kind kind = Kind::Regular;
  bool readOnly = false;
  std::string bytes;
};

namespace {

[[noreturn]] void fault(std::string_view name, int error) { throw RuntimeFailure(fileFault(name, error)); }

const char* accessName(FileAccess how) {
  switch (how) {
    case FileAccess::Read:
      return "read";
    case FileAccess::Append:
      return "append";
    case FileAccess::Empty:
      return "empty";
    case FileAccess::Create:
      return "create";
  }
  return "";
}

}  // namespace

class MemoryFile : public File {
 public:
  // The count goes up only after the open succeeded; a refused open throws first and leaves it
  // unchanged.
  MemoryFile(MemoryFiles& files, std::string name, FileAccess how)
      : files_(files), name_(std::move(name)), how_(how) {
    openByName();
    ++files_.openNow_;
  }
  ~MemoryFile() override {
    if (node_) --files_.openNow_;
  }

  size_t read(char* into, size_t size) override {
    if (how_ != FileAccess::Read && how_ != FileAccess::Append) fault(name_, EBADF);
    files_.note("read " + name_);
    const std::string& bytes = live().bytes;
    // A position past the end, as after a truncate, gives 0 bytes like any end of file.
    size_t n = readAt_ < bytes.size() ? std::min(size, bytes.size() - readAt_) : 0;
    bytes.copy(into, n, readAt_);
    readAt_ += n;
    return n;
  }

  // Settles how many bytes may go in before touching the file, so a faulted write changes nothing.
  // With room 100 and 90 bytes used, a write of 33 takes 10 and returns 10; the next finds no
  // space and throws ENOSPC.
  size_t write(std::string_view bytes) override {
    if (how_ == FileAccess::Read) fault(name_, EBADF);
    size_t allowed = bytes.size();
    int error = 0;
    if (files_.room >= 0) {
      long long free = std::max(0LL, files_.room - files_.used());
      if (static_cast<long long>(allowed) > free) allowed = static_cast<size_t>(free), error = ENOSPC;
    }
    // Checked after the disk space, so the tighter limit wins. With failAtByte 5, a write of 8
    // takes 5 and leaves the counter at 0; from then on every write that still has bytes to place
    // fails with EIO.
    if (files_.failAtByte >= 0 && static_cast<long long>(allowed) > files_.failAtByte)
      allowed = static_cast<size_t>(files_.failAtByte), error = EIO;
    if (allowed == 0 && error != 0) fault(name_, error);
    if (files_.failAtByte >= 0) files_.failAtByte -= static_cast<long long>(allowed);
    std::string& file = live().bytes;
    // Append looks up the end anew for each write, so bytes added through another handle are not
    // overwritten.
    if (how_ == FileAccess::Append) writeAt_ = file.size();
    // Another handle or a truncate may have shortened the file below this position; the gap is
    // filled with zero bytes.
    if (file.size() < writeAt_) file.resize(writeAt_);
    file.replace(writeAt_, std::min(allowed, file.size() - writeAt_), bytes.substr(0, allowed));
    writeAt_ += allowed;
    files_.note("write " + name_ + " " + std::to_string(allowed));
    return allowed;
  }

  long long size() override { return static_cast<long long>(live().bytes.size()); }

  void truncate(long long length) override {
    if (how_ == FileAccess::Read) fault(name_, EBADF);
    // A greater length pads with zero bytes. The read and write positions stay where they were.
    live().bytes.resize(static_cast<size_t>(length));
    files_.note("truncate " + name_ + " " + std::to_string(length));
  }

  void sync() override {
    live();
    files_.note("sync " + name_);
  }

  void lock() override {
    live();
    files_.note("lock " + name_);
    // Another program put a new file in its place, or removed it: take the one there now.
    auto named = files_.names_.find(name_);
    // Nodes are compared by identity, not contents: a new file with the same bytes still counts as
    // another file. Reopening follows the handle's own access mode, so a writing mode that finds
    // the name gone makes an empty file.
    if (named == files_.names_.end() || named->second != node_) {
      node_.reset();
      readAt_ = writeAt_ = 0;
      openByName();
    }
  }

  bool created() const override { return created_; }
  const std::string& name() const override { return name_; }

  // Dropping the node marks the handle as closed: a second close does nothing, and the destructor
  // does not lower the count again.
  void close() override {
    if (!node_) return;
    node_.reset();
    --files_.openNow_;
    files_.note("close " + name_);
  }

 private:
  MemoryFiles::Node& live() {
    if (!node_) fault(name_, EBADF);
    return *node_;
  }

  // Tests for refusal first, so a refused name is never created. The node is taken only once every
  // check has passed.
  void openByName() {
    if (auto refused = files_.refused_.find(name_); refused != files_.refused_.end())
      fault(name_, refused->second);
    auto named = files_.names_.find(name_);
    const bool writes = how_ != FileAccess::Read;
    if (named == files_.names_.end()) {
      if (!writes) fault(name_, ENOENT);
      named = files_.names_.emplace(name_, std::make_shared<MemoryFiles::Node>()).first;
      created_ = true;
    } else if (how_ == FileAccess::Create) {
      fault(name_, EEXIST);
    }
    MemoryFiles::Node& node = *named->second;
    if (node.kind == Kind::Folder) fault(name_, EISDIR);
    if (node.kind == Kind::Special) throw RuntimeFailure(notARegularFile(name_));
    if (writes && node.readOnly) fault(name_, EACCES);
    // Clears the bytes only after the read-only check, so a refused open leaves the contents
    // intact.
    if (how_ == FileAccess::Empty) node.bytes.clear();
    node_ = named->second;
    files_.note(std::string("open ") + name_ + " " + accessName(how_));
  }

  MemoryFiles& files_;
  std::string name_;
  FileAccess how_;
  std::shared_ptr<MemoryFiles::Node> node_;
  size_t readAt_ = 0;
  size_t writeAt_ = 0;
  bool created_ = false;
};

void MemoryFiles::write(const std::string& name, std::string_view bytes) {
  auto node = std::make_shared<Node>();
  node->bytes = bytes;
  // A fresh node instead of changed bytes is what lets lock() notice the replacement. It also
  // starts without the read-only mark.
  names_[name] = std::move(node);
}

std::string MemoryFiles::read(const std::string& name) const {
  auto named = names_.find(name);
  return named == names_.end() ? std::string() : named->second->bytes;
}

bool MemoryFiles::exists(const std::string& name) const { return names_.count(name) != 0; }

void MemoryFiles::makeFolder(const std::string& name) {
  auto node = std::make_shared<Node>();
  node->kind = Kind::Folder;
  names_[name] = std::move(node);
}

void MemoryFiles::makeSpecial(const std::string& name) {
  auto node = std::make_shared<Node>();
  node->kind = Kind::Special;
  names_[name] = std::move(node);
}

void MemoryFiles::makeReadOnly(const std::string& name) {
  auto named = names_.find(name);
  // An unknown name gets an empty file to carry the mark. Handles already open keep writing, since
  // the mark is read only at open.
  if (named == names_.end()) named = names_.emplace(name, std::make_shared<Node>()).first;
  named->second->readOnly = true;
}

std::unique_ptr<File> MemoryFiles::open(std::string_view name, FileAccess how) {
  return std::make_unique<MemoryFile>(*this, std::string(name), how);
}

void MemoryFiles::rename(std::string_view from, std::string_view to) {
  auto named = names_.find(from);
  if (named == names_.end()) fault(from, ENOENT);
  // Held here because erasing the old name may drop the last other reference.
  std::shared_ptr<Node> node = named->second;
  names_.erase(named);
  names_[std::string(to)] = std::move(node);
  note("rename " + std::string(from) + " " + std::string(to));
}

void MemoryFiles::remove(std::string_view name) {
  // A name that is not there is no error, and the attempt is logged all the same.
  if (auto named = names_.find(name); named != names_.end()) names_.erase(named);
  note("remove " + std::string(name));
}

void MemoryFiles::note(std::string entry) {
  constexpr size_t kKept = 1000;
  if (log.size() == kKept) log.pop_front();
  log.push_back(std::move(entry));
}

long long MemoryFiles::used() const {
  long long total = 0;
  // Counts only files that still have a name; bytes held by an open handle alone take no room.
  for (const auto& [name, node] : names_) total += static_cast<long long>(node->bytes.size());
  return total;
}

void MemoryFiles::syncFolder() {
  // Logged before the fault, so a failed sync shows in the log too.
  note("sync folder");
  if (failFolderSync) fault(".", EIO);
}

}  // namespace drawbank::testing
