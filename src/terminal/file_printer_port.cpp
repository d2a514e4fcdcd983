#include "terminal/file_printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "core/failure.h"

extern char** environ;

namespace drawbank {
namespace {

constexpr size_t kBatch = 1 << 16;
// What is kept of the command's standard error; the rest is read and thrown away.
constexpr size_t kSaidLimit = 1024;

// The process group of the command that is running, for a signal handler on the way out.
volatile sig_atomic_t gRunningGroup = 0;

bool isCommand(const std::string& destination) { return !destination.empty() && destination[0] == '|'; }

std::string reason(int error) { return std::strerror(error); }

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

int openEndWatch(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

std::string describe(int status) {
  if (WIFEXITED(status)) return "ended with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return "ended";
}

}  // namespace

void endPrinterCommandNow() noexcept {
  pid_t group = gRunningGroup;
  if (group > 0) kill(-group, SIGKILL);
}

FilePrinterPort::FilePrinterPort(std::string destination, StopSignal stopSignal,
                                 std::chrono::milliseconds patience)
    : destination_(destination.empty() ? std::string(kDataFolderPrinter) : destination),
      ownFile_(destination.empty()),
      stopSignal_(stopSignal),
      patience_(patience) {}

FilePrinterPort::~FilePrinterPort() {
  if (command_ >= 0) {
    // A spooler's unfinished job is withdrawn, and nothing of the command outlives the program.
    giveUp();
    return;
  }
  try {
    flush();  // a line the program left unfinished
    if (fd_ >= 0) closeFile();
  } catch (...) {
  }
  if (fd_ >= 0) ::close(fd_);
}

void FilePrinterPort::open() {
  if (isCommand(destination_)) {
    startCommand();
    return;
  }
  // Never blocks: a FIFO that nobody reads fails at once, as a device that is not there.
  fd_ = ::open(
      destination_.c_str(),
      O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (ownFile_ ? O_NOFOLLOW : 0), 0666);
  if (fd_ < 0) {
    int error = errno;
    if (error == ELOOP && ownFile_)
      fail("a symbolic link, which is never followed here (NUMPICK_PRINTER names a printer)");
    fail(error == ENXIO ? "not ready, nothing reads it" : reason(error));
  }
}

void FilePrinterPort::startCommand() {
#ifdef PR_SET_CHILD_SUBREAPER
  // What the command leaves behind when its shell ends becomes this program's child, so that a
  // process of the group that has ended can be reaped at once rather than waited out as alive.
  static const bool reaper = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
  (void)reaper;
#endif
  int in[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0) fail("cannot start: " + reason(errno));
  if (pipe2(err, O_CLOEXEC) != 0) {
    int error = errno;
    ::close(in[0]);
    ::close(in[1]);
    fail("cannot start: " + reason(error));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  // Whatever the command prints would scribble over the screen.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  // A group of its own: Ctrl-C at the terminal reaches numpick only, and numpick ends the
  // command with everything it started.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  std::string command = destination_.substr(1);
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), command.data(), nullptr};
  pid_t pid = -1;
  int error = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(in[0]);
  ::close(err[1]);
  if (error != 0) {
    ::close(in[1]);
    ::close(err[0]);
    fail("cannot start: " + reason(error));
  }
  command_ = pid;
  gRunningGroup = pid;
  fd_ = in[1];
  errors_ = err[0];
  setNonBlocking(fd_);
  setNonBlocking(errors_);
  ended_ = openEndWatch(pid);
  said_.clear();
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
  auto deadline = Clock::now() + patience_;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      deadline = Clock::now() + patience_;
      continue;
    }
    int error = n < 0 ? errno : EIO;
    if (error == EINTR) {
      pause(Clock::now(), 0, false);  // only to look for a stop signal
      continue;
    }
    if (error == EAGAIN) {
      if (pause(deadline, POLLOUT, false) < 0)
        fail("took nothing for " + std::to_string(patience_.count() / 1000) + " seconds");
      continue;
    }
    fail(error == EPIPE && command_ >= 0 ? "ended before it took the whole job" : reason(error));
  }
}

void FilePrinterPort::close(std::string_view lineEnd) {
  if (command_ < 0) pending_.append(lineEnd);
  flush();
  if (command_ >= 0)
    finishCommand();
  else if (fd_ >= 0)
    closeFile();
}

void FilePrinterPort::closeFile() {
  int closed = ::close(fd_);
  int error = errno;
  fd_ = -1;
  if (closed != 0 && error != EINTR) fail(reason(error));
}

// After the job's last byte the command has the patience to read the whole job and end.
// One that ends while bytes of the job still wait in its pipe did not take the whole job,
// even when its status says success.
void FilePrinterPort::finishCommand() {
  auto deadline = Clock::now() + patience_;
  const std::string late =
      "did not take its job and end within " + std::to_string(patience_.count() / 1000) + " seconds";
  bool leftBytes = false;
  // A command reads soon after it starts: look again quickly at first.
  for (std::chrono::milliseconds slice{1};; slice = std::min(slice * 2, kSlice)) {
    int unread = 0;
    if (ioctl(fd_, FIONREAD, &unread) != 0 || unread == 0) break;
    int events = pause(deadline, 0, false, slice);
    if (events < 0) fail(late);
    if ((events & (POLLERR | POLLHUP)) != 0) {
      leftBytes = ioctl(fd_, FIONREAD, &unread) == 0 && unread > 0;
      break;
    }
  }
  ::close(fd_);  // the end of the command's input
  fd_ = -1;
  int status = 0;
  while (!commandEnded(&status))
    if (pause(deadline, 0, true) < 0) fail(late);
  if (errors_ >= 0) readCommandErrors();
  endGroup();
  if (leftBytes) fail("ended before it took the whole job");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(describe(status));
  said_.clear();
}

// Looks without reaping: the ended command keeps its process group's id taken until the
// group is ended.
bool FilePrinterPort::commandEnded(int* status) {
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  if (waitid(P_PID, static_cast<id_t>(command_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
    return errno == ECHILD;
  if (info.si_pid == 0) return false;
  *status = info.si_code == CLD_EXITED ? W_EXITCODE(info.si_status, 0) : info.si_status;
  return true;
}

// The command and whatever it left running: SIGTERM, and SIGKILL after a short grace.
void FilePrinterPort::endGroup() {
  if (command_ < 0) return;
  pid_t group = command_;
  kill(-group, SIGTERM);
  kill(-group, SIGCONT);  // a stopped process takes its SIGTERM only when it runs
  int status = 0;
  auto graceEnds = Clock::now() + kGrace;
  bool ended = commandEnded(&status);
  while (!ended && Clock::now() < graceEnds) {
    pollfd p{ended_, POLLIN, 0};
    if (ended_ >= 0)
      poll(&p, 1, static_cast<int>(kSlice.count()));
    else
      usleep(static_cast<useconds_t>(kSlice.count()) * 1000);
    ended = commandEnded(&status);
  }
  if (!ended) kill(-group, SIGKILL);
  while (waitpid(group, &status, 0) < 0 && errno == EINTR) {
  }
  // Members of the group that outlive its leader get the same grace, then SIGKILL. Those that
  // have ended are reaped as they end: a process that is gone is not waited for.
  const auto anyLeft = [group] {
    int s = 0;
    while (waitpid(-group, &s, WNOHANG) > 0) {
    }
    return kill(-group, 0) == 0;
  };
  if (anyLeft()) {
    graceEnds = Clock::now() + kGrace;
    while (anyLeft() && Clock::now() < graceEnds) usleep(static_cast<useconds_t>(kSlice.count()) * 1000);
    kill(-group, SIGKILL);
    for (int i = 0; i < 50 && anyLeft(); ++i) usleep(1000);
  }
  gRunningGroup = 0;
  command_ = -1;
  if (ended_ >= 0) ::close(ended_);
  ended_ = -1;
  if (errors_ >= 0) {
    readCommandErrors();
    if (errors_ >= 0) ::close(errors_);
  }
  errors_ = -1;
}

void FilePrinterPort::giveUp() {
  pending_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  endGroup();
}

int FilePrinterPort::pause(Clock::time_point deadline, short events, bool forTheEnd,
                           std::chrono::milliseconds most) {
  if (stopSignal_ != nullptr) {
    if (int sig = stopSignal_()) {
      giveUp();
      throw ProgramStop("stopped while waiting for the printer", sig);
    }
  }
  auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return -1;
  pollfd fds[3];
  nfds_t n = 0;
  if (fd_ >= 0) fds[n++] = {fd_, events, 0};
  if (errors_ >= 0) fds[n++] = {errors_, POLLIN, 0};
  if (forTheEnd && ended_ >= 0) fds[n++] = {ended_, POLLIN, 0};
  auto slice = std::min(
      std::chrono::duration_cast<std::chrono::milliseconds>(left) + std::chrono::milliseconds(1), most);
  int ready = poll(fds, n, static_cast<int>(slice.count()));
  int printerEvents = ready > 0 && fd_ >= 0 ? fds[0].revents : 0;
  if (ready > 0 && errors_ >= 0) readCommandErrors();
  return printerEvents;
}

void FilePrinterPort::readCommandErrors() {
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(errors_, buf, sizeof buf);
    if (n > 0) {
      size_t keep = std::min(static_cast<size_t>(n), kSaidLimit - std::min(kSaidLimit, said_.size()));
      said_.append(buf, keep);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {
      ::close(errors_);
      errors_ = -1;
    }
    return;
  }
}

// What the command wrote on standard error, as one line.
std::string FilePrinterPort::commandSaid() const {
  std::string line;
  size_t at = 0;
  while (at < said_.size()) {
    size_t end = said_.find_first_of("\r\n", at);
    if (end == std::string::npos) end = said_.size();
    std::string part = said_.substr(at, end - at);
    for (char& c : part)
      if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    size_t first = part.find_first_not_of(' ');
    if (first != std::string::npos) {
      part = part.substr(first, part.find_last_not_of(' ') - first + 1);
      if (!line.empty()) line += "; ";
      line += part;
    }
    at = end + 1;
  }
  if (line.size() > 200) line = line.substr(0, 197) + "...";
  return line;
}

void FilePrinterPort::fail(const std::string& why) {
  giveUp();
  std::string said = commandSaid();
  said_.clear();
  throw RuntimeFailure("printer " + destination_ + ": " + (said.empty() ? why : said));
}

}  // namespace drawbank
