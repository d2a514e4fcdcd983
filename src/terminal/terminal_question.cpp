#include "terminal/terminal_question.h"

#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <deque>

#include "terminal/ending_signals.h"
#include "terminal/signal_handlers.h"
#include "terminal/write_all.h"

namespace drawbank {
namespace {

// For the signal handler: the terminal's settings before the wait, and where they go back.
int gFd = -1;
struct termios gSaved;

void giveBack(int sig) {
  tcsetattr(gFd, TCSANOW, &gSaved);
  signal(sig, SIG_DFL);
  raise(sig);  // delivered once the handler returns: the process ends with it
}

long nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// The handlers of one wait; a signal the process ignores stays ignored.
class SignalGuard {
 public:
  SignalGuard() {
    for (int sig : kStopSignals) handlers_.set(sig, giveBack, 0, SignalHandlers::Ignored::StayIgnored);
    forEachEndingSignal(
        [this](int sig) { handlers_.set(sig, giveBack, 0, SignalHandlers::Ignored::StayIgnored); });
    // A stop waits until the terminal is given back: the shell must find it as it was.
    sigset_t stops;
    sigemptyset(&stops);
    for (int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&stops, sig);
    sigprocmask(SIG_BLOCK, &stops, &mask_);
  }
  ~SignalGuard() {
    handlers_.restore();
    sigprocmask(SIG_SETMASK, &mask_, nullptr);
  }
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

 private:
  SignalHandlers handlers_;
  sigset_t mask_;
};

}  // namespace

TerminalReplies askTerminal(int fd, std::string_view query, int milliseconds) {
  KeyDecoder decoder(true);
  struct termios saved;
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0 || tcgetpgrp(fd) != getpgrp()) return decoder.replies();
  gFd = fd;
  gSaved = saved;
  const SignalGuard guard;  // before raw mode: no signal finds the terminal changed and unguarded
  struct termios raw = saved;
  // Ctrl-C still interrupts: the handlers give the terminal back.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR));
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) return decoder.replies();
  std::deque<int> typed;  // keys, for no one: drawbank reads none
  if (writeAllTo(fd, query)) {
    const long deadline = nowMs() + milliseconds;
    for (long left; !decoder.replies().attributes && (left = deadline - nowMs()) > 0;) {
      pollfd p = {fd, POLLIN, 0};
      const int n = poll(&p, 1, static_cast<int>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || (p.revents & POLLIN) == 0) break;
      unsigned char buf[256];
      const ssize_t got = ::read(fd, buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      for (ssize_t i = 0; i < got; ++i) decoder.feed(buf[i], typed);
    }
  }
  // What the terminal answered after the wait would otherwise reach the shell as typing.
  tcsetattr(fd, TCSAFLUSH, &saved);
  return decoder.replies();
}

}  // namespace drawbank
