#pragma once
// The summary printed after the benchmarks: each figure beside its floor and aim, and each
// in-process work beside its floor over interleaved repetitions.
#include <string>
#include <utility>
#include <vector>

namespace drawbank::bench {

struct Figure {
  Figure(std::string what_, double value_, double baseline_ = 0, std::string baselineName_ = "",
         double maxRatio_ = 0, double maxValue_ = 0, std::string spread_ = "")
      : what(std::move(what_)),
        value(value_),
        baseline(baseline_),
        baselineName(std::move(baselineName_)),
        maxRatio(maxRatio_),
        maxValue(maxValue_),
        spread(std::move(spread_)) {}
  std::string what;
  double value = 0;
  double baseline = 0;  // 0: none
  std::string baselineName;
  double maxRatio = 0;  // aim: value <= maxRatio * baseline (0: no aim)
  double maxValue = 0;  // aim: value <= maxValue (0: no aim)
  std::string spread;   // how the value varied over the rounds, as printed
};

void addFigure(Figure f);
const std::vector<Figure>& allFigures();

// An in-process work beside its floor: both Google Benchmark names without their size, compared
// size by size over the repetitions (run with --benchmark_repetitions and random
// interleaving, as bench/run.sh does). `leavesOut` says what the floor does not do.
struct FloorPair {
  std::string work, floor;
  double maxRatio = 0;  // 0: no aim
  std::string leavesOut;
};
int addFloorPair(FloorPair pair);  // returns 0, for registration at static initialisation

#define DRAWBANK_BENCH_CONCAT2(a, b) a##b
#define DRAWBANK_BENCH_CONCAT(a, b) DRAWBANK_BENCH_CONCAT2(a, b)
// DRAWBANK_FLOOR_PAIR("work/x", "floor/y", 2.5, "what the floor leaves out");
#define DRAWBANK_FLOOR_PAIR(...) \
  [[maybe_unused]] static const int DRAWBANK_BENCH_CONCAT(kFloorPair, __LINE__) = addFloorPair({__VA_ARGS__})

// Median and the lowest and highest value, for the rounds of the terminal figures.
struct Spread {
  double median = 0, low = 0, high = 0;
};
Spread spreadOf(std::vector<double> values);
// "12.3 (11.9 to 13.0)"
std::string spreadText(const Spread& s);

// The VGA bar chart of the benchmarks (1000 draws, all numbers): its block symbol cells
// encoded minimally for xterm-256color (the black ground cleared at once, each run of other
// cells placed once, a colour only when it changes), and its picture as PNG.
double minimalSymbolBytes();
double kittyPngBytes();

}  // namespace drawbank::bench
