// How close drawbank wheel comes to the best-known wheels, cell by cell: the size reached against
// the best known (or the lower bound where none is listed) and the seconds it took, each wheel
// proved; then the time of a proof on 30 numbers. Run: build/bin/drawbank_wheel_reach [--smoke] [--threads N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "wheels/wheel_make.h"

namespace {

using namespace drawbank::wheels;

struct Cell {
  int v;
  Guarantee g;
  double seconds;  // the time allowed
  double aim;      // the size aimed at, as a share of the best known (0: none listed)
  const char* rule;
};

std::vector<Cell> cells(bool smoke) {
  if (smoke)
    return {{9, {3, 3}, 0.3, 0, "smoke"}, {12, {5, 5}, 1, 1, "smoke"}, {10, {3, 4}, 0.3, 1, "smoke"}};
  std::vector<Cell> all;
  for (int t = 3; t <= 5; ++t)
    for (int v = 7; v <= 14; ++v) {
      const auto known = knownCell(v, {t, t});
      if (known && known->constructed) continue;
      all.push_back({v, {t, t}, 2, known ? 1.0 : 0, "v <= 14: best known in 2 s"});
    }
  for (const KnownCell& c : knownCells())
    if (c.g.m > c.g.t && c.v <= 16) all.push_back({c.v, c.g, 2, 1.0, "M > T, v <= 16: best known in 2 s"});
  for (const KnownCell& c : knownCells())
    if (c.constructed) all.push_back({c.v, c.g, 1, 1.0, "constructed: exact in 1 s"});
  for (int t = 3; t <= 5; ++t)
    for (int v = 15; v <= 24; ++v) {
      const auto known = knownCell(v, {t, t});
      if (known && known->constructed) continue;
      if (known)
        all.push_back({v, {t, t}, 10, 1.10, "v <= 24: 1.10 x best known in 10 s"});
      else
        all.push_back({v, {t, t}, 10, 0, "v <= 24, none listed: the figure to beat"});
    }
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  bool smoke = false;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) smoke = true;
    if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) threads = std::atoi(argv[++i]);
  }
  std::printf("%-8s %4s %6s %6s %6s %7s %8s %8s  %s\n", "cell", "v", "best", "bound", "size", "ratio",
              "seconds", "met", "aim");
  int missed = 0;
  for (const Cell& cell : cells(smoke)) {
    WheelRequest request;
    for (int n = 1; n <= cell.v; ++n) request.pool.push_back(n);
    request.g = cell.g;
    request.seconds = cell.seconds;
    request.threads = threads;
    const auto known = knownCell(cell.v, cell.g);
    const int best = known ? known->best : 0;
    if (cell.aim > 0 && known) request.target = static_cast<int>(cell.aim * best);
    const auto start = std::chrono::steady_clock::now();
    const Wheel wheel = makeWheel(request);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The search's own clock says when the size shown was found; a built wheel takes its whole run.
    const double seconds = wheel.origin == WheelOrigin::Searched ? wheel.searchSeconds : wall;
    const int size = static_cast<int>(wheel.tickets.size());
    const bool proved = wheel.proof.holds(cell.g);
    const double ratio =
        best ? static_cast<double>(size) / best : static_cast<double>(size) / wheel.lowerBound;
    const bool met = proved && (cell.aim == 0 || (size <= cell.aim * best + 1e-9 && seconds <= cell.seconds));
    if (!met) ++missed;
    char name[16], bestText[16];
    std::snprintf(name, sizeof name, "%d if %d", cell.g.t, cell.g.m);
    std::snprintf(bestText, sizeof bestText, "%s", best ? std::to_string(best).c_str() : "-");
    std::printf("%-8s %4d %6s %6d %6d %6.3f%s %8.3f %8s  %s%s%s\n", name, cell.v, bestText, wheel.lowerBound,
                size, ratio, best ? " " : "b", seconds,
                !proved ? "UNPROVED"
                        : (cell.aim == 0 ? "-"
                           : met         ? "yes"
                                         : "no"),
                cell.rule,
                wheel.origin == WheelOrigin::Shipped  ? " (shipped)"
                : wheel.start == WheelOrigin::Shipped ? " (searched from shipped)"
                                                      : "",
                wheel.newRecord ? " NEW RECORD" : "");
    std::fflush(stdout);
  }
  std::printf(
      "ratio: size / best known, or size / lower bound (b) where none is listed; %d cells missed their aim\n",
      missed);
  // The proof alone, for a pool of 30 and every C(30,6) case (the aim: at most 0.5 s).
  WheelRequest request;
  for (int n = 1; n <= 30; ++n) request.pool.push_back(n);
  request.g = {3, 3};
  request.seconds = smoke ? 0.2 : 1;
  request.threads = threads;
  const Wheel wheel = makeWheel(request);
  for (int proofThreads : {1, threads}) {
    const auto start = std::chrono::steady_clock::now();
    const Proof proof = proveWheel(30, wheel.tickets, proofThreads);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("proof of %zu tickets on 30 numbers, h = 0 to 6 (%s cases of 6): %.3f s on %d thread%s%s\n",
                wheel.tickets.size(), "593,775", seconds, proofThreads, proofThreads == 1 ? "" : "s",
                proof.holds(request.g) ? "" : " (NOT PROVED)");
  }
  return 0;
}
