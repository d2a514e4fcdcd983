#include "terminal/terminal_keyboard.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/failure.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_session.h"
#include "terminal/text_grid.h"

namespace drawbank {

std::optional<int> translateKey(int k) {
  if (k == KEY_RESIZE) return std::nullopt;
  if (k == KEY_ENTER || k == '\r' || k == '\n') return key::Enter;
  if (k == KEY_BACKSPACE || k == 127 || k == 8) return key::Backspace;
  if (k >= 0 && k <= 255) return k;
  return key::Special;
}

int followingBytes(int lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

int typedCharacter(int lead, const int* following, int count) {
  int n = followingBytes(lead);
  if (n == 0 || count != n) return key::Special;
  unsigned code = static_cast<unsigned>(lead) & (0x7Fu >> (n + 1));
  for (int i = 0; i < n; ++i) {
    if ((following[i] & 0xC0) != 0x80) return key::Special;
    code = (code << 6) | (static_cast<unsigned>(following[i]) & 0x3Fu);
  }
  int b = pcByteOf(static_cast<wchar_t>(code));
  return b >= 128 ? b : key::Special;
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
    if (k >= 128 && k <= 255) return characterFrom(k);
    if (std::optional<int> key = translateKey(k)) return *key;
    display_.redraw();  // a resize that curses noticed itself
  }
}

// The screen shows bytes from 128 up as the PC character set, so a character typed in a UTF-8
// terminal becomes the one byte that shows it; anything else is no character at all.
int TerminalKeyboard::characterFrom(int lead) {
  if (!terminalTakesUtf8()) return key::Special;
  int following[3];
  int n = followingBytes(lead), got = 0;
  while (got < n) {
    int b = getch();  // the rest of the character arrives with its first byte
    if (b == ERR || b < 0x80 || b > 0xBF) {
      if (b != ERR) ungetch(b);
      break;
    }
    following[got++] = b;
  }
  return typedCharacter(lead, following, got);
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
