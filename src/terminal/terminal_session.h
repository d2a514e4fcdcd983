#pragma once
// The real terminal for the whole run: curses taken at construction, the terminal given back
// exactly as it was found at destruction. Stop signals are only recorded; fatal signals give
// the terminal back before they end the program.
#include "terminal/signal_handlers.h"

struct screen;  // curses' own

namespace drawbank {

class TerminalSession {
 public:
  // A terminal that curses cannot use is a RuntimeFailure.
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Gives the terminal back as found, signal dispositions included (before exec)...
  void suspend();
  // ...and takes it again, screen redrawn at the next refresh (exec failed).
  void resume();

  // The stop signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) that arrived during the run, or 0.
  static int stopSignal();
  // Becomes readable whenever a stop, resize or continue signal arrives; see takeWakeups().
  int wakeupFd() const;
  // Empties the wake-up pipe; true when the terminal size changed or the program continued
  // after a stop since the last call: the screen must be drawn again.
  bool takeWakeups();
  // Tells curses the terminal's current size.
  void applyTerminalSize();

 private:
  void installSignals();
  void restoreSignals();

  struct screen* screen_ = nullptr;
  SignalHandlers signals_;
  bool active_ = false;
};

}  // namespace drawbank
