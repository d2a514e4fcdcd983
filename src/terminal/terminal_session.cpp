#include "terminal/terminal_session.h"

#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/failure.h"
#include "terminal/ending_signals.h"
#include "terminal/file_printer_port.h"

namespace drawbank {
namespace {

// What a signal handler needs must be reachable without the session object, and only
// through async-signal-safe calls: plain values prepared once at start-up.
volatile sig_atomic_t gStop = 0;
volatile sig_atomic_t gResized = 0;
int gWakeRead = -1;
int gWakeWrite = -1;
bool gHaveTermios = false;
struct termios gTermios;
char gRestore[256];
size_t gRestoreLength = 0;

void giveTerminalBack() {
  if (gHaveTermios) tcsetattr(STDIN_FILENO, TCSANOW, &gTermios);
  size_t done = 0;
  while (done < gRestoreLength) {
    ssize_t n = write(STDOUT_FILENO, gRestore + done, gRestoreLength - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n < 0 && errno == EINTR)
      continue;
    else
      break;
  }
}

void wake() {
  if (gWakeWrite >= 0) {
    char c = 's';
    ssize_t n = write(gWakeWrite, &c, 1);
    (void)n;  // a full pipe already wakes the reader
  }
}

void onStop(int sig) {
  int saved = errno;
  if (gStop != 0) {
    // A second stop signal while the first waits for the next key read: end now.
    endPrinterCommandNow();
    giveTerminalBack();
    _exit(128 + sig);
  }
  gStop = sig;
  wake();
  errno = saved;
}

void onResize(int) {
  int saved = errno;
  gResized = 1;
  wake();
  errno = saved;
}

// Back after a stop (Control-Z, then fg): the terminal was someone else's meanwhile, and what
// curses does not hold (the pictures) is gone.
void onContinue(int) {
  int saved = errno;
  gResized = 1;
  wake();
  errno = saved;
}

void onFatal(int sig) {
  endPrinterCommandNow();
  giveTerminalBack();
  signal(sig, SIG_DFL);
  raise(sig);
}

void appendCapability(const char* name) {
  char* cap = tigetstr(name);
  if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return;
  size_t n = std::strlen(cap);
  if (gRestoreLength + n >= sizeof gRestore) return;
  std::memcpy(gRestore + gRestoreLength, cap, n);
  gRestoreLength += n;
}

// Curses sends what it holds after every cursor move until it has once been suspended and
// resumed: a screen went out in dozens of writes, which a terminal may show half drawn. So it
// is suspended once before anything is shown, its bytes for that sent nowhere (the first refresh
// sends the terminal's whole set-up again): every refresh then goes out in one write, each
// screen's bytes as before. Where the output cannot be set aside, curses stays as it was.
void settleCursesOutput() {
  std::fflush(stdout);
  const int shown = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (shown >= 0 && nowhere >= 0 && dup2(nowhere, STDOUT_FILENO) == STDOUT_FILENO) {
    endwin();
    while (dup2(shown, STDOUT_FILENO) < 0 && errno == EINTR) {
    }
  }
  if (nowhere >= 0) close(nowhere);
  if (shown >= 0) close(shown);
}

}  // namespace

TerminalSession::TerminalSession() {
  // Characters only: numbers must keep their decimal point whatever the user's locale.
  std::setlocale(LC_CTYPE, "");
  gHaveTermios = tcgetattr(STDIN_FILENO, &gTermios) == 0;

  screen_ = newterm(nullptr, stdout, stdin);
  // A full-screen program needs a terminal that can place its cursor.
  char* place = screen_ ? tigetstr(const_cast<char*>("cup")) : nullptr;
  if (screen_ == nullptr || place == nullptr || place == reinterpret_cast<char*>(-1)) {
    if (screen_) {
      endwin();
      delscreen(screen_);
      screen_ = nullptr;
    }
    const char* term = std::getenv("TERM");
    throw RuntimeFailure(std::string("cannot use the terminal (TERM=") + (term ? term : "") + ")");
  }
  settleCursesOutput();
  gRestoreLength = 0;
  appendCapability("rmkx");
  appendCapability("sgr0");
  appendCapability("cnorm");
  appendCapability("rmcup");

  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    endwin();
    delscreen(screen_);
    throw RuntimeFailure("cannot set up the keyboard");
  }
  gWakeRead = fds[0];
  gWakeWrite = fds[1];

  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // the keyboard decodes every sequence itself
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(50);
  if (has_colors()) {
    start_color();
    use_default_colors();
  }
  installSignals();
  active_ = true;
}

TerminalSession::~TerminalSession() {
  suspend();
  if (gWakeRead >= 0) close(gWakeRead);
  if (gWakeWrite >= 0) close(gWakeWrite);
  gWakeRead = gWakeWrite = -1;
  delscreen(screen_);
}

void TerminalSession::suspend() {
  if (!active_) return;
  curs_set(1);
  endwin();
  if (gHaveTermios) tcsetattr(STDIN_FILENO, TCSADRAIN, &gTermios);
  restoreSignals();
  active_ = false;
}

void TerminalSession::resume() {
  if (active_) return;
  installSignals();
  clearok(curscr, TRUE);
  refresh();
  active_ = true;
}

int TerminalSession::stopSignal() { return gStop; }

int TerminalSession::wakeupFd() const { return gWakeRead; }

bool TerminalSession::takeWakeups() {
  char buf[64];
  while (read(gWakeRead, buf, sizeof buf) > 0) {
  }
  bool resized = gResized != 0;
  gResized = 0;
  return resized;
}

void TerminalSession::applyTerminalSize() {
  struct winsize ws;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 && ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) != 0) return;
  if (ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
}

void TerminalSession::installSignals() {
  // Never SA_RESTART: the blocking wait for a key must return.
  using I = SignalHandlers::Ignored;
  const SignalHandlers::Held held(signals_);
  for (int sig : kStopSignals) signals_.set(sig, onStop, 0, I::Handled);
  signals_.set(SIGWINCH, onResize, 0, I::Handled);
  signals_.set(SIGCONT, onContinue, 0, I::Handled);
  forEachEndingSignal(
      [this](int sig) { signals_.set(sig, onFatal, SA_RESETHAND | SA_NODEFER, I::StayIgnored); });
  // A printer pipe whose reader died must show up as a failed write, not end the program.
  signals_.set(SIGPIPE, SIG_IGN, 0, I::Handled);
}

void TerminalSession::restoreSignals() { signals_.restore(); }

}  // namespace drawbank
