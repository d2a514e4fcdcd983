// Checking tickets: 100,000 tickets against 3,622 draws (a long real history), beside its floor,
// the plainest loop that counts the same tiers: per draw and ticket, the matches as the
// population count of the two 6-bit masks and the bonus looked at for five. The floor leaves
// out what the checker adds: any game's tier table and the list of winning tickets.
// The two are timed in alternating order, round by round, in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "figures.h"
#include "wheels/tickets.h"
#include "wheels/tiers.h"

namespace drawbank::bench {
namespace {

constexpr size_t kTickets = 100000;
constexpr size_t kDraws = 3622;

struct Sample {
  std::vector<wheels::Mask> tickets;
  std::vector<wheels::DrawMask> draws;
};

// Six different numbers from 1 to 49, and a bonus beside them when asked.
wheels::Mask sixOf(std::mt19937_64& random, int* bonus) {
  std::uniform_int_distribution<int> number(1, 49);
  wheels::Mask m = 0;
  while (std::popcount(m) < 6) m |= wheels::Mask{1} << number(random);
  if (bonus) {
    do *bonus = number(random);
    while (m & (wheels::Mask{1} << *bonus));
  }
  return m;
}

const Sample& sample() {
  static const Sample s = [] {
    Sample made;
    std::mt19937_64 random(20261225);
    for (size_t i = 0; i < kTickets; ++i) made.tickets.push_back(sixOf(random, nullptr));
    for (size_t i = 0; i < kDraws; ++i) {
      int bonus = 0;
      const wheels::Mask six = sixOf(random, &bonus);
      made.draws.push_back({six, wheels::Mask{1} << bonus});
    }
    return made;
  }();
  return s;
}

// Tickets with 3, 4, 5, 5 + bonus and 6 matches over every draw.
[[gnu::always_inline]] inline std::array<std::uint64_t, 5> floorLoop(const Sample& s) {
  std::array<std::uint64_t, 8> byMatches{};
  std::uint64_t fiveAndBonus = 0;
  for (const wheels::DrawMask& d : s.draws)
    for (const wheels::Mask t : s.tickets) {
      const int m = __builtin_popcountll(t & d.numbers);
      if (m == 5 && (t & d.bonus))
        ++fiveAndBonus;
      else
        ++byMatches[static_cast<size_t>(m)];
    }
  return {byMatches[3], byMatches[4], byMatches[5], fiveAndBonus, byMatches[6]};
}

// The floor as the build's baseline instructions give it.
std::array<std::uint64_t, 5> floorCounts(const Sample& s) { return floorLoop(s); }

// The same loop with the processor's population count, as the checker uses it where the
// processor has one: the tighter floor, and the one the aim is measured against.
#if defined(__x86_64__)
__attribute__((target("popcnt"))) std::array<std::uint64_t, 5> floorCountsPopcnt(const Sample& s) {
  return floorLoop(s);
}
bool hasPopcnt() { return __builtin_cpu_supports("popcnt"); }
#else
std::array<std::uint64_t, 5> floorCountsPopcnt(const Sample& s) { return floorLoop(s); }
bool hasPopcnt() { return true; }
#endif

std::array<std::uint64_t, 5> checkerCounts(const wheels::TicketCheck& check, const Sample& s,
                                           wheels::DrawOutcome& outcome) {
  std::array<std::uint64_t, 5> totals{};  // 6, 5 + bonus, 5, 4, 3
  for (const wheels::DrawMask& d : s.draws) {
    check.check(d, outcome);
    for (size_t i = 0; i < totals.size(); ++i) totals[i] += outcome.counts[i];
  }
  return {totals[4], totals[3], totals[2], totals[1], totals[0]};
}

double millisecondsOf(auto&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void TicketsCheck(benchmark::State& st) {
  const Sample& s = sample();
  const wheels::TicketCheck check(s.tickets, wheels::defaultTiers());
  wheels::DrawOutcome outcome;
  std::vector<double> work, floor, tight, ratio, tightRatio;
  int round = 0;
  const bool popcnt = hasPopcnt();
  for (auto _ : st) {
    std::array<std::uint64_t, 5> a{}, b{}, c{};
    double w = 0, f = 0, h = 0;
    const auto runWork = [&] { w = millisecondsOf([&] { a = checkerCounts(check, s, outcome); }); };
    const auto runFloor = [&] { f = millisecondsOf([&] { b = floorCounts(s); }); };
    const auto runTight = [&] {
      h = millisecondsOf([&] { c = popcnt ? floorCountsPopcnt(s) : floorCounts(s); });
    };
    // Each of the three first, second and last in turn.
    switch (round++ % 3) {
      case 0:
        runFloor(), runTight(), runWork();
        break;
      case 1:
        runWork(), runFloor(), runTight();
        break;
      default:
        runTight(), runWork(), runFloor();
        break;
    }
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(c);
    if (a != b || a != c) {
      st.SkipWithError("the checker and the floor count differently");
      return;
    }
    work.push_back(w);
    floor.push_back(f);
    tight.push_back(h);
    ratio.push_back(w / f);
    tightRatio.push_back(w / h);
  }
  st.counters["checker_ms"] = median(work);
  st.counters["floor_ms"] = median(floor);
  st.counters["floor_popcnt_ms"] = median(tight);
  st.counters["ratio"] = median(ratio);
  st.counters["ratio_popcnt"] = median(tightRatio);
  std::sort(tightRatio.begin(), tightRatio.end());
  st.counters["ratio_popcnt_low"] = tightRatio.front();
  st.counters["ratio_popcnt_high"] = tightRatio.back();
  addFigure({"tickets check, 100,000 tickets x 3,622 draws (ms, median of rotating rounds)", median(work),
             median(tight), "plain loop over 6-bit masks, hardware popcount", 2.0, 0});
  addFigure(
      {"the same", median(work), median(floor), "plain loop, the build's baseline instructions", 2.0, 0});
}
BENCHMARK(TicketsCheck)
    ->Name("tickets/check_100000_tickets_3622_draws")
    ->Iterations(9)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drawbank::bench
