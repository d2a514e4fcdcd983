// Runs the benchmarks with Google Benchmark's own report, then prints the summary: every
// terminal figure beside its floor measured in the same rounds, and every in-process work
// beside its floor over the same interleaved repetitions (median, and the lowest to the
// highest ratio of one repetition).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "figures.h"

namespace drawbank::bench {
namespace {

std::vector<Figure> gFigures;

// The list is built at the first call, so addFloorPair can run while other files' statics are
// still being set up, in whatever order that happens.
std::vector<FloorPair>& floorPairs() {
  static std::vector<FloorPair> pairs;
  return pairs;
}

// Keeps every run for the summary while the console report goes on as usual.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  // The runs are copied because main needs them after the last benchmark. Failed runs and
  // aggregates are kept too: timesOf filters them out, and main looks for the failed ones.
  void ReportRuns(const std::vector<Run>& report) override {
    for (const Run& r : report) runs.push_back(r);
    ConsoleReporter::ReportRuns(report);
  }
  std::vector<Run> runs;
};

std::string number(double v) {
  char buf[32];
  if (v == std::floor(v) && std::fabs(v) < 1e9) {
    std::snprintf(buf, sizeof buf, "%.0f", v);  // counts of bytes and KiB
    return buf;
  }
  if (std::fabs(v) >= 100)
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else if (std::fabs(v) >= 10)
    std::snprintf(buf, sizeof buf, "%.1f", v);
  else
    std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// A maxRatio of 0 means no aim: the text is empty and met says nothing, so the caller tests the
// text before it looks at met.
std::string aimText(double maxRatio, double ratio, bool& met) {
  met = ratio <= maxRatio;
  return maxRatio > 0 ? "at most " + number(maxRatio) + " times" : "";
}

void printTerminalFigures() {
  if (gFigures.empty()) return;
  std::printf(
      "\n| Terminal | numpick (median, lowest to highest) | baseline | ratio | aim | |\n"
      "|---|---:|---:|---:|---|---|\n");
  for (const Figure& f : gFigures) {
    // A baseline of 0 stands for none: the column shows the name alone, and the ratio stays empty
    // instead of dividing by zero.
    std::string base = f.baseline > 0 ? number(f.baseline) + " (" + f.baselineName + ")" : f.baselineName;
    std::string ratio = f.baseline > 0 ? number(f.value / f.baseline) : "";
    std::string aim;
    bool met = true;
    // A ratio aim goes before a fixed limit when both are given. With maxRatio 1.2 and a baseline
    // of 10, a value of 11 is met and 13 is missed.
    if (f.maxRatio > 0) {
      aim = "at most " + number(f.maxRatio) + " times";
      met = f.value <= f.maxRatio * f.baseline;
    } else if (f.maxValue > 0) {
      aim = "at most " + number(f.maxValue);
      met = f.value <= f.maxValue;
    }
    const std::string value = f.spread.empty() ? number(f.value) : f.spread;
    std::printf("| %s | %s | %s | %s | %s | %s |\n", f.what.c_str(), value.c_str(), base.c_str(),
                ratio.c_str(), aim.c_str(), aim.empty() ? "" : (met ? "met" : "MISSED"));
  }
}

// name -> size (the benchmark's argument, "" without one) -> repetition -> microseconds
using Times = std::map<std::string, std::map<std::string, std::map<int64_t, double>>>;

Times timesOf(const std::vector<benchmark::BenchmarkReporter::Run>& runs) {
  Times times;
  for (const auto& r : runs) {
    // Aggregate rows such as the mean are left out, since the spread is worked out here from the
    // single repetitions.
    if (r.error_occurred || r.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration) continue;
    // The adjusted time is that of one iteration in the run's own unit, so 2 in milliseconds is
    // stored as 2000.
    const double toMicros = r.time_unit == benchmark::kMillisecond  ? 1000
                            : r.time_unit == benchmark::kNanosecond ? 0.001
                            : r.time_unit == benchmark::kSecond     ? 1e6
                                                                    : 1;
    times[r.run_name.function_name][r.run_name.args][r.repetition_index] = r.GetAdjustedRealTime() * toMicros;
  }
  return times;
}

std::vector<double> valuesOf(const std::map<int64_t, double>& byRepetition) {
  std::vector<double> v;
  for (auto [rep, t] : byRepetition) v.push_back(t);
  return v;
}

void printWorkFigures(const std::vector<benchmark::BenchmarkReporter::Run>& runs) {
  const Times times = timesOf(runs);
  bool any = false;
  for (const FloorPair& pair : floorPairs()) {
    auto work = times.find(pair.work), floor = times.find(pair.floor);
    // A benchmark filter may have run only one side of a pair, which then gets no row; nor does a
    // size that only one side has.
    if (work == times.end() || floor == times.end()) continue;
    for (const auto& [size, workTimes] : work->second) {
      auto floorTimes = floor->second.find(size);
      if (floorTimes == floor->second.end()) continue;
      if (!any) {
        std::printf(
            "\n| Work (microseconds, median and lowest to highest of the repetitions) | size | work | floor "
            "| "
            "ratio of medians (lowest to highest of one repetition) | aim | | the floor leaves out |\n"
            "|---|---:|---:|---:|---:|---|---|---|\n");
        any = true;
      }
      // A repetition's ratio: the work and the floor of the same repetition, interleaved.
      std::vector<double> ratios;
      // Work times of 30 and 44 beside floor times of 10 and 20 give ratios of 3 and 2.2, while
      // the medians 37 and 15 give 2.47: the row shows "2.47 (2.20 to 3)". A repetition without a
      // floor time above 0 is passed over.
      for (auto [rep, t] : workTimes)
        if (auto f = floorTimes->second.find(rep); f != floorTimes->second.end() && f->second > 0)
          ratios.push_back(t / f->second);
      const Spread w = spreadOf(valuesOf(workTimes)), f = spreadOf(valuesOf(floorTimes->second)),
                   r = spreadOf(ratios);
      const double ratio = f.median > 0 ? w.median / f.median : 0;
      bool met = true;
      const std::string aim = aimText(pair.maxRatio, ratio, met);
      // Five characters are cut from the front of the work's name and six from the floor's, so
      // registered names must be at least that long: substr throws std::out_of_range beyond the
      // end.
      std::printf("| %s beside %s | %s | %s | %s | %s (%s to %s) | %s | %s | %s |\n",
                  pair.work.substr(5).c_str(), pair.floor.substr(6).c_str(), size.c_str(),
                  spreadText(w).c_str(), spreadText(f).c_str(), number(ratio).c_str(), number(r.low).c_str(),
                  number(r.high).c_str(), aim.c_str(), aim.empty() ? "" : (met ? "met" : "MISSED"),
                  pair.leavesOut.c_str());
    }
  }
}

}  // namespace

void addFigure(Figure f) { gFigures.push_back(std::move(f)); }
const std::vector<Figure>& allFigures() { return gFigures; }

int addFloorPair(FloorPair pair) {
  floorPairs().push_back(std::move(pair));
  return 0;
}

// The values come as a copy, so sorting leaves the caller's order alone. An even count takes the
// mean of the middle two: 4, 1, 3, 2 gives 2.5, from 1 to 4.
Spread spreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

std::string spreadText(const Spread& s) {
  return number(s.median) + " (" + number(s.low) + " to " + number(s.high) + ")";
}

}  // namespace drawbank::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  drawbank::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  drawbank::bench::printTerminalFigures();
  drawbank::bench::printWorkFigures(reporter.runs);
  // Checked after the tables, so a partly failed session still prints what it measured. A missed
  // aim does not change the exit status.
  for (const auto& run : reporter.runs)
    if (run.error_occurred) return 1;  // a screen the harness did not reach
  return 0;
}
