#pragma once
// Signal handlers set for a while, each signal's own disposition kept and put back: the one
// way both the full-screen session and a terminal question take signals and give them back.
#include <csignal>

namespace drawbank {

class SignalHandlers {
 public:
  // What a signal that the starting process ignores gets.
  enum class Ignored { Handled, StayIgnored };

  SignalHandlers() = default;
  ~SignalHandlers() { restore(); }
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

  // `handler` (or SIG_IGN) for `sig` with sigaction's `flags`, what was there kept. A signal
  // ignored at the time stays ignored with StayIgnored: it would end nothing.
  void set(int sig, void (*handler)(int), int flags, Ignored ignored);
  // Every signal set since the last restore back as it was.
  void restore();

 private:
  struct sigaction saved_[NSIG + 1] = {};
  bool taken_[NSIG + 1] = {};
};

}  // namespace drawbank
