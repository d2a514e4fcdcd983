// One graphic bar chart of 1000 draws in VGA: drawn on the virtual canvas (the floor), and
// rendered in each of the terminal's forms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_data.h"
#include "charts/bar_chart.h"
#include "charts/chart_menu.h"
#include "charts/frequency.h"
#include "core/font.h"
#include "core/screen.h"
#include "figures.h"
#include "numpick/numpick_state.h"
#include "terminal/graphics_render.h"
#include "terminal/png_snapshot.h"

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
  b.machine.screen.enterMode(static_cast<float>(adapterValues(state.chart.adapter).screenMode));
  barChart(b.machine, state.frequency, state.chart, state.carry);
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

// Floor of the symbols: each cell of 8 x 8 pixels (every other pixel row of the VGA cell) given
// the block symbol and the two colours that show it with the fewest wrong pixels, found
// directly over the cell's bits.
struct DirectCell {
  int symbol, fg, bg;
};

const std::vector<std::uint64_t>& blockShapes() {
  static const std::vector<std::uint64_t> shapes = [] {
    std::vector<std::uint64_t> v;
    auto shape = [](auto covers) {
      std::uint64_t bits = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          if (covers(x, y)) bits |= std::uint64_t{1} << (y * 8 + x);
      return bits;
    };
    for (int n = 0; n <= 8; ++n) v.push_back(shape([n](int, int y) { return y >= 8 - n; }));  // lower eighths
    for (int n = 1; n <= 7; ++n) v.push_back(shape([n](int x, int) { return x < n; }));       // left eighths
    v.push_back(shape([](int, int y) { return y < 4; }));
    v.push_back(shape([](int, int y) { return y < 1; }));
    v.push_back(shape([](int x, int) { return x >= 4; }));
    v.push_back(shape([](int x, int) { return x >= 7; }));
    for (int q = 1; q < 15; ++q)
      v.push_back(shape([q](int x, int y) { return (q >> ((y >= 4 ? 2 : 0) + (x >= 4 ? 1 : 0))) & 1; }));
    return v;
  }();
  return shapes;
}

std::vector<DirectCell> directBlockCells(const Screen& screen) {
  const ModeInfo& mode = screen.mode();
  const std::vector<std::uint8_t>& pixels = screen.pixels();
  std::vector<DirectCell> cells;
  cells.reserve(static_cast<size_t>(Screen::kColumns * mode.rows));
  for (int r = 0; r < mode.rows; ++r)
    for (int c = 0; c < Screen::kColumns; ++c) {
      std::uint8_t dots[64];
      int counts[16] = {};
      for (int y = 0; y < 8; ++y) {
        const std::uint8_t* row = &pixels[static_cast<size_t>(
            (r * mode.cellHeight + y * mode.cellHeight / 8) * mode.width + c * 8)];
        for (int x = 0; x < 8; ++x) ++counts[dots[y * 8 + x] = row[x] & 15];
      }
      int first = 0, second = 0;
      for (int a = 1; a < 16; ++a) {
        if (counts[a] > counts[first])
          second = first, first = a;
        else if (a != first && counts[a] > counts[second])
          second = a;
      }
      std::uint64_t mask = 0;
      for (int i = 0; i < 64; ++i) mask |= std::uint64_t{dots[i] == first} << i;
      int best = 0, wrong = 65;
      bool swapped = false;
      const auto& shapes = blockShapes();
      for (size_t k = 0; k < shapes.size(); ++k) {
        const int w = std::popcount(mask ^ shapes[k]), inverse = 64 - w;
        if (w < wrong) wrong = w, best = static_cast<int>(k), swapped = false;
        if (inverse < wrong) wrong = inverse, best = static_cast<int>(k), swapped = true;
      }
      cells.push_back({best, swapped ? second : first, swapped ? first : second});
    }
  return cells;
}

void BarChartDirectMatch(benchmark::State& st) {
  const Screen& screen = chartScreen();
  for (auto _ : st) {
    auto out = directBlockCells(screen);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BarChartDirectMatch)->Name("floor/bar_chart_direct_block_match")->Unit(benchmark::kMicrosecond);

// The whole chart on the canvas: bars, texts, the prompt and its spacebar.
void BarChartOnCanvas(benchmark::State& st) {
  BenchMachine b(vgaData());
  auto state = chartState(b);
  for (auto _ : st) drawChart(b, *state);
}
BENCHMARK(BarChartOnCanvas)->Name("work/bar_chart_on_the_canvas")->Unit(benchmark::kMicrosecond);

// Floor of the canvas: the same picture drawn by a plain loop into a buffer of its own: cleared,
// each bar as a vertical run of one colour, each character as its glyph's bits. The runs and
// characters are read off the chart's picture beforehand (pixels outside the characters' cells).
struct PlainChart {
  struct Run {
    int x, from, to;  // rows from..to included
    std::uint8_t colour;
  };
  struct Glyph {
    int row, column;
    unsigned char c;
  };
  int width = 0, height = 0, cellHeight = 0;
  std::uint8_t ink = 0;
  std::vector<Run> runs;
  std::vector<Glyph> glyphs;

  explicit PlainChart(const Screen& screen) {
    const ModeInfo& mode = screen.mode();
    width = mode.width, height = mode.height, cellHeight = mode.cellHeight;
    ink = static_cast<std::uint8_t>(mode.topAttribute);
    auto character = [&](int x, int y) { return screen.cell(y / cellHeight + 1, x / 8 + 1) != ' '; };
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height;) {
        const std::uint8_t c = screen.pixel(x, y);
        if (c == 0 || character(x, y)) {
          ++y;
          continue;
        }
        int end = y;
        while (end + 1 < height && screen.pixel(x, end + 1) == c && !character(x, end + 1)) ++end;
        runs.push_back({x, y, end, c});
        y = end + 1;
      }
    for (int r = 1; r <= mode.rows; ++r)
      for (int c = 1; c <= Screen::kColumns; ++c)
        if (const char ch = screen.cell(r, c); ch != ' ')
          glyphs.push_back({r - 1, c - 1, static_cast<unsigned char>(ch)});
  }

  void draw(std::vector<std::uint8_t>& pixels, const std::uint8_t* const* font) const {
    std::fill(pixels.begin(), pixels.end(), 0);
    const auto w = static_cast<size_t>(width);
    for (const Run& run : runs) {
      std::uint8_t* p = &pixels[static_cast<size_t>(run.from) * w + static_cast<size_t>(run.x)];
      for (int y = run.from; y <= run.to; ++y, p += w) *p = run.colour;
    }
    for (const Glyph& g : glyphs) {
      const std::uint8_t* bits = font[g.c];
      std::uint8_t* p =
          &pixels[static_cast<size_t>(g.row * cellHeight) * w + static_cast<size_t>(g.column * 8)];
      for (int y = 0; y < cellHeight; ++y, p += w)
        for (int x = 0; x < 8; ++x) p[x] = (bits[y] & (0x80 >> x)) ? ink : 0;
    }
  }
};

void BarChartPlainLoop(benchmark::State& st) {
  const Screen& screen = chartScreen();
  const PlainChart chart(screen);
  // The font's bits, one table per character, looked up once.
  static const std::uint8_t kBlank[32] = {};
  const std::uint8_t* font[256];
  for (int c = 0; c < 256; ++c) {
    const std::uint8_t* rows = glyphRows(chart.cellHeight, static_cast<unsigned char>(c));
    font[c] = rows != nullptr ? rows : kBlank;
  }
  std::vector<std::uint8_t> pixels(static_cast<size_t>(chart.width) * static_cast<size_t>(chart.height));
  chart.draw(pixels, font);
  if (pixels != screen.pixels()) {
    st.SkipWithError("the plain loop draws another picture than the chart");
    return;
  }
  for (auto _ : st) {
    chart.draw(pixels, font);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BarChartPlainLoop)->Name("floor/bar_chart_plain_loop")->Unit(benchmark::kMicrosecond);

DRAWBANK_FLOOR_PAIR("work/bar_chart_on_the_canvas", "floor/bar_chart_plain_loop", 2,
                    "the bar heights, the texts' places and the prompt (read off the chart beforehand)");
DRAWBANK_FLOOR_PAIR("work/bar_chart_for_the_terminal_symbols", "floor/bar_chart_direct_block_match", 0,
                    "the text cells, the reduction to fewer rows, the colours' choice for the terminal");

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

// As numpick sends them on the chart benchmark's 80 x 30 pseudo-terminal of 8 x 16 cells, its
// screen cleared before.
constexpr int kPtyRows = 30;

// The sixel picture on cells of the given size: 8 x 16, the screen's own, and 6 x 13, a common
// terminal font, on which the picture is reduced across and down.
void BarChartSixel(benchmark::State& st, int cellWidth, int cellHeight) {
  const Screen& screen = chartScreen();
  std::size_t bytes = 0;
  for (auto _ : st) {
    std::string out = sixelPicture(screen, cellWidth, cellHeight, kPtyRows, true);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BarChartSixel, own, 8, 16)
    ->Name("work/bar_chart_for_the_terminal_sixel")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarChartSixel, small, 6, 13)
    ->Name("work/bar_chart_for_the_terminal_sixel_6x13")
    ->Unit(benchmark::kMicrosecond);

void BarChartKitty(benchmark::State& st) {
  const Screen& screen = chartScreen();
  std::size_t bytes = 0;
  for (auto _ : st) {
    std::string out = kittyPicture(screen, kPtyRows);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BarChartKitty)->Name("work/bar_chart_for_the_terminal_kitty")->Unit(benchmark::kMicrosecond);

}  // namespace

double minimalSymbolBytes() {
  static constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  const Screen& screen = chartScreen();
  const std::vector<SymbolCell> cells = symbolCells(screen, SymbolSet::Blocks);
  std::string out = "\033[40m\033[H\033[2J";
  int fg = -1, bg = 0;
  auto colour = [&](int base, int a) {
    const int n = kAnsi[a & 15];
    out += "\033[" + std::to_string(n < 8 ? base + n : base + 60 + n - 8) + "m";
  };
  for (int r = 0; r < screen.rows(); ++r) {
    int at = -1;
    for (int c = 0; c < Screen::kColumns; ++c) {
      const SymbolCell& cell = cells[static_cast<size_t>(r * Screen::kColumns + c)];
      if (cell.glyph == " " && cell.bg == 0) continue;
      if (at != c) out += "\033[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
      if (cell.glyph != " " && cell.fg != fg) colour(30, fg = cell.fg);
      if (cell.bg != bg) colour(40, bg = cell.bg);
      out += cell.glyph;
      at = c + 1;
    }
  }
  out += "\033[m\033[H";
  return static_cast<double>(out.size());
}

double kittyPngBytes() { return static_cast<double>(screenPng(chartScreen()).size()); }

}  // namespace drawbank::bench
