// Runs the benchmarks with Google Benchmark's own report, then prints the summary: every
// figure beside the baseline measured in the same run, and how the work grows with its size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "figures.h"

namespace drawbank::bench {
namespace {

std::vector<Figure> gFigures;

// Keeps every run for the summary while the console report goes on as usual.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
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
  if (std::fabs(v) >= 100) std::snprintf(buf, sizeof buf, "%.0f", v);
  else if (std::fabs(v) >= 10) std::snprintf(buf, sizeof buf, "%.1f", v);
  else std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

void printTerminalFigures() {
  if (gFigures.empty()) return;
  std::printf("\n| Terminal | numpick | baseline | ratio | aim | |\n|---|---:|---:|---:|---|---|\n");
  for (const Figure& f : gFigures) {
    std::string base = f.baseline > 0 ? number(f.baseline) + " (" + f.baselineName + ")" : f.baselineName;
    std::string ratio = f.baseline > 0 ? number(f.value / f.baseline) : "";
    std::string aim;
    bool met = true;
    if (f.maxRatio > 0) {
      aim = "at most " + number(f.maxRatio) + " times";
      met = f.value <= f.maxRatio * f.baseline;
    } else if (f.maxValue > 0) {
      aim = "at most " + number(f.maxValue);
      met = f.value <= f.maxValue;
    }
    std::printf("| %s | %s | %s | %s | %s | %s |\n", f.what.c_str(), number(f.value).c_str(), base.c_str(),
                ratio.c_str(), aim.c_str(), aim.empty() ? "" : (met ? "met" : "MISSED"));
  }
}

struct Series {
  std::map<long, double> micros;  // size -> time per run
  double rms = -1;
};

void printWorkFigures(const std::vector<benchmark::BenchmarkReporter::Run>& runs) {
  std::map<std::string, Series> series;
  for (const auto& r : runs) {
    if (r.error_occurred) continue;
    std::string name = r.run_name.function_name;
    if (name.rfind("work/", 0) != 0 && name.rfind("floor/", 0) != 0) continue;
    Series& s = series[name];
    if (r.report_rms) {
      s.rms = r.GetAdjustedRealTime();
    } else if (!r.report_big_o && r.run_type == benchmark::BenchmarkReporter::Run::RT_Iteration) {
      double t = r.GetAdjustedRealTime();
      double toMicros = r.time_unit == benchmark::kMillisecond ? 1000 : r.time_unit == benchmark::kNanosecond ? 0.001 : 1;
      s.micros[static_cast<long>(r.complexity_n)] = t * toMicros;
    }
  }
  // Each work figure beside its floor, in the order of a session.
  static const std::pair<const char*, const char*> kWorkAndFloor[] = {
      {"work/load_draws", "floor/read_draw_file"},
      {"work/load_draws", "floor/plain_c_parse"},
      {"work/frequency_count", "floor/count_loop"},
      {"work/list_to_screen", "floor/plain_lines_to_screen"},
      {"work/list_to_screen_and_printer_file", "floor/one_write_to_file"},
      {"work/number_sets", "floor/random_numbers"},
      {"work/number_sets", "floor/number_set_lines"},
      {"work/number_sets_to_printer_file", "floor/plain_loop_writing_the_lines"},
      {"work/bar_chart_for_the_terminal_symbols", "floor/bar_chart_direct_block_match"},
      {"work/bar_chart_for_the_terminal_symbols", "floor/bar_chart_on_the_canvas"},
      {"work/bar_chart_for_the_terminal_sixel", "floor/bar_chart_on_the_canvas"},
      {"work/bar_chart_for_the_terminal_kitty", "floor/bar_chart_on_the_canvas"},
      {"work/drawbank_import_5000_rows", "floor/read_csv_file"},
      {"work/drawbank_result_rows_5000", "floor/read_csv_file"},
      {"work/drawbank_check_1000_draws", "floor/read_draw_file"},
  };
  bool any = false;
  for (auto [work, floorName] : kWorkAndFloor) {
    auto found = series.find(work);
    if (found == series.end() || found->second.micros.empty()) continue;
    if (!any) {
      std::printf("\n| Work (microseconds) | sizes | time at each size | per item, smallest to largest | fit | floor "
                  "at the largest size |\n|---|---|---|---|---|---|\n");
      any = true;
    }
    const Series& s = found->second;
    std::string sizes, times, per;
    for (auto [n, t] : s.micros) {
      if (!sizes.empty()) sizes += ", ", times += ", ", per += ", ";
      sizes += std::to_string(n);
      times += number(t);
      per += n > 0 ? number(t / static_cast<double>(n)) : "";
    }
    if (s.micros.size() == 1) sizes = "", per = "";
    std::string fit = s.rms >= 0 ? "O(N), rms " + number(100 * s.rms) + " %" : "";
    std::string floor;
    auto f = series.find(floorName);
    if (f != series.end() && !f->second.micros.empty()) {
      double ft = f->second.micros.rbegin()->second;
      floor = number(ft) + " (" + std::string(floorName).substr(6) + "), ratio " + number(s.micros.rbegin()->second / ft);
    }
    std::printf("| %s | %s | %s | %s | %s | %s |\n", std::string(work).substr(5).c_str(), sizes.c_str(), times.c_str(),
                per.c_str(), fit.c_str(), floor.c_str());
  }
}

}  // namespace

void addFigure(Figure f) { gFigures.push_back(std::move(f)); }
const std::vector<Figure>& allFigures() { return gFigures; }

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
  for (const auto& run : reporter.runs)
    if (run.error_occurred) return 1;  // a screen the harness did not reach
  return 0;
}
