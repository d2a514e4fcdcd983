// drawbank's import and check, in-process, each beside a floor that does the same job in the
// plainest correct code of its own (the files in memory for both, as the program's are here).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// ---- the floors: plain code, none of the program's own ----

struct PlainRow {
  std::int32_t day;
  std::uint8_t n[7];
};

std::int32_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

int monthDays(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 29 : days[m - 1];
}

// A number of one to `most` digits at p: its value, p past it; -1 when there is none.
int digitsAt(const char*& p, const char* end, int most) {
  int v = 0, n = 0;
  while (p < end && *p >= '0' && *p <= '9' && n < most) v = v * 10 + (*p++ - '0'), ++n;
  return n ? v : -1;
}

// Seven numbers 1 to 49, none twice (the bonus apart from the six).
bool soundNumbers(const int* v) {
  std::uint64_t seen = 0;
  for (int k = 0; k < 7; ++k) {
    if (v[k] < 1 || v[k] > 49 || (seen >> v[k] & 1)) return false;
    seen |= std::uint64_t{1} << v[k];
  }
  return true;
}

// One row "DD/MM/YYYY,n1,...,n6,bonus": false when it is no sound draw.
bool plainRow(const char* p, const char* end, PlainRow& r) {
  const int d = digitsAt(p, end, 2);
  if (p >= end || *p++ != '/') return false;
  const int m = digitsAt(p, end, 2);
  if (p >= end || *p++ != '/') return false;
  const int y = digitsAt(p, end, 4);
  if (m < 1 || m > 12 || d < 1 || y < 0 || d > monthDays(y, m)) return false;
  r.day = daysFromCivil(y, m, d);
  int v[7];
  for (int k = 0; k < 7; ++k) {
    if (p >= end || *p++ != ',') return false;
    if ((v[k] = digitsAt(p, end, 2)) < 0) return false;
    r.n[k] = static_cast<std::uint8_t>(v[k]);
  }
  return p == end && soundNumbers(v);
}

// Every row after the header, each checked; false when one is no sound draw.
bool plainRows(const std::string& text, std::vector<PlainRow>& rows) {
  rows.clear();
  rows.reserve(text.size() / 20);
  const char* p = text.data();
  const char* const end = p + text.size();
  bool header = true;
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = lf ? lf : end;
    const char* last = stop > p && stop[-1] == '\r' ? stop - 1 : stop;
    if (!header && last > p) {
      rows.emplace_back();
      if (!plainRow(p, last, rows.back())) return false;
    }
    header = false;
    p = lf ? lf + 1 : end;
  }
  return true;
}

// The draw file's draws (its draw lines, two-digit years from 1926) as rows; false on a line
// that is no sound draw.
bool plainDrawLines(const std::string& text, std::vector<PlainRow>& rows) {
  rows.clear();
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!lf || lf == p || lf[-1] != '\r') return false;  // CR LF ends every line
    int v[10];
    for (int k = 0; k < 10; ++k) {
      while (p < lf && *p == ' ') ++p;
      if ((v[k] = digitsAt(p, lf, 2)) < 0) return false;
    }
    while (p < lf && (*p == ' ' || *p == '\r')) ++p;
    if (p != lf) return false;
    const int y = v[2] < 26 ? 2000 + v[2] : 1900 + v[2];
    if (v[0] < 1 || v[0] > 12 || v[1] < 1 || v[1] > monthDays(y, v[0]) || !soundNumbers(v + 3)) return false;
    PlainRow r{daysFromCivil(y, v[0], v[1]), {}};
    for (int k = 0; k < 7; ++k) r.n[k] = static_cast<std::uint8_t>(v[3 + k]);
    rows.push_back(r);
    p = lf + 1;
  }
  return true;
}

// The draw line of a row, as the entry writes it.
void appendDrawLine(std::string& out, const PlainRow& r) {
  std::int32_t z = r.day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  const int y = yoe + era * 400 + (m <= 2);
  char line[48];
  const int n = std::snprintf(line, sizeof line, " %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d \r\n", m, d,
                              y % 100, r.n[0], r.n[1], r.n[2], r.n[3], r.n[4], r.n[5], r.n[6]);
  out.append(line, static_cast<size_t>(n));
}

// Floor of the import: the draw file read and parsed, the result file's rows parsed and checked,
// both merged by date (a date again with the same numbers passed over, with others refused),
// the newest 1000 written as draw lines in the draw file's place.
void ImportPlainFloor(benchmark::State& st) {
  std::vector<PlainRow> rows, held;
  std::string drawFile, written;
  for (auto _ : st) {
    drawFile.clear();  // the empty draw file of each round of the import
    if (!plainDrawLines(drawFile, held) || !plainRows(data().csv, rows)) st.SkipWithError("a row refused");
    rows.insert(rows.begin(), held.begin(), held.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PlainRow& a, const PlainRow& b) { return a.day < b.day; });
    size_t kept = 0;
    for (const PlainRow& r : rows) {
      if (kept && rows[kept - 1].day == r.day) {
        if (std::memcmp(rows[kept - 1].n, r.n, 7) != 0) st.SkipWithError("a date with other numbers");
        continue;
      }
      rows[kept++] = r;
    }
    written.clear();
    for (size_t i = kept > 1000 ? kept - 1000 : 0; i < kept; ++i) appendDrawLine(written, rows[i]);
    drawFile.swap(written);
    benchmark::DoNotOptimize(drawFile.data());
  }
  st.SetItemsProcessed(st.iterations() * kRows);
}
BENCHMARK(ImportPlainFloor)->Name("floor/import_5000_rows_plain")->Unit(benchmark::kMicrosecond);

// Floor of the rows alone: every row parsed and checked.
void ResultRowsPlainFloor(benchmark::State& st) {
  std::vector<PlainRow> rows;
  for (auto _ : st) {
    if (!plainRows(data().csv, rows)) st.SkipWithError("a row refused");
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(ResultRowsPlainFloor)->Name("floor/result_rows_5000_plain")->Unit(benchmark::kMicrosecond);

// The draw file that the import writes: the newest 1000 draws.
const std::string& importedDrawFile() {
  static const std::string text = [] {
    testing::MemoryFiles files;
    files.write("numbers2.dat", "");
    files.write(data().csvPath, data().csv);
    run(files, {"import", data().csvPath, "--keep-latest"});
    return files.read("numbers2.dat");
  }();
  return text;
}

// Floor of the check: every draw line parsed and checked (CR LF, a real date, seven numbers
// 1 to 49 none twice), the dates each once and in order.
void CheckPlainFloor(benchmark::State& st) {
  std::vector<PlainRow> rows;
  const std::string& text = importedDrawFile();
  for (auto _ : st) {
    bool clean = plainDrawLines(text, rows) && rows.size() <= 1000;
    for (size_t i = 1; clean && i < rows.size(); ++i) clean = rows[i - 1].day < rows[i].day;
    if (!clean) st.SkipWithError("the draw file has problems");
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(CheckPlainFloor)->Name("floor/check_1000_draws_plain")->Unit(benchmark::kMicrosecond);

// The result file's bytes read into memory, for scale.
void ReadCsvFloor(benchmark::State& st) {
  for (auto _ : st) {
    std::ifstream in(data().csvPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    benchmark::DoNotOptimize(s.str().size());
  }
}
BENCHMARK(ReadCsvFloor)->Name("floor/read_csv_file")->Unit(benchmark::kMicrosecond);

DRAWBANK_FLOOR_PAIR(
    "work/drawbank_import_5000_rows", "floor/import_5000_rows_plain", 0,
    "header names and the other date forms, quotes, the fault report and its words, the out-of-step "
    "and weekday checks, the years window, the draw file's lock and its backup");
DRAWBANK_FLOOR_PAIR(
    "work/drawbank_result_rows_5000", "floor/result_rows_5000_plain", 0,
    "header names and the other date forms, quotes, the fault report and its words, the out-of-step "
    "and weekday checks");
DRAWBANK_FLOOR_PAIR(
    "work/drawbank_check_1000_draws", "floor/check_1000_draws_plain", 0,
    "the words of each problem, the number forms that numpick's reading takes besides plain digits "
    "(signs, decimals), the years that wrap, the lock");

}  // namespace
}  // namespace drawbank::bench
