#include "terminal/file_printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "core/failure.h"

extern char** environ;

namespace drawbank {
namespace {

constexpr size_t kBatch = 1 << 16;

bool isCommand(const std::string& destination) { return !destination.empty() && destination[0] == '|'; }

std::string reason(int error) { return std::strerror(error); }

}  // namespace

FilePrinterPort::FilePrinterPort(std::string destination) : destination_(std::move(destination)) {}

FilePrinterPort::~FilePrinterPort() {
  try {
    flush();  // a line the program left unfinished
  } catch (const RuntimeFailure&) {
  }
  endJob(true);
}

std::string FilePrinterPort::destinationFromEnvironment() {
  const char* value = std::getenv("NUMPICK_PRINTER");
  if (value == nullptr || *value == '\0') return "numpick.prn";
  return value;
}

std::string FilePrinterPort::what() const {
  return isCommand(destination_) ? "the printer command \"" + destination_.substr(1) + "\""
                                 : "the printer \"" + destination_ + "\"";
}

void FilePrinterPort::open() {
  if (!isCommand(destination_)) {
    fd_ = ::open(destination_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) throw RuntimeFailure("cannot open " + what() + ": " + reason(errno));
    return;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw RuntimeFailure("cannot start " + what() + ": " + reason(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  // Whatever the command says would scribble over the screen.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  std::string command = destination_.substr(1);
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), command.data(), nullptr};
  pid_t pid = -1;
  int error = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (error != 0) {
    ::close(fds[1]);
    throw RuntimeFailure("cannot start " + what() + ": " + reason(error));
  }
  fd_ = fds[1];
  command_ = pid;
}

void FilePrinterPort::write(std::string_view bytes) {
  if (fd_ < 0) open();
  pending_.append(bytes);
  if (pending_.size() >= kBatch) flush();
}

void FilePrinterPort::flush() {
  if (pending_.empty()) return;
  if (fd_ < 0) open();
  std::string bytes;
  bytes.swap(pending_);
  sendAll(bytes);
}

void FilePrinterPort::sendAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = n < 0 ? errno : EIO;
      endJob(true);
      throw RuntimeFailure("cannot write to " + what() + ": " + reason(error));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void FilePrinterPort::close() {
  flush();
  endJob(false);
}

// A command that ends while bytes of the job still wait in its pipe did not take the whole
// job, even when its status says success: the pipe is watched until it is empty or has no
// reader left.
bool FilePrinterPort::commandLeftBytes() const {
  for (;;) {
    int unread = 0;
    if (ioctl(fd_, FIONREAD, &unread) != 0 || unread == 0) return false;
    pollfd p{fd_, 0, 0};
    if (poll(&p, 1, 20) > 0 && (p.revents & (POLLERR | POLLHUP)) != 0) {
      return ioctl(fd_, FIONREAD, &unread) == 0 && unread > 0;
    }
  }
}

void FilePrinterPort::endJob(bool quietly) {
  pending_.clear();
  if (!quietly && fd_ >= 0 && command_ >= 0 && commandLeftBytes()) {
    endJob(true);
    throw RuntimeFailure(what() + " ended before it took the whole job");
  }
  if (fd_ >= 0) {
    int closed = ::close(fd_);
    int error = errno;
    fd_ = -1;
    if (closed != 0 && !quietly && command_ < 0 && error != EINTR)
      throw RuntimeFailure("cannot write to " + what() + ": " + reason(error));
  }
  if (command_ < 0) return;
  int status = 0;
  pid_t got;
  do {
    got = waitpid(command_, &status, 0);
  } while (got < 0 && errno == EINTR);
  command_ = -1;
  if (quietly || got < 0) return;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  std::string how = WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                      : "signal " + std::to_string(WTERMSIG(status));
  throw RuntimeFailure(what() + " failed (" + how + ")");
}

}  // namespace drawbank
