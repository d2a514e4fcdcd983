/*
 * Runs set(), restore() and the destructor on SIGUSR2 from a default and an ignored start. The
 * disposition is read back from the system after each step, and where the handler should be in
 * place a real signal is raised too.
 */
#include "terminal/signal_handlers.h"

#include <gtest/gtest.h>

namespace drawbank {
namespace {

volatile sig_atomic_t gCaught = 0;
void catchIt(int sig) { gCaught = sig; }

// A null new action makes sigaction only report, so looking changes nothing.
void (*handlerOf(int sig))(int) {
  struct sigaction now;
  sigaction(sig, nullptr, &now);
  return now.sa_handler;
}

TEST(SignalHandlers, SetForAWhileAndGivenBackAsTheyWere) {
  struct Case {
    const char* name;
    void (*before)(int);
    SignalHandlers::Ignored ignored;
    void (*during)(int);
  } cases[] = {
      {"default, handled", SIG_DFL, SignalHandlers::Ignored::StayIgnored, catchIt},
      {"ignored stays ignored", SIG_IGN, SignalHandlers::Ignored::StayIgnored, SIG_IGN},
      {"ignored but handled", SIG_IGN, SignalHandlers::Ignored::Handled, catchIt},
  };
  for (const Case& c : cases) {
    signal(SIGUSR2, c.before);
    {
      SignalHandlers handlers;
      handlers.set(SIGUSR2, catchIt, 0, c.ignored);
      handlers.set(SIGUSR2, catchIt, 0, c.ignored);  // twice: the first disposition is kept
      EXPECT_EQ(handlerOf(SIGUSR2), c.during) << c.name;
      if (c.during == catchIt) {
        gCaught = 0;
        // In this single thread raise() returns after the handler has run, so gCaught can be
        // checked at once.
        raise(SIGUSR2);
        EXPECT_EQ(gCaught, SIGUSR2) << c.name;
      }
      handlers.restore();
      EXPECT_EQ(handlerOf(SIGUSR2), c.before) << c.name;
      // Taken again after restore(), so that the destructor has something to give back.
      handlers.set(SIGUSR2, catchIt, 0, SignalHandlers::Ignored::Handled);
    }  // and at the end of its life
    EXPECT_EQ(handlerOf(SIGUSR2), c.before) << c.name;
  }
  signal(SIGUSR2, SIG_DFL);
}

}  // namespace
}  // namespace drawbank
