/*
 * Takes signals over for a while and gives them back. A set() that succeeds keeps the first
 * disposition it replaced, and restore() reinstates those kept. A Held blocks signals and, through
 * the shared held_ flag, lets set() install first and look afterwards.
 */
#include "terminal/signal_handlers.h"

#include <cstring>

namespace drawbank {

namespace {
// With SA_SIGINFO the kept action holds sa_sigaction instead, so sa_handler says nothing then.
bool ignoredIn(const struct sigaction& old) {
  return (old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_IGN;
}
}  // namespace

void SignalHandlers::set(int sig, void (*handler)(int), int flags, Ignored ignored) {
  if (sig <= 0 || sig > NSIG) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  struct sigaction old;
  if (ignored == Ignored::Handled || held_) {
    if (sigaction(sig, &sa, &old) != 0) return;
    if (ignored == Ignored::StayIgnored && ignoredIn(old)) {
      sigaction(sig, &old, nullptr);  // before any signal held meanwhile comes through
      return;
    }
  } else {
    // Signals can arrive here, so the handler must not replace an ignored disposition even
    // briefly.
    if (sigaction(sig, nullptr, &old) != 0) return;
    if (ignoredIn(old)) return;
    if (sigaction(sig, &sa, nullptr) != 0) return;
  }
  if (!taken_[sig]) saved_[sig] = old;  // set twice: the first disposition is the one kept
  taken_[sig] = true;
}

SignalHandlers::Held::Held(SignalHandlers& handlers) : handlers_(handlers) {
  sigset_t all;
  sigfillset(&all);
  // A Held nested in another stays inactive, so only the outer one lifts the block.
  held_ = !handlers_.held_ && sigprocmask(SIG_BLOCK, &all, &before_) == 0;
  if (held_) handlers_.held_ = true;
}

SignalHandlers::Held::~Held() {
  if (!held_) return;
  handlers_.held_ = false;
  sigprocmask(SIG_SETMASK, &before_, nullptr);
}

void SignalHandlers::restore() {
  for (int sig = 1; sig <= NSIG; ++sig) {
    if (!taken_[sig]) continue;
    sigaction(sig, &saved_[sig], nullptr);
    taken_[sig] = false;
  }
}

}  // namespace drawbank
