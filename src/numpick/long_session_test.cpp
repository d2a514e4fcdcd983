// A long session: 20,000 round trips from the main menu through every feature and back in one
// run of numpick. Memory and open files stay flat, and the answers at the end come as fast
// as at the start.
#include <dirent.h>
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/machine.h"
#include "numpick/numpick.h"
#include "numpick/numpick_state.h"
#include "testing/test_machine.h"

#if defined(__SANITIZE_ADDRESS__)
#define DRAWBANK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRAWBANK_ASAN 1
#endif
#endif

namespace drawbank {
namespace {

using Clock = std::chrono::steady_clock;

// The processor time this thread has had. A trip is timed by it, not by the wall clock: on a
// busy machine the thread waits for a processor now and then, and a trip that waited would
// count that wait as the program's own work.
std::chrono::nanoseconds threadTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Files open now: the process's own and those of the data folder in memory.
int openFiles(const testing::MemoryFiles* dir) {
  int n = dir ? dir->openNow() : 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d) != nullptr) ++n;
    closedir(d);
  }
  return n - 3;  // ".", ".." and the folder being read
}

// The kinds of round trip: from the main menu's question through one feature back to it.
constexpr int kKinds = 10;
constexpr const char* kTripKeys[kKinds] = {
    "A\n0\n",                                     // entry screen, left at once
    "B\nC\n",                                     // search and print menu
    "B\nA\n2\n30\n95\n C\n",                      // search by date, no such draw
    "F\nM\n",                                     // chart menu over all draws
    "F\nD\n M\n",                                 // text chart
    "G\n90\n1\n99\n12\nJ\nN\n M\n",               // special dates, pattern chart
    "D\nN\n3\n ",                                 // three random sets
    "E\nN\n",                                     // initialize: not confirmed
    "B\nB\nN\nC\n",                               // list menu, left
    "A\n12\n24\n99\n1\n2\n3\n4\n5\n6\n7\n\nN\n",  // a draw stored, the table loaded again
};
// Every 200th trip stores a draw; the others take the first nine kinds in turn.
int kindOf(long i) { return i % 200 == 199 ? 9 : static_cast<int>(i % 9); }

// Hands out the keys of one round trip after another, noting when each trip's first key is
// taken (the previous answer is then complete), and the machine's resources at chosen trips.
class SessionKeyboard : public Keyboard {
 public:
  // The times are all in memory from the start, so that only the program's own memory can grow.
  explicit SessionKeyboard(long trips) : startedAt(static_cast<size_t>(trips) + 1), trips_(trips) {}
  int next() override {
    if (keys_.empty()) {
      if (trip_ > trips_) throw ProgramStop("session over");
      startedAt[static_cast<size_t>(trip_)] = threadTime();
      if (trip_ == 0) wallAtStart = Clock::now();
      if (trip_ == trips_) wallAtEnd = Clock::now();
      // Each trip must begin at the main menu's question.
      if (screen && screen->rowText(screen->cursorRow()).rfind("Your choice is : ", 0) != 0) ++offTrack;
      if (trip_ == kWarmUp) {
        rssAfterWarmUp = residentKilobytes();
        filesAfterWarmUp = openFiles(files);
      }
      std::string k = trip_ < trips_ ? kTripKeys[kindOf(trip_)] : "H\n ";
      if (trip_ == trips_) {
        rssAtEnd = residentKilobytes();
        filesAtEnd = openFiles(files);
      }
      for (char c : k) keys_.push_back(c == '\n' ? key::Enter : static_cast<unsigned char>(c));
      ++trip_;
    }
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  static constexpr long kWarmUp = 1000;
  const Screen* screen = nullptr;
  const testing::MemoryFiles* files = nullptr;
  long offTrack = 0;
  std::vector<std::chrono::nanoseconds> startedAt;  // thread time
  Clock::time_point wallAtStart, wallAtEnd;
  long tripsBegun() const { return trip_; }
  long rssAfterWarmUp = 0, rssAtEnd = 0;
  int filesAfterWarmUp = 0, filesAtEnd = 0;

 private:
  long trips_;
  long trip_ = 0;
  std::deque<int> keys_;
};

// The median time of the trips of one kind among trips `from` to `to`.
double medianMicroseconds(const std::vector<std::chrono::nanoseconds>& at, int kind, long from, long to) {
  std::vector<double> d;
  for (long i = from; i < to; ++i)
    if (kindOf(i) == kind)
      d.push_back(std::chrono::duration<double, std::micro>(at[static_cast<size_t>(i + 1)] -
                                                            at[static_cast<size_t>(i)])
                      .count());
  std::nth_element(d.begin(), d.begin() + static_cast<long>(d.size() / 2), d.end());
  return d[d.size() / 2];
}

TEST(LongSession, TwentyThousandRoundTripsStayFlat) {
  constexpr long kTrips = 20000;
  testing::TestMachine t;
  t.dir.write("vidsel.dat", " 0 \r\n");
  std::string file;
  for (int i = 0; i < 900; ++i) {
    char line[40];
    std::snprintf(line, sizeof line, " %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d \r\n", i % 12 + 1, i % 28 + 1,
                  90 + i % 3, 1 + i % 40, 42, 43, 44, 45, 46, 47);
    file += line;
  }
  t.dir.write("numbers2.dat", file);

  SessionKeyboard keys(kTrips);
  Machine m(keys, t.display, t.printer, t.clock, t.launcher, t.dir);
  m.screen.keepTranscript(false);
  keys.screen = &m.screen;
  keys.files = &t.dir;
  auto state = std::make_unique<Numpick>();
  int status = -1;
  try {
    status = runNumpick(m, *state);
  } catch (const ProgramStop& stop) {
    FAIL() << "the session stopped early: " << stop.what();
  }
  ASSERT_EQ(status, 0);
  ASSERT_EQ(keys.tripsBegun(), kTrips + 1);
  EXPECT_EQ(keys.offTrack, 0) << "round trips that did not begin at the main menu";
  // 100 draws were stored: the table is full at the end.
  EXPECT_EQ(state->draws.count, 1000);

  // Each kind of answer, at the start (the first three windows of 2000 trips after the
  // warm-up) and at the end (the last three). The best window of each three counts: a
  // processor shared with other work runs slower for a while, seldom for all three, and a
  // session that really slows down is slower in every window at its end.
  constexpr long kWindow = 2000;
  constexpr int kWindows = 3;
  auto best = [&](int kind, long from) {
    double b = medianMicroseconds(keys.startedAt, kind, from, from + kWindow);
    for (int w = 1; w < kWindows; ++w)
      b = std::min(b, medianMicroseconds(keys.startedAt, kind, from + w * kWindow, from + (w + 1) * kWindow));
    return b;
  };
  double firstTotal = 0, lastTotal = 0;
  for (int kind = 0; kind < kKinds; ++kind) {
    double first = best(kind, SessionKeyboard::kWarmUp);
    double last = best(kind, kTrips - kWindows * kWindow);
    EXPECT_LE(last, 2.0 * first + 20.0) << "round trip " << kTripKeys[kind] << " got slower";
    firstTotal += first;
    lastTotal += last;
  }
  std::printf(
      "long session: %ld round trips in %.2f s; the ten kinds of trip %.0f us at the start, %.0f us "
      "at the end; VmRSS %ld kB -> %ld kB; open files %d -> %d\n",
      kTrips, std::chrono::duration<double>(keys.wallAtEnd - keys.wallAtStart).count(), firstTotal, lastTotal,
      keys.rssAfterWarmUp, keys.rssAtEnd, keys.filesAfterWarmUp, keys.filesAtEnd);
  EXPECT_EQ(keys.filesAtEnd, keys.filesAfterWarmUp) << "a file was left open";
#ifndef DRAWBANK_ASAN
  // The sanitizer keeps freed memory in quarantine; LeakSanitizer checks that build instead.
  EXPECT_LE(keys.rssAtEnd - keys.rssAfterWarmUp, 256)
      << "memory grew by " << keys.rssAtEnd - keys.rssAfterWarmUp << " kB over "
      << kTrips - SessionKeyboard::kWarmUp << " round trips";
#endif
}

}  // namespace
}  // namespace drawbank
