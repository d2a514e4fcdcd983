// One graphic bar chart of 1000 draws in VGA: drawn on the virtual canvas (the floor), and
// rendered in each of the terminal's forms.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench_data.h"
#include "charts/bar_chart.h"
#include "charts/chart_menu.h"
#include "charts/frequency.h"
#include "numpick/numpick_state.h"
#include "core/screen.h"
#include "terminal/graphics_render.h"

namespace drawbank::bench {
namespace {

const DataDir& vgaData() {
  static const DataDir data(1000, 1);
  return data;
}

// Keeps a copy of the graphics screen the chart waits on.
class CapturingDisplay : public Display {
 public:
  void update(const Screen& screen) override {
    if (screen.graphics()) shown = screen;
  }
  void beep() override {}
  std::optional<Screen> shown;
};

// All numbers, with the bonus numbers: chart menu answer D, then the chart and its space bar.
void drawChart(BenchMachine& b, Numpick& state) {
  b.keyboard.keys.clear();
  b.keyboard.type(" ");
  b.machine.screen.enterMode(state.chart.display.screenMode);
  barChart(b.machine, state.frequency, state.chart, state.carry);
}

std::unique_ptr<Numpick> chartState(BenchMachine& b) {
  auto state = std::make_unique<Numpick>();
  loadDrawTable(b.machine, state->draws);
  state->menu.displayMode = 1;
  state->frequency.chartFlag = ChartScope::AllDraws;
  frequencyCount(state->frequency, state->draws);
  state->chart.display = displaySettingsFor(1);
  applyChartAnswer("D", state->chart);
  prepareChart(state->frequency, state->chart);
  return state;
}

const Screen& chartScreen() {
  static const Screen screen = [] {
    CapturingDisplay capture;
    BenchMachine b(vgaData(), &capture);
    auto state = chartState(b);
    drawChart(b, *state);
    return *capture.shown;
  }();
  return screen;
}

void BarChartOnCanvas(benchmark::State& st) {
  BenchMachine b(vgaData());
  auto state = chartState(b);
  for (auto _ : st) drawChart(b, *state);
}
BENCHMARK(BarChartOnCanvas)->Name("floor/bar_chart_on_the_canvas")->Unit(benchmark::kMicrosecond);

void BarChartSymbols(benchmark::State& st) {
  const Screen& screen = chartScreen();
  std::size_t cells = 0;
  for (auto _ : st) {
    auto out = symbolCells(screen, SymbolSet::Blocks);
    cells = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BarChartSymbols)->Name("work/bar_chart_for_the_terminal_symbols")->Unit(benchmark::kMicrosecond);

void BarChartSixel(benchmark::State& st) {
  const Screen& screen = chartScreen();
  std::size_t bytes = 0;
  for (auto _ : st) {
    std::string out = sixelPicture(screen, 8, 16);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BarChartSixel)->Name("work/bar_chart_for_the_terminal_sixel")->Unit(benchmark::kMicrosecond);

void BarChartKitty(benchmark::State& st) {
  const Screen& screen = chartScreen();
  std::size_t bytes = 0;
  for (auto _ : st) {
    std::string out = kittyPicture(screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BarChartKitty)->Name("work/bar_chart_for_the_terminal_kitty")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace drawbank::bench
