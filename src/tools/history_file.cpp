/*
 * Reads the draw file whole and replaces it whole, on plain POSIX calls. A reader that wants just
 * the bytes takes readDrawFile, which holds no lock. A rewriter builds a LockedDrawFile, which
 * opens the file, takes the lock and reads the bytes, and calls replace while that object lives;
 * the destructor closes the descriptor and with it the lock. System errors travel as
 * RuntimeFailure with a name in front of the cause.
 */
#include "tools/history_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "core/failure.h"
#include "draws/draw_table.h"

namespace drawbank::tools {
namespace {

// 1000 draw lines take 33 KB; a file many times that size is no draw file.
constexpr off_t kLargestFile = 16 << 20;

// Takes the error as an argument because a close or unlink before the throw may overwrite errno.
[[noreturn]] void fail(std::string_view name, int err) {
  throw RuntimeFailure(std::string(name) + ": " + std::strerror(err));
}

std::string pathIn(const std::string& dir, std::string_view name) {
  if (dir.empty() || dir == ".") return std::string(name);
  return dir + "/" + std::string(name);
}

// Opens without blocking on a FIFO or a device, and takes regular files only.
// With `missingIsFine`, a missing file gives -1.
int openRegular(const std::string& path, std::string_view name, int flags, bool missingIsFine = false) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link; the mode
  // 0644 counts only when `flags` holds O_CREAT.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
  if (fd < 0 && errno == ENOENT && missingIsFine) return -1;
  if (fd < 0) fail(name, errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    fail(name, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw RuntimeFailure(std::string(name) + ": not a regular file");
  }
  if (st.st_size > kLargestFile) {
    ::close(fd);
    throw RuntimeFailure(std::string(name) + ": " + std::to_string(st.st_size) +
                         " bytes, far more than any draw file holds");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Leaves the descriptor open even when it throws, so both callers close it.
std::string readAll(int fd, std::string_view name) {
  std::string bytes;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(name, errno);
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    // Tested again here because the file may grow after openRegular measured it.
    if (bytes.size() > static_cast<size_t>(kLargestFile))
      throw RuntimeFailure(std::string(name) + ": far more than any draw file holds");
  }
  return bytes;
}

}  // namespace

std::string readDrawFile(const std::string& dir) {
  int fd = openRegular(pathIn(dir, kDrawFile), kDrawFile, O_RDONLY);
  try {
    std::string bytes = readAll(fd, kDrawFile);
    ::close(fd);
    return bytes;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

LockedDrawFile::LockedDrawFile(std::string dir, std::ostream& notes) : dir_(std::move(dir)) {
  const std::string file = path(kDrawFile);
  bool told = false;
  for (;;) {
    fd_ = openRegular(file, kDrawFile, O_RDONLY, true);
    if (fd_ < 0) return;  // no file yet: the first rewrite creates it
    // A first try without waiting, so that the note appears only when there is a wait.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) {
        int err = errno;
        ::close(fd_);
        fd_ = -1;
        fail(kDrawFile, err);
      }
      if (!told) notes << "drawbank: waiting for " << kDrawFile << ": another program is writing it" << std::endl;
      told = true;
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
    // Another program may have put a new file in its place while this one waited.
    struct stat held, named;
    // replace puts a new inode under the name, so the lock just won may belong to a file that is
    // no longer the draw file. The same inode and device mean that it still is; otherwise the loop
    // opens the name afresh.
    if (::fstat(fd_, &held) == 0 && ::stat(file.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
      break;
    ::close(fd_);
    fd_ = -1;
  }
  // The destructor does not run when a constructor throws, so the descriptor is closed here.
  try {
    bytes_ = readAll(fd_, kDrawFile);
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

LockedDrawFile::~LockedDrawFile() {
  if (fd_ >= 0) ::close(fd_);  // gives the lock back
}

std::string LockedDrawFile::path(std::string_view name) const { return pathIn(dir_, name); }

void LockedDrawFile::writeSynced(const std::string& file, std::string_view text) {
  const std::string name = file.substr(file.rfind('/') + 1);
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) fail(name, errno);
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as a full disk; without this the loop could spin for ever.
    if (n <= 0) {
      int err = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(file.c_str());
      fail(name, err);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(file.c_str());
    fail(name, err);
  }
}

// bytes_ and the lock stay with the old file until the object goes. With no file at the start, no
// backup is made.
void LockedDrawFile::replace(std::string_view text) {
  const std::string file = path(kDrawFile);
  const std::string backup = file + ".bak";
  const std::string fresh = file + ".new";
  // The backup first, whole and synced, so that the old history is on disk under one name or
  // the other at every moment.
  if (exists()) {
    writeSynced(backup + ".new", bytes_);
    if (::rename((backup + ".new").c_str(), backup.c_str()) != 0) fail(std::string(kDrawFile) + ".bak", errno);
  }
  // Synced under a name of its own first, so the rename cannot put a half-written file in place.
  writeSynced(fresh, text);
  if (::rename(fresh.c_str(), file.c_str()) != 0) {
    int err = errno;
    ::unlink(fresh.c_str());
    fail(kDrawFile, err);
  }
  // The rename is a change to the folder, so the folder is synced too. EINVAL is let through below
  // because some file systems cannot sync a folder.
  int folder = ::open(dir_.empty() ? "." : dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) fail(dir_, errno);
  int synced = ::fsync(folder);
  int err = errno;
  ::close(folder);
  if (synced != 0 && err != EINVAL) fail(dir_, err);
}

}  // namespace drawbank::tools
