#include "terminal/terminal_keyboard.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "core/failure.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_session.h"
#include "terminal/text_grid.h"

namespace drawbank {

namespace {

// The longest pause inside one sequence or character that the terminal sends: a pause this long
// after an Escape makes it the Escape key.
constexpr int kSequenceGapMs = 100;
constexpr int kRedrawKey = 12;  // Control-L

long nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

}  // namespace

KeyDecoder& TerminalKeyboard::decoder() {
  if (!decoder_) decoder_.emplace(terminalTakesUtf8());
  return *decoder_;
}

void TerminalKeyboard::take(int k) {
  if (k >= 0 && k <= 255) {
    decoder().feed(static_cast<unsigned char>(k), keys_);
  } else if (k == KEY_RESIZE) {
    // curses' echo of the resize that the session's own signal already reported
  } else if (std::optional<int> key = translateKey(k)) {
    keys_.push_back(*key);
  }
}

int TerminalKeyboard::next() {
  for (;;) {
    if (int sig = session_.stopSignal()) throw ProgramStop("stopped by signal " + std::to_string(sig), sig);
    if (session_.takeWakeups()) {
      session_.applyTerminalSize();
      redrawPending_ = true;
    }
    if (redrawPending_) {
      redrawPending_ = false;
      display_.redraw();
    }
    if (!keys_.empty()) {
      int k = keys_.front();
      keys_.pop_front();
      if (k == kRedrawKey) {
        redrawPending_ = true;
        continue;
      }
      return k;
    }
    int k = getch();  // no delay: the waiting is done in wait()
    if (k != ERR) {
      take(k);
      continue;
    }
    // The rest of a sequence follows its start closely; when it does not come, what was
    // held is complete as it is.
    if (decoder().waiting()) {
      if (!inputWithin(kSequenceGapMs)) decoder().timeOut(keys_);
      continue;
    }
    wait();
  }
}

TerminalReplies TerminalKeyboard::ask(std::string_view query, int milliseconds) {
  KeyDecoder& d = decoder();
  while (!query.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, query.data(), query.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return d.replies();
    query.remove_prefix(static_cast<size_t>(n));
  }
  const long deadline = nowMs() + milliseconds;
  while (!d.replies().attributes && session_.stopSignal() == 0) {
    int k = getch();
    if (k != ERR) {
      take(k);
      continue;
    }
    const long left = deadline - nowMs();
    if (left <= 0) break;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {session_.wakeupFd(), POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
    if (fds[1].revents != 0 && session_.takeWakeups()) redrawPending_ = true;
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) break;
  }
  // An answer cut short by the time-out must not be taken for keys.
  if (d.waiting() && !inputWithin(kSequenceGapMs)) d.timeOut(keys_);
  return d.replies();
}

bool TerminalKeyboard::inputWithin(int milliseconds) {
  pollfd fd = {STDIN_FILENO, POLLIN, 0};
  int n = poll(&fd, 1, milliseconds);
  return n > 0 && (fd.revents & POLLIN) != 0;
}

bool TerminalKeyboard::stopRequested() { return session_.stopSignal() != 0; }

bool TerminalKeyboard::keyWaiting() { return !keys_.empty() || inputWithin(0); }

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
