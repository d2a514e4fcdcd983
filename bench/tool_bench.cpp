// drawbank's import and check, in-process, beside reading the same file into memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "cli/drawbank_tool.h"
#include "cli/result_read.h"
#include "figures.h"
#include "testing/memory_files.h"
#include "testing/test_machine.h"

namespace drawbank::bench {
namespace {

constexpr int kRows = 5000;
constexpr int kYears = 1926;  // a hundred years that hold all 5000 weekly draws

// 5000 weekly draws from 2 January 1926, newest first as result files often are, with a header.
std::string resultFile() {
  std::vector<std::string> rows;
  unsigned state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % 49 + 1;
  };
  std::chrono::sys_days day = std::chrono::sys_days(std::chrono::year{1926} / 1 / 2);
  for (int i = 0; i < kRows; ++i, day += std::chrono::days{7}) {
    unsigned n[7];
    for (int k = 0; k < 7; ++k) {
      bool again;
      do {
        n[k] = next();
        again = false;
        for (int j = 0; j < k; ++j) again = again || n[j] == n[k];
      } while (again);
    }
    const std::chrono::year_month_day d{day};
    char line[96];
    std::snprintf(line, sizeof line, "%02u/%02u/%04d,%u,%u,%u,%u,%u,%u,%u\r\n",
                  static_cast<unsigned>(d.day()), static_cast<unsigned>(d.month()),
                  static_cast<int>(d.year()), n[0], n[1], n[2], n[3], n[4], n[5], n[6]);
    rows.push_back(line);
  }
  std::string text = "Draw Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball\r\n";
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) text += *it;
  return text;
}

struct ToolData {
  testing::TempDir dir;
  std::string csv = resultFile();
  std::string csvPath;
  ToolData() {
    dir.write("results.csv", csv);
    csvPath = (dir.path() / "results.csv").string();
  }
};

const ToolData& data() {
  static ToolData d;
  return d;
}

// drawbank ARGS on a data folder in memory: its exit status.
int run(testing::MemoryFiles& files, std::vector<std::string> args) {
  std::ostringstream out, err;
  std::istringstream in;
  cli::ToolContext context{out,
                           err,
                           in,
                           [](const std::string&) {
                             Settings s;
                             s.years.first = kYears;
                             return s;
                           },
                           [&files](const std::string&) -> Files& { return files; },
                           {},
                           {}};
  args.insert(args.begin(), "drawbank");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return cli::runDrawbank(static_cast<int>(argv.size()), argv.data(), context);
}

// The whole import: the file read, its rows checked, merged, the newest 1000 written in place.
void Import(benchmark::State& st) {
  testing::MemoryFiles files;
  files.write(data().csvPath, data().csv);
  for (auto _ : st) {
    files.write("numbers2.dat", "");
    if (run(files, {"import", data().csvPath, "--keep-latest"}) != 0) st.SkipWithError("import failed");
  }
  st.SetItemsProcessed(st.iterations() * kRows);
}
BENCHMARK(Import)->Name("work/drawbank_import_5000_rows")->Unit(benchmark::kMicrosecond);

// The rows alone: the CSV split, each date and number checked.
void ResultRows(benchmark::State& st) {
  const std::string& text = data().csv;
  for (auto _ : st) {
    cli::ResultRead r = cli::readResultBytes(text, YearWindow{1926});
    benchmark::DoNotOptimize(r.rows.size());
  }
}
BENCHMARK(ResultRows)->Name("work/drawbank_result_rows_5000")->Unit(benchmark::kMicrosecond);

// The check of the 1000 draws that the import wrote.
void Check(benchmark::State& st) {
  testing::MemoryFiles files;
  files.write("numbers2.dat", "");
  files.write(data().csvPath, data().csv);
  run(files, {"import", data().csvPath, "--keep-latest"});
  for (auto _ : st)
    if (run(files, {"check"}) != 0) st.SkipWithError("check found problems");
}
BENCHMARK(Check)->Name("work/drawbank_check_1000_draws")->Unit(benchmark::kMicrosecond);

// Floor: the result file's bytes read into memory.
void ReadCsvFloor(benchmark::State& st) {
  for (auto _ : st) {
    std::ifstream in(data().csvPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    benchmark::DoNotOptimize(s.str().size());
  }
}
BENCHMARK(ReadCsvFloor)->Name("floor/read_csv_file")->Unit(benchmark::kMicrosecond);

DRAWBANK_FLOOR_PAIR("work/drawbank_import_5000_rows", "floor/read_csv_file", 0,
                    "the parse, the checks and the merge");
DRAWBANK_FLOOR_PAIR("work/drawbank_result_rows_5000", "floor/read_csv_file", 0, "the parse and the checks");
DRAWBANK_FLOOR_PAIR("work/drawbank_check_1000_draws", "floor/read_draw_file", 0, "the parse and the checks");

}  // namespace
}  // namespace drawbank::bench
