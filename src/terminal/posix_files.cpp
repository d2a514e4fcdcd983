/*
 * Works on files through POSIX calls. A PosixFile opens its path in the constructor and holds the
 * one descriptor that its other methods use; a failing call becomes a RuntimeFailure that carries
 * the caller's name for the file, not its path. Locking may swap the descriptor for a new one that
 * reads from the start, so it belongs before any reading or writing. PosixFiles turns names into
 * paths, hands out these files, and renames, removes and syncs folder entries itself.
 */
#include "terminal/posix_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/failure.h"
#include "core/text_file.h"

namespace drawbank {
namespace {

[[noreturn]] void fault(const std::string& name, int error) { throw RuntimeFailure(fileFault(name, error)); }

int flagsFor(FileAccess how) {
  switch (how) {
    case FileAccess::Read:
      return O_RDONLY;
    case FileAccess::Append:
      return O_RDWR | O_APPEND | O_CREAT;
    case FileAccess::Empty:
      return O_WRONLY | O_TRUNC | O_CREAT;
    case FileAccess::Create:
      // O_EXCL makes the open fail when the name exists, even as a link that leads nowhere, so no
      // existing file is overwritten.
      return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
  }
  return O_RDONLY;
}

class PosixFile : public File {
 public:
  PosixFile(std::string name, std::string path, FileAccess how, std::function<int()> stopSignal,
            bool refuseLinks, PosixFiles::LockWait lockWait)
      : name_(std::move(name)),
        path_(std::move(path)),
        how_(how),
        stopSignal_(std::move(stopSignal)),
        refuseLinks_(refuseLinks),
        lockWait_(std::move(lockWait)) {
    // If this throws, the destructor does not run, so openByName closes the descriptor itself
    // before throwing.
    openByName();
  }
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  size_t read(char* into, size_t size) override {
    ssize_t n;
    do {
      stopWhenAsked();
      n = ::read(fd_, into, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) fault(name_, errno);
    return static_cast<size_t>(n);
  }

  // May write fewer bytes than given, say 3 of 14 on a nearly full disk; the caller must compare
  // the count and deal with the rest.
  size_t write(std::string_view bytes) override {
    ssize_t n;
    do {
      stopWhenAsked();
      n = ::write(fd_, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) fault(name_, errno);
    return static_cast<size_t>(n);
  }

  long long size() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) fault(name_, errno);
    return static_cast<long long>(st.st_size);
  }

  void truncate(long long length) override {
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) fault(name_, errno);
  }

  void sync() override {
    // Devices and read-only mounts that cannot sync have nothing to lose.
    if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS) fault(name_, errno);
  }

  void lock() override {
    for (;;) {
      waitForLock();
      // Locked the file that bears the name now? Otherwise another program replaced or
      // removed it while we waited: take the one that is there now.
      struct stat mine, named;
      if (::fstat(fd_, &mine) != 0) fault(name_, errno);
      // Device and inode number together identify a file. On a mismatch the close gives up the old
      // lock, and the loop starts over because the name can change hands again before the new file
      // is locked.
      if (::stat(path_.c_str(), &named) == 0 && named.st_dev == mine.st_dev && named.st_ino == mine.st_ino)
        return;
      ::close(fd_);
      fd_ = -1;
      openByName();
    }
  }

  void takeRights(const FileRights& rights) override {
    // Another user's file keeps its owner only for a process that may give files away (root);
    // its group wherever this user is one of the group.
    bool groupKept = ::fchown(fd_, rights.owner, rights.group) == 0 ||
                     ::fchown(fd_, static_cast<uid_t>(-1), rights.group) == 0;
    // Both changes can be refused although the file already has the wanted group, so look before
    // dropping the group's bits.
    if (!groupKept) {
      struct stat st;
      groupKept = ::fstat(fd_, &st) == 0 && st.st_gid == rights.group;
    }
    // Never more open than the file was: the group's bits mean nothing for another group.
    const mode_t mode = static_cast<mode_t>(rights.mode & (groupKept ? 07777u : 07707u));
    // Set after the ownership, since a change of owner can clear the set-user-ID and set-group-ID
    // bits. A mode of 0664 becomes 0604 when the group was not kept.
    if (::fchmod(fd_, mode) != 0) fault(name_, errno);
  }

  bool created() const override { return created_; }
  const std::string& name() const override { return name_; }

  void close() override {
    if (fd_ < 0) return;
    int fd = fd_;
    // Forgotten before the result is known, so that neither the destructor nor a second close()
    // closes a number that may by then belong to another file.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) fault(name_, errno);
  }

 private:
  void stopWhenAsked() const {
    if (!stopSignal_) return;
    if (int sig = stopSignal_()) throw ProgramStop("stopped by signal " + std::to_string(sig), sig);
  }

  // Tries the lock every few milliseconds, so that a stop signal ends the wait at once and a
  // long wait is told, once, after a second.
  void waitForLock() {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    bool told = false;
    for (;;) {
      stopWhenAsked();
      // LOCK_NB fails with EWOULDBLOCK instead of sleeping in the kernel, which brings the loop
      // back to the stop check about every 20 ms.
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) break;
      if (errno != EWOULDBLOCK && errno != EINTR) fault(name_, errno);
      // Reached only after a failed try: a lock held for 200 ms is taken in silence, one held for
      // 1600 ms gives true at about 1000 ms and false once taken.
      if (!told && lockWait_ && steady_clock::now() - start >= milliseconds(PosixFiles::kSilentLockWaitMs)) {
        told = true;
        lockWait_(true, name_);
      }
      const timespec pause{0, 20'000'000};
      ::nanosleep(&pause, nullptr);
    }
    if (told) lockWait_(false, name_);
  }

  // Runs from the constructor and again from lock(). It leaves fd_ on a regular file in blocking
  // mode, or throws with fd_ at -1.
  void openByName() {
    // Without waiting: a FIFO opened for reading would block until a writer came.
    const int flags = flagsFor(how_) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (refuseLinks_ ? O_NOFOLLOW : 0);
    if (how_ == FileAccess::Create) {
      fd_ = ::open(path_.c_str(), flags, 0644);
      created_ = true;
    } else if (flags & O_CREAT) {
      // Whether this open creates the file: try without creating first.
      fd_ = ::open(path_.c_str(), flags & ~O_CREAT);
      if (fd_ < 0 && errno == ENOENT) {
        fd_ = ::open(path_.c_str(), flags, 0644);
        created_ = created_ || fd_ >= 0;
      }
    } else {
      fd_ = ::open(path_.c_str(), flags);
    }
    // ENXIO: a FIFO without a reader, or a device without its driver.
    if (fd_ < 0) {
      if (errno == ENXIO) throw RuntimeFailure(notARegularFile(name_));
      // With O_NOFOLLOW, a link as the last part of the path fails with ELOOP. Otherwise that
      // error means too many links and is reported as it is.
      if (errno == ELOOP && refuseLinks_) throw RuntimeFailure(refusedLink(name_));
      fault(name_, errno);
    }
    struct stat st;
    int error = ::fstat(fd_, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (error == 0 && !S_ISREG(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      throw RuntimeFailure(notARegularFile(name_));
    }
    // Non-blocking mode was needed for the open alone.
    if (error == 0 && ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0) error = errno;
    if (error != 0) {
      ::close(fd_);
      fd_ = -1;
      fault(name_, error);
    }
  }

  std::string name_;
  std::string path_;
  FileAccess how_;
  std::function<int()> stopSignal_;
  bool refuseLinks_;
  PosixFiles::LockWait lockWait_;
  int fd_ = -1;
  bool created_ = false;
};

}  // namespace

std::string PosixFiles::path(std::string_view name) const {
  if (folder_.empty() || folder_ == "." || (!name.empty() && name[0] == '/')) return std::string(name);
  return folder_ + "/" + std::string(name);
}

std::unique_ptr<File> PosixFiles::open(std::string_view name, FileAccess how) {
  return std::make_unique<PosixFile>(std::string(name), path(name), how, stopSignal_, false, lockWait_);
}

std::unique_ptr<File> PosixFiles::openRefusingLinks(std::string_view name, FileAccess how) {
  return std::make_unique<PosixFile>(std::string(name), path(name), how, stopSignal_, true, lockWait_);
}

void PosixFiles::rename(std::string_view from, std::string_view to) {
  if (::rename(path(from).c_str(), path(to).c_str()) != 0) fault(std::string(to), errno);
}

void PosixFiles::remove(std::string_view name) {
  if (::unlink(path(name).c_str()) != 0 && errno != ENOENT) fault(std::string(name), errno);
}

std::optional<FileRights> PosixFiles::rightsOf(std::string_view name) {
  struct stat st;
  if (::stat(path(name).c_str(), &st) != 0) return std::nullopt;
  return FileRights{static_cast<unsigned>(st.st_mode & 07777), st.st_uid, st.st_gid};
}

std::string PosixFiles::linkTarget(std::string_view name) {
  struct stat st;
  // Anything but a link, a missing name included, comes back unchanged. A link that resolves gives
  // an absolute path, which path() leaves alone.
  if (::lstat(path(name).c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::string(name);
  char* real = ::realpath(path(name).c_str(), nullptr);
  if (real == nullptr) return std::string(name);  // a link that leads nowhere is replaced
  std::string target = real;
  std::free(real);
  return target;
}

void PosixFiles::syncFolder() { syncFolderAt(folder_.empty() ? "." : folder_); }

void PosixFiles::syncFolderOf(std::string_view name) {
  const std::string where = path(name);
  const size_t slash = where.rfind('/');
  if (slash == std::string::npos) return syncFolder();
  // "data/sub/a.dat" syncs "data/sub", and "/a.dat" syncs "/".
  syncFolderAt(slash == 0 ? "/" : where.substr(0, slash));
}

// Makes renames, creations and removals in the folder last through a crash; syncing a file does
// not promise that for its name.
void PosixFiles::syncFolderAt(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fault(folder, errno);
  int r = ::fsync(fd);
  // Saved before the close, which can overwrite errno.
  int error = errno;
  ::close(fd);
  if (r != 0 && error != EINVAL && error != EROFS) fault(folder, error);
}

}  // namespace drawbank
