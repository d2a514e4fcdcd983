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

  // Every signal held back while it lives: a signal that is to stay ignored then needs one call
  // to take and, only when it was ignored, one to put back, and none arrives in between.
  class Held {
   public:
    explicit Held(SignalHandlers& handlers);
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    SignalHandlers& handlers_;
    sigset_t before_;
    bool held_;
  };

 private:
  struct sigaction saved_[NSIG + 1] = {};
  bool taken_[NSIG + 1] = {};
  bool held_ = false;
};

}  // namespace drawbank
