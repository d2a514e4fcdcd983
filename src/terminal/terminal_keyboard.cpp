#include "terminal/terminal_keyboard.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "shell/failure.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_session.h"

namespace drawbank {

std::optional<int> translateKey(int k) {
  if (k == KEY_RESIZE) return std::nullopt;
  if (k == KEY_ENTER || k == '\r' || k == '\n') return key::Enter;
  if (k == KEY_BACKSPACE || k == 127 || k == 8) return key::Backspace;
  if (k >= 0 && k <= 255) return k;
  return key::Special;
}

int TerminalKeyboard::next() {
  for (;;) {
    if (int sig = session_.stopSignal()) throw ProgramStop("stopped by signal " + std::to_string(sig), sig);
    if (session_.takeWakeups()) {
      session_.applyTerminalSize();
      display_.redraw();
    }
    int k = getch();  // no delay: the waiting is done in wait()
    if (k == ERR) {
      wait();
      continue;
    }
    if (std::optional<int> key = translateKey(k)) return *key;
    display_.redraw();  // a resize that curses noticed itself
  }
}

bool TerminalKeyboard::stopRequested() { return session_.stopSignal() != 0; }

void TerminalKeyboard::wait() {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {session_.wakeupFd(), POLLIN, 0}};
  int n = poll(fds, 2, -1);
  if (n < 0) {
    if (errno == EINTR) return;
    throw ProgramStop("the keyboard cannot be read");
  }
  if (fds[1].revents != 0) return;  // a signal: looked at by next()
  short got = fds[0].revents;
  if ((got & POLLIN) != 0) {
    // Readable with nothing to read is the end of the input.
    int waiting = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0) return;
    throw ProgramStop("the terminal is gone");
  }
  if ((got & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw ProgramStop("the terminal is gone");
}

}  // namespace drawbank
