/*
 * Spawns a program on a new pseudo-terminal and talks to it through the master side. Output enters
 * by readSome alone, which appends it to output_ and stamps lastByte_; waitFor, drain and finish
 * all read through it. A caller sets the mark, types keys, then waits for a text, which is
 * searched for from the mark on. finish reaps the program once and keeps its status and usage, and
 * the destructor kills and reaps one that is still running.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace drawbank::bench {
namespace {

// Never negative, because poll takes a negative timeout as waiting for ever.
int millisecondsLeft(PtySession::Clock::time_point until) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - PtySession::Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

PtySession::Clock::time_point after(double seconds) {
  return PtySession::Clock::now() +
         std::chrono::duration_cast<PtySession::Clock::duration>(std::chrono::duration<double>(seconds));
}

// Names ending in "=" match one variable, the others a whole family such as LC_ALL and LC_TIME.
bool replaced(std::string_view entry) {
  for (std::string_view name : {"TERM=", "LANG=", "LC_", "LINES=", "COLUMNS=", "NUMPICK_", "TMUX"})
    if (entry.substr(0, name.size()) == name) return true;
  return false;
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& argv, const std::string& dir,
                       const std::vector<std::string>& env, int rows) {
  // Everything the child needs is built before the fork.
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e)
    if (!replaced(*e)) envStrings.emplace_back(*e);
  envStrings.emplace_back("TERM=xterm-256color");
  envStrings.emplace_back("LC_ALL=C.UTF-8");
  for (const std::string& e : env) envStrings.push_back(e);
  // The pointers are taken only once envStrings is complete, since a growing vector moves its
  // strings and would leave them dangling.
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = 80;
  output_.reserve(1 << 16);
  // Spawned (the kernel's vfork, whatever this process's size) into a session of its own with
  // the terminal as its controlling terminal: what a shell does, for the same cost.
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0)
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  const std::string slaveName = ttyname(slave) != nullptr ? ttyname(slave) : "";
  // The child opens the terminal by name instead. A slave left open here would keep the master
  // from seeing a hang-up when the program ends.
  close(slave);
  if (slaveName.empty()) throw std::runtime_error("no name for the terminal");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // POSIX_SPAWN_SETSID has made the child a session leader by now, so this open gives it the
  // terminal as its controlling one.
  posix_spawn_file_actions_addopen(&actions, 0, slaveName.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, 0, 1);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  started_ = Clock::now();
  const int failed = posix_spawn(&pid_, argp[0], &actions, &attributes, argp.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    pid_ = -1;
    throw std::runtime_error(std::string("posix_spawn: ") + std::strerror(failed));
  }
}

PtySession::~PtySession() {
  if (!ended_) {
    kill();
    finish(5);
  }
  if (master_ >= 0) close(master_);
}

bool PtySession::readSome(int timeoutMs) {
  struct pollfd p {
    master_, POLLIN, 0
  };
  int n = poll(&p, 1, timeoutMs);
  if (n <= 0) return false;
  char buf[65536];
  ssize_t got = read(master_, buf, sizeof buf);
  if (got <= 0) return false;  // EIO: the program closed the terminal
  output_.append(buf, static_cast<std::size_t>(got));
  lastByte_ = Clock::now();
  return true;
}

bool PtySession::waitFor(std::string_view text, double seconds) {
  auto until = after(seconds);
  std::size_t from = mark_;
  for (;;) {
    std::size_t at = output_.find(text, from);
    if (at != std::string::npos) {
      seen_ = Clock::now();
      return true;
    }
    // The text may arrive split between two reads, so its length less one is searched again: with
    // 100 bytes collected and a text of 16, the next search starts at 85.
    if (output_.size() >= text.size()) from = std::max(from, output_.size() - text.size() + 1);
    int left = millisecondsLeft(until);
    if (left == 0) return false;
    struct pollfd p {
      master_, POLLIN, 0
    };
    if (poll(&p, 1, left) <= 0) continue;
    // Output sent before a hang-up can still be read, so the wait ends only when nothing more
    // comes.
    if (!readSome(0)) {
      if (p.revents & (POLLHUP | POLLERR)) return false;
    }
  }
}

// Each chunk starts the quiet time afresh; drain(0) takes just what is already waiting.
void PtySession::drain(double quiet) {
  int ms = static_cast<int>(quiet * 1000);
  while (readSome(ms)) {
  }
}

void PtySession::type(std::string_view keys) {
  while (!keys.empty()) {
    ssize_t n = write(master_, keys.data(), keys.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("write to the terminal: ") + std::strerror(errno));
    }
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Works only before the program ends, as an ended process has no VmHWM line. From "VmHWM: 5120 kB"
// strtol gives 5120.
long PtySession::peakResidentKib() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  throw std::runtime_error("no VmHWM for the program");
}

// Only sends the signal; finish still has to reap. Once reaped, the pid may belong to another
// process, hence the test of ended_.
void PtySession::kill() {
  if (!ended_ && pid_ > 0) ::kill(pid_, SIGKILL);
}

int PtySession::finish(double seconds) {
  if (ended_) return status_;
  auto until = after(seconds);
  for (;;) {
    int raw = 0;
    pid_t got = wait4(pid_, &raw, WNOHANG, &usage_);
    if (got == pid_) {
      endedAt_ = Clock::now();
      ended_ = true;
      // An exit code of 3 stays 3; an end by SIGKILL, signal 9, gives 137.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      drain(0);
      return status_;
    }
    // Keep the terminal's buffer empty, so the program is never stuck writing to it.
    if (!readSome(10) && millisecondsLeft(until) == 0) {
      ::kill(pid_, SIGKILL);
      // The loop goes on until wait4 reaps the killed program.
      until = after(5);
    }
  }
}

}  // namespace drawbank::bench
