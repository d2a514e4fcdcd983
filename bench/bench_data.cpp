/*
 * Builds the input and state that the benchmarks measure. DataDir writes a generated draw file and
 * a display mode into its folder, BenchMachine opens that folder through its files, and chartState
 * loads the draws from there and leaves a chart ready for drawing. The generator starts from a
 * fixed seed, so runs can be compared.
 */
#include "bench_data.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>

#include "charts/chart_menu.h"
#include "charts/frequency.h"
#include "core/display_adapter.h"
#include "draws/draw_table.h"
#include "numpick/numpick_state.h"

namespace drawbank::bench {

std::string drawFile(int count) {
  std::string out;
  // Ten fields of a blank and two digits, then a blank, CR and LF: 33 bytes a line.
  out.reserve(static_cast<std::size_t>(count) * 33);
  std::uint32_t state = 12345;
  auto next = [&state](int range) {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat quickly, so the upper half is used.
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(range));
  };
  for (int i = 0; i < count; ++i) {
    // Evenly through 1990 to 1992, oldest first.
    int step = count > 1 ? i * 36 / count : 35;
    // With 1000 draws, draw 500 has step 18, which gives month 7 of year 91.
    int month = step % 12 + 1, year = 90 + step / 12;
    int day = i == count - 1 ? 30 : next(28) + 1;
    // Needed for short files: with two draws the last would otherwise fall in July 1991.
    if (i == count - 1) month = 12, year = 92;
    std::array<int, 7> numbers{};
    for (int k = 0; k < 7; ++k) {
      // Draws again until the number differs from the ones before it, the seventh included.
      for (;;) {
        int n = next(49) + 1;
        bool again = false;
        for (int j = 0; j < k; ++j) again = again || numbers[j] == n;
        if (!again) {
          numbers[k] = n;
          break;
        }
      }
    }
    char line[112];  // room for any int, though every field has two digits
    std::snprintf(line, sizeof line, " %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d \r\n", month, day, year,
                  numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], numbers[6]);
    out += line;
  }
  return out;
}

DataDir::DataDir(int draws, int displayMode) {
  dir_.write("numbers2.dat", drawFile(draws));
  dir_.write("vidsel.dat", " " + std::to_string(displayMode) + " \r\n");
}

BenchMachine::BenchMachine(const DataDir& data, Display* display, PrinterPort* printer)
    : files(data.str()),
      machine(keyboard, display ? *display : recording, printer ? *printer : memoryPrinter, clock, launcher,
              files) {}

int visibleCharacters(const Screen& screen) {
  int count = 0;
  for (int r = 1; r <= screen.rows(); ++r) {
    std::string text = screen.rowText(r);
    std::size_t end = text.find_last_not_of(' ');
    // Leading and inner blanks count, an empty row adds nothing: "  AB " gives 4.
    if (end != std::string::npos) count += static_cast<int>(end + 1);
  }
  return count;
}

std::string programPath(const std::string& name) {
  std::error_code ec;
  // If the link cannot be read, the path is empty and the bare name is returned.
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / name).string();
}

std::unique_ptr<Numpick> chartState(BenchMachine& b) {
  auto state = std::make_unique<Numpick>();
  loadDrawTable(b.machine, state->draws);
  state->menu.display = displayModeOf(1);
  state->frequency.chartFlag = ChartScope::AllDraws;
  // Needs the draws and the scope set above; prepareChart then works from these counts.
  frequencyCount(state->frequency, state->draws);
  state->chart.adapter = DisplayAdapter::Vga;
  applyChartAnswer("D", state->chart);
  prepareChart(state->frequency, state->chart);
  return state;
}

}  // namespace drawbank::bench
