#pragma once
// The signals that end a process unless it handles them: whoever changed the terminal gives it
// back first, and the process still ends with the signal.
#include <csignal>

namespace drawbank {

// Asked to stop: the program may end in its own time.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kEndingSignals[] = {
    SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXFSZ, SIGXCPU, SIGSYS, SIGTRAP, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Every ending signal but the stop signals. The real-time signals end a process too; their
// range is known only at run time.
template <typename F>
void forEachEndingSignal(F f) {
  for (int sig : kFatalSignals) f(sig);
  for (int sig : kEndingSignals) f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

}  // namespace drawbank
