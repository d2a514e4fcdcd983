// The work behind the screens, in-process through the library, each beside a floor: the
// least the same result costs without the program's own machinery.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>
#include <map>
#include <fstream>
#include <memory>
#include <sstream>

#include "bench_data.h"
#include "charts/frequency.h"
#include "draws/draw_table.h"
#include "generator/generator.h"
#include "search/winning_list.h"
#include "numpick/numpick_state.h"
#include "core/print.h"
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

#define DRAW_COUNTS ->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond)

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
      for (int f = First; f <= Bonus; ++f) ++counts[static_cast<int>(state->draws.draw(i + 1)[fieldNumber(f)]) % 50];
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

// Floor: the list's rows as plain lines on the screen, and the same bytes in one write.
void ListFloor(benchmark::State& st) {
  int draws = static_cast<int>(st.range(0));
  BenchMachine b(dataOf(draws));
  std::string row(64, '8');
  for (auto _ : st) {
    b.machine.screen.clear();
    for (int i = 0; i < draws; ++i) print(b.machine.screen, {row});
  }
  setDraws(st);
}
BENCHMARK(ListFloor)->Name("floor/plain_lines_to_screen") DRAW_COUNTS;

void PrinterFileFloor(benchmark::State& st) {
  int draws = static_cast<int>(st.range(0));
  std::string path = dataOf(draws).str() + "/floor.prn";
  std::string bytes(static_cast<std::size_t>(draws) * 66, '8');
  for (auto _ : st) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
    close(fd);
    // Emptied outside the timing, as the program's printer file is.
    st.PauseTiming();
    if (truncate(path.c_str(), 0) != 0) st.SkipWithError("cannot empty the file");
    st.ResumeTiming();
  }
  setDraws(st);
}
BENCHMARK(PrinterFileFloor)->Name("floor/one_write_to_file") DRAW_COUNTS;

#define SET_COUNTS ->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond)

// Random sets, one per unit of the budget, then the space bar; `printer` answers the printer
// question, and a printer file is emptied between the runs, outside the timing.
void randomSets(benchmark::State& st, BenchMachine& b, const char* printer, const std::string& printerFile = "") {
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
  st.SetComplexityN(st.range(0));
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

// Floor: the printer's lines of the sets, made beforehand, added to a file by a plain loop
// through the C library's buffer.
void PrinterLinesFloor(benchmark::State& st) {
  std::string path = dataOf(10).str() + "/floor-sets.prn";
  std::vector<std::string> lines;
  RandomGenerator random;
  for (long i = 0; i < st.range(0); ++i) {
    char line[32];
    int n[6];
    for (int& v : n) v = static_cast<int>(random.next() * 49) + 1;
    std::snprintf(line, sizeof line, "%2d %2d %2d %2d %2d %2d\r\n", n[0], n[1], n[2], n[3], n[4], n[5]);
    lines.emplace_back(line);
  }
  for (auto _ : st) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    for (const std::string& line : lines) std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
    // Emptied outside the timing, as the program's printer file is.
    st.PauseTiming();
    if (truncate(path.c_str(), 0) != 0) st.SkipWithError("cannot empty the file");
    st.ResumeTiming();
  }
  st.SetComplexityN(st.range(0));
}
BENCHMARK(PrinterLinesFloor)->Name("floor/plain_loop_writing_the_lines") SET_COUNTS;

// Floor: the six random numbers of each set, and nothing else.
void NumberSetsFloor(benchmark::State& st) {
  RandomGenerator random;
  for (auto _ : st) {
    float sum = 0;
    for (long i = 0; i < st.range(0) * 6; ++i) sum += random.next();
    benchmark::DoNotOptimize(sum);
  }
  st.SetComplexityN(st.range(0));
}
BENCHMARK(NumberSetsFloor)->Name("floor/random_numbers") SET_COUNTS;

// Floor: a plain loop writing the same lines into memory: six different random numbers from
// 1 to 49, in order, as "## ## ## ## ## ##" and a line end.
void NumberSetLinesFloor(benchmark::State& st) {
  RandomGenerator random;
  std::string lines;
  for (auto _ : st) {
    lines.clear();
    for (long i = 0; i < st.range(0); ++i) {
      std::uint64_t drawn = 0;
      for (int k = 0; k < 6;) {
        const std::uint64_t bit = std::uint64_t{1} << (static_cast<int>(49.0f * random.next()) + 1);
        if ((drawn & bit) == 0) drawn |= bit, ++k;
      }
      char line[19];
      for (int k = 0; k < 6; ++k, drawn &= drawn - 1) {
        const int v = std::countr_zero(drawn);
        line[3 * k] = v >= 10 ? static_cast<char>('0' + v / 10) : ' ';
        line[3 * k + 1] = static_cast<char>('0' + v % 10);
        line[3 * k + 2] = ' ';
      }
      line[17] = '\n';
      lines.append(line, 18);
    }
    benchmark::DoNotOptimize(lines.data());
  }
  st.SetComplexityN(st.range(0));
}
BENCHMARK(NumberSetLinesFloor)->Name("floor/number_set_lines") SET_COUNTS;

}  // namespace
}  // namespace drawbank::bench
