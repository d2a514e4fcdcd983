// The work behind the screens, in-process through the library, each beside a floor: the
// least the same result costs without the program's own machinery.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "bench_data.h"
#include "charts/frequency.h"
#include "core/print.h"
#include "draws/draw_table.h"
#include "figures.h"
#include "generator/generator.h"
#include "numpick/numpick_state.h"
#include "search/winning_list.h"
#include "terminal/file_printer_port.h"

namespace drawbank::bench {
namespace {

const DataDir& dataOf(int draws) {
  static std::map<int, std::unique_ptr<DataDir>> all;
  auto& d = all[draws];
  if (!d) d = std::make_unique<DataDir>(draws, 0);
  return *d;
}

std::unique_ptr<Numpick> loaded(int draws) {
  BenchMachine b(dataOf(draws));
  auto state = std::make_unique<Numpick>();
  loadDrawTable(b.machine, state->draws);
  return state;
}

void setDraws(benchmark::State& st) { st.SetComplexityN(st.range(0)); }

#define DRAW_COUNTS ->RangeMultiplier(10)->Range(10, 1000)->Unit(benchmark::kMicrosecond)

void LoadDraws(benchmark::State& st) {
  BenchMachine b(dataOf(static_cast<int>(st.range(0))));
  auto state = std::make_unique<Numpick>();
  for (auto _ : st) {
    loadDrawTable(b.machine, state->draws);
    benchmark::DoNotOptimize(state->draws.count);
  }
  setDraws(st);
}
BENCHMARK(LoadDraws)->Name("work/load_draws") DRAW_COUNTS;

// Floor: the file's bytes read into memory.
void LoadDrawsFloor(benchmark::State& st) {
  std::string path = dataOf(static_cast<int>(st.range(0))).str() + "/numbers2.dat";
  for (auto _ : st) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    benchmark::DoNotOptimize(s.str().size());
  }
  setDraws(st);
}
BENCHMARK(LoadDrawsFloor)->Name("floor/read_draw_file") DRAW_COUNTS;

// Floor: a plain C parse of the same file: read whole with one read(2), the digits of each
// number gathered by hand (blanks and line ends skipped), ten numbers a draw into a table of
// floats, the year made four-digit. It knows the file is well formed; the program may not.
void LoadDrawsPlainParse(benchmark::State& st) {
  std::string path = dataOf(static_cast<int>(st.range(0))).str() + "/numbers2.dat";
  static float table[DrawTable::kCapacity][10];
  static char bytes[1 << 16];
  for (auto _ : st) {
    int fd = ::open(path.c_str(), O_RDONLY);
    ssize_t got = fd >= 0 ? ::read(fd, bytes, sizeof bytes) : 0;
    if (fd >= 0) ::close(fd);
    const char* p = bytes;
    const char* end = bytes + (got > 0 ? got : 0);
    int count = 0, field = 0;
    while (p < end && count < DrawTable::kCapacity) {
      while (p < end && (*p < '0' || *p > '9')) ++p;
      if (p == end) break;
      int v = 0;
      while (p < end && *p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
      table[count][field] = static_cast<float>(v);
      if (++field == 10) {
        table[count++][2] += 1900.0f;
        field = 0;
      }
    }
    benchmark::DoNotOptimize(count);
    benchmark::DoNotOptimize(table);
  }
  setDraws(st);
}
BENCHMARK(LoadDrawsPlainParse)->Name("floor/plain_c_parse") DRAW_COUNTS;

void FrequencyCount(benchmark::State& st) {
  auto state = loaded(static_cast<int>(st.range(0)));
  state->frequency.chartFlag = ChartScope::AllDraws;
  for (auto _ : st) {
    frequencyCount(state->frequency, state->draws);
    benchmark::DoNotOptimize(state->frequency.mainCounts);
  }
  setDraws(st);
}
BENCHMARK(FrequencyCount)->Name("work/frequency_count") DRAW_COUNTS;

// Floor: the seven numbers of each draw counted in a plain loop.
void FrequencyCountFloor(benchmark::State& st) {
  auto state = loaded(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    std::array<int, 50> counts{};
    for (int i = 0; i < state->draws.count; ++i)
      for (int f = First; f <= Bonus; ++f)
        ++counts[static_cast<int>(state->draws.draw(i + 1)[fieldNumber(f)]) % 50];
    benchmark::DoNotOptimize(counts);
  }
  setDraws(st);
}
BENCHMARK(FrequencyCountFloor)->Name("floor/count_loop") DRAW_COUNTS;

// The entire list (every draw of the data lies in its span): printer question, print menu,
// the list, the space bar, back to the main menu.
void listOnce(BenchMachine& b, Numpick& state, std::string_view printer) {
  b.keyboard.keys.clear();
  b.keyboard.type(printer);
  b.keyboard.type("\nA\n C\n");
  winningNumbersList(b.machine, state.draws, state.frequency.range);
}

void ListToScreen(benchmark::State& st) {
  int draws = static_cast<int>(st.range(0));
  BenchMachine b(dataOf(draws));
  auto state = loaded(draws);
  for (auto _ : st) listOnce(b, *state, "N");
  setDraws(st);
}
BENCHMARK(ListToScreen)->Name("work/list_to_screen") DRAW_COUNTS;

void ListToScreenAndPrinterFile(benchmark::State& st) {
  int draws = static_cast<int>(st.range(0));
  const DataDir& data = dataOf(draws);
  std::string path = data.str() + "/numpick.prn";
  FilePrinterPort port(path);
  BenchMachine b(data, nullptr, &port);
  auto state = loaded(draws);
  for (auto _ : st) {
    listOnce(b, *state, "yes");
    st.PauseTiming();
    if (truncate(path.c_str(), 0) != 0) st.SkipWithError("the printer file cannot be emptied");
    st.ResumeTiming();
  }
  setDraws(st);
}
BENCHMARK(ListToScreenAndPrinterFile)->Name("work/list_to_screen_and_printer_file") DRAW_COUNTS;

// The draws as plain rows of ten whole numbers, read once: what the list floors start from.
std::vector<std::array<int, 10>> plainRows(int draws) {
  auto state = loaded(draws);
  std::vector<std::array<int, 10>> rows(static_cast<size_t>(state->draws.count));
  for (int i = 0; i < state->draws.count; ++i)
    for (int f = 0; f < 10; ++f)
      rows[static_cast<size_t>(i)][static_cast<size_t>(f)] =
          static_cast<int>(state->draws.draw(i + 1).data()[f]);
  return rows;
}

// One row of the list by snprintf, as the list lays it out.
int listRow(char* line, size_t size, const std::array<int, 10>& r) {
  return std::snprintf(line, size, "   %2d |  %2d | %4d |   %2d |  %2d |  %2d |  %2d |  %2d |  %2d |    %2d",
                       r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9]);
}

// Floor: the list's rows formatted by snprintf and added to a text in memory.
void ListFloor(benchmark::State& st) {
  const auto rows = plainRows(static_cast<int>(st.range(0)));
  std::string text;
  for (auto _ : st) {
    text.clear();
    for (const auto& r : rows) {
      char line[96];
      const int n = listRow(line, sizeof line, r);
      text.append(line, static_cast<size_t>(n));
      text += '\n';
    }
    benchmark::DoNotOptimize(text.data());
  }
  setDraws(st);
}
BENCHMARK(ListFloor)->Name("floor/list_rows_by_snprintf") DRAW_COUNTS;

// Floor: the same rows written to a file through the C library's buffer (CR LF).
void PrinterFileFloor(benchmark::State& st) {
  int draws = static_cast<int>(st.range(0));
  const auto rows = plainRows(draws);
  std::string path = dataOf(draws).str() + "/floor.prn";
  for (auto _ : st) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    for (const auto& r : rows) {
      char line[96];
      const int n = listRow(line, sizeof line, r);
      std::fwrite(line, 1, static_cast<size_t>(n), f);
      std::fwrite("\r\n", 1, 2, f);
    }
    std::fclose(f);
    // Emptied outside the timing, as the program's printer file is.
    st.PauseTiming();
    if (truncate(path.c_str(), 0) != 0) st.SkipWithError("cannot empty the file");
    st.ResumeTiming();
  }
  setDraws(st);
}
BENCHMARK(PrinterFileFloor)->Name("floor/list_rows_to_file_by_snprintf") DRAW_COUNTS;

#define SET_COUNTS ->RangeMultiplier(10)->Range(10000, 10000000)->Unit(benchmark::kMicrosecond)

// Random sets, one per unit of the budget, then the space bar; `printer` answers the printer
// question, and a printer file is emptied between the runs, outside the timing.
void randomSets(benchmark::State& st, BenchMachine& b, const char* printer,
                const std::string& printerFile = "") {
  auto state = std::make_unique<Numpick>();
  state->menu.generatorMode = GeneratorMode::RandomSets;
  std::string keys = std::string(printer) + "\n" + std::to_string(st.range(0)) + "\n ";
  for (auto _ : st) {
    b.keyboard.keys.clear();
    b.keyboard.type(keys);
    generatorRun(b.machine, state->menu.generatorMode, state->generator);
    if (printerFile.empty()) continue;
    st.PauseTiming();
    if (truncate(printerFile.c_str(), 0) != 0) st.SkipWithError("the printer file cannot be emptied");
    st.ResumeTiming();
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

// The sets on the screen.
void NumberSets(benchmark::State& st) {
  BenchMachine b(dataOf(10));
  randomSets(st, b, "N");
}
BENCHMARK(NumberSets)->Name("work/number_sets") SET_COUNTS;

// The same sets on the screen and on a printer file.
void NumberSetsToPrinterFile(benchmark::State& st) {
  std::string path = dataOf(10).str() + "/sets.prn";
  FilePrinterPort port(path);
  BenchMachine b(dataOf(10), nullptr, &port);
  randomSets(st, b, "y", path);
}
BENCHMARK(NumberSetsToPrinterFile)->Name("work/number_sets_to_printer_file") SET_COUNTS;

// The plainest correct making of one set's line: six different numbers from 1 to 49 by the
// 24-bit generator (state = 214013 state + 2531011 modulo 2^24, a number = 1 + the whole part
// of 49 state / 2^24, rounded as single precision), in order, as "## ## ## ## ## ##".
class PlainSets {
 public:
  explicit PlainSets(std::uint32_t seed) : state_(seed) {}
  void line(char* out) {
    std::uint64_t drawn = 0;
    for (int k = 0; k < 6;) {
      state_ = (214013u * state_ + 2531011u) & 0xFFFFFFu;
      const float r = static_cast<float>(state_) / 16777216.0f;
      const float v = 49.0f * r + 1.0f;
      const std::uint64_t bit = std::uint64_t{1} << static_cast<int>(v);
      if ((drawn & bit) == 0) drawn |= bit, ++k;
    }
    for (int k = 0; k < 6; ++k, drawn &= drawn - 1) {
      const int v = std::countr_zero(drawn);
      out[3 * k] = v >= 10 ? static_cast<char>('0' + v / 10) : ' ';
      out[3 * k + 1] = static_cast<char>('0' + v % 10);
      out[3 * k + 2] = ' ';
    }
  }

 private:
  std::uint32_t state_;
};

// Floor of the sets on the screen: each line made and added to a text in memory (a screen
// that keeps every line).
void NumberSetLinesFloor(benchmark::State& st) {
  std::string lines;
  lines.reserve(static_cast<size_t>(st.range(0)) * 18);
  PlainSets sets(12345);
  for (auto _ : st) {
    lines.clear();
    for (long i = 0; i < st.range(0); ++i) {
      char line[18];
      sets.line(line);
      line[17] = '\n';
      lines.append(line, 18);
    }
    benchmark::DoNotOptimize(lines.data());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(NumberSetLinesFloor)->Name("floor/number_set_lines") SET_COUNTS;

// Floor of the sets on the printer: each line made, then written to the file through the C
// library's buffer with CR LF, and also added to a text in memory as on the screen.
void NumberSetLinesToFileFloor(benchmark::State& st) {
  std::string path = dataOf(10).str() + "/floor-sets.prn";
  std::string lines;
  lines.reserve(static_cast<size_t>(st.range(0)) * 18);
  PlainSets sets(12345);
  for (auto _ : st) {
    lines.clear();
    std::FILE* f = std::fopen(path.c_str(), "a");
    for (long i = 0; i < st.range(0); ++i) {
      char line[19];
      sets.line(line);
      line[17] = '\r';
      line[18] = '\n';
      std::fwrite(line, 1, 19, f);
      line[17] = '\n';
      lines.append(line, 18);
    }
    std::fclose(f);
    benchmark::DoNotOptimize(lines.data());
    // Emptied outside the timing, as the program's printer file is.
    st.PauseTiming();
    if (truncate(path.c_str(), 0) != 0) st.SkipWithError("cannot empty the file");
    st.ResumeTiming();
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(NumberSetLinesToFileFloor)->Name("floor/number_set_lines_to_file") SET_COUNTS;

DRAWBANK_FLOOR_PAIR("work/load_draws", "floor/plain_c_parse", 0,
                    "the checks of every field and line (it knows the file is well formed)");
DRAWBANK_FLOOR_PAIR("work/frequency_count", "floor/count_loop", 0,
                    "the chart's scope (every draw counted, the bonus always)");
DRAWBANK_FLOOR_PAIR("work/list_to_screen", "floor/list_rows_by_snprintf", 0,
                    "the printer question, the headings, the screen's rows and the spacebar");
DRAWBANK_FLOOR_PAIR("work/list_to_screen_and_printer_file", "floor/list_rows_to_file_by_snprintf", 0,
                    "the screen, the headings, the page's form feed");
DRAWBANK_FLOOR_PAIR("work/number_sets", "floor/number_set_lines", 2.5,
                    "the heading, the screen's rows of 80 cells, the stop-key check, the spacebar");
DRAWBANK_FLOOR_PAIR("work/number_sets_to_printer_file", "floor/number_set_lines_to_file", 2.5,
                    "the headings, the screen's rows of 80 cells, the page's form feed, the spacebar");

}  // namespace
}  // namespace drawbank::bench
