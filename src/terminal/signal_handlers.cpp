#include "terminal/signal_handlers.h"

#include <cstring>

namespace drawbank {

void SignalHandlers::set(int sig, void (*handler)(int), int flags, Ignored ignored) {
  if (sig <= 0 || sig > NSIG) return;
  struct sigaction old;
  if (sigaction(sig, nullptr, &old) != 0) return;
  if (ignored == Ignored::StayIgnored && (old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_IGN)
    return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  if (!taken_[sig]) saved_[sig] = old;  // set twice: the first disposition is the one kept
  if (sigaction(sig, &sa, nullptr) == 0) taken_[sig] = true;
}

void SignalHandlers::restore() {
  for (int sig = 1; sig <= NSIG; ++sig) {
    if (!taken_[sig]) continue;
    sigaction(sig, &saved_[sig], nullptr);
    taken_[sig] = false;
  }
}

}  // namespace drawbank
