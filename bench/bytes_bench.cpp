// The bytes of one VGA bar chart of 1000 draws in each of the terminal's forms, beside floors
// written here on their own: the smallest encoding of the same symbol cells that a plain
// encoder finds, a sixel encoding that leaves the cleared black alone, and the PNG that an
// optimiser (optipng) makes of the same picture.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_data.h"
#include "charts/bar_chart.h"
#include "charts/chart_menu.h"
#include "charts/frequency.h"
#include "core/screen.h"
#include "figures.h"
#include "numpick/numpick_state.h"
#include "terminal/graphics_render.h"
#include "terminal/png_snapshot.h"
#include "terminal/screen_palette.h"
#include "terminal/terminal_picture.h"

namespace drawbank::bench {
namespace {

class ChartCapture : public Display {
 public:
  void update(const Screen& screen) override {
    if (screen.graphics()) shown = screen;
  }
  void beep() override {}
  std::optional<Screen> shown;
};

// Chart menu answer D over all 1000 draws in VGA, as it waits for the space bar.
const Screen& vgaChart() {
  static const Screen screen = [] {
    static const DataDir data(1000, 1);
    ChartCapture capture;
    BenchMachine b(data, &capture);
    auto state = chartState(b);
    b.keyboard.type(" ");
    b.machine.screen.enterMode(static_cast<float>(adapterValues(state->chart.adapter).screenMode));
    barChart(b.machine, state->frequency, state->chart, state->carry);
    return *capture.shown;
  }();
  return screen;
}

// ---- floor of the symbols ----------------------------------------------------------------
// xterm-256color's codes: ESC [ 3x / 9x m and 4x / 10x m, ESC [ r ; c H, ESC [ n C, ESC [ B.

constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

std::string sgr(bool back, int entry) {
  const int n = kAnsi[entry & 15];
  return "\033[" + std::to_string((back ? 40 : 30) + (n < 8 ? n : 60 + n - 8)) + "m";
}

// A cell as the eye sees it: a blank or a full block is one colour (either can show it).
struct Look {
  std::string glyph;  // empty: one colour all over
  int fg = 0, bg = 0;
};

Look lookOf(const SymbolCell& c) {
  if (c.glyph == " ") return {"", c.bg, c.bg};
  if (c.glyph == "█") return {"", c.fg, c.fg};
  return {c.glyph, c.fg, c.bg};
}

// The cells in the order given (rows or columns), each sent where it is not black, the cursor
// moved the shortest way, a colour only when it changes, a one-colour cell as a blank or a
// block, whichever needs no new colour.
std::string plainSymbols(const std::vector<SymbolCell>& cells, int rows, bool downColumns) {
  std::string out = "\033[40m\033[H\033[2J";
  int fg = -1, bg = 0, atRow = 0, atColumn = 0;
  const int outer = downColumns ? Screen::kColumns : rows, inner = downColumns ? rows : Screen::kColumns;
  for (int o = 0; o < outer; ++o)
    for (int i = 0; i < inner; ++i) {
      const int r = downColumns ? i : o, c = downColumns ? o : i;
      const Look look = lookOf(cells[static_cast<size_t>(r * Screen::kColumns + c)]);
      if (look.glyph.empty() && look.bg == 0) continue;
      if (r != atRow || c != atColumn) {
        std::string move = "\033[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
        if (r == atRow && c > atColumn) {
          const std::string right =
              c - atColumn == 1 ? "\033[C" : "\033[" + std::to_string(c - atColumn) + "C";
          bool black = bg == 0;
          for (int k = atColumn; k < c && black; ++k) {
            const Look l = lookOf(cells[static_cast<size_t>(r * Screen::kColumns + k)]);
            black = l.glyph.empty() && l.bg == 0;
          }
          if (black && c - atColumn < static_cast<int>(right.size()))
            move = std::string(static_cast<size_t>(c - atColumn), ' ');
          else if (right.size() < move.size())
            move = right;
        } else if (r == atRow + 1 && c + 1 == atColumn) {
          move = "\b\033[B";
        }
        out += move;
      }
      if (look.glyph.empty()) {
        if (look.bg == bg)
          out += " ";
        else if (look.fg == fg)
          out += "█";
        else
          out += sgr(true, bg = look.bg) + " ";
      } else {
        if (look.fg != fg) out += sgr(false, fg = look.fg);
        if (look.bg != bg) out += sgr(true, bg = look.bg);
        out += look.glyph;
      }
      atRow = r;
      atColumn = c + 1;
    }
  return out + "\033[m\033[H";
}

// ---- floor of sixel ----------------------------------------------------------------------
// Every colour but black, one band of six rows at a time, each colour's sixels over the band's
// width with runs counted; nothing after a colour's last dot, no empty bands at the foot.
std::string plainSixel(const Screen& screen) {
  const ModeInfo& mode = screen.mode();
  std::string out = "\033P0;1;0q\"1;1;" + std::to_string(mode.width) + ";" + std::to_string(mode.height);
  std::vector<bool> used(16, false);
  for (int y = 0; y < mode.height; ++y)
    for (int x = 0; x < mode.width; ++x) used[static_cast<size_t>(screen.pixel(x, y) & 15)] = true;
  for (int a = 1; a < paletteSize(mode); ++a) {
    if (!used[static_cast<size_t>(a)]) continue;
    const Rgb c = paletteColour(mode, a);
    out += "#" + std::to_string(a) + ";2;" + std::to_string((c.r * 100 + 127) / 255) + ";" +
           std::to_string((c.g * 100 + 127) / 255) + ";" + std::to_string((c.b * 100 + 127) / 255);
  }
  std::string bands;
  for (int top = 0; top < mode.height; top += 6) {
    std::string band;
    for (int a = 1; a < 16; ++a) {
      std::string layer;
      char last = 0;
      int count = 0, kept = 0;
      auto flush = [&] {
        if (count == 0) return;
        layer +=
            count > 3 ? "!" + std::to_string(count) + last : std::string(static_cast<size_t>(count), last);
        if (last != '?') kept = static_cast<int>(layer.size());
      };
      for (int x = 0; x < mode.width; ++x) {
        int bits = 0;
        for (int k = 0; k < 6 && top + k < mode.height; ++k)
          if ((screen.pixel(x, top + k) & 15) == a) bits |= 1 << k;
        const char ch = static_cast<char>('?' + bits);
        if (ch != last) flush(), last = ch, count = 0;
        ++count;
      }
      flush();
      if (kept == 0) continue;
      band += (band.empty() ? "#" : "$#") + std::to_string(a) + layer.substr(0, static_cast<size_t>(kept));
    }
    bands += band + "-";
  }
  while (!bands.empty() && bands.back() == '-') bands.pop_back();
  return out + bands + "\033\\";
}

// ---- floor of the PNG ----------------------------------------------------------------------
// What optipng -o7 makes of the picture's PNG; 0 where optipng is not installed.
double optimisedPngBytes(const std::string& png) {
  testing::TempDir dir;
  dir.write("in.png", png);
  const std::string in = (dir.path() / "in.png").string(), out = (dir.path() / "out.png").string();
  const pid_t pid = fork();
  if (pid == 0) {
    execlp("optipng", "optipng", "-quiet", "-o7", "-out", out.c_str(), in.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  std::error_code ec;
  const auto size = std::filesystem::file_size(out, ec);
  return ec ? 0 : static_cast<double>(size);
}

void BarChartPictureBytes(benchmark::State& st) {
  const Screen& screen = vgaChart();
  double symbols = 0, symbolFloor = 0, sixel = 0, sixelFloor = 0, kitty = 0, png = 0;
  for (auto _ : st) {
    const std::vector<SymbolCell> cells = symbolCells(screen, SymbolSet::Blocks);
    const SymbolCodes codes = SymbolCodes::named("xterm-256color");
    if (!codes.usable) {
      st.SkipWithError("no terminfo entry for xterm-256color");
      return;
    }
    symbols = static_cast<double>(encodeSymbols(codes, cells, {}, screen.rows()).size());
    symbolFloor = static_cast<double>(std::min(plainSymbols(cells, screen.rows(), false).size(),
                                               plainSymbols(cells, screen.rows(), true).size()));
    sixel = static_cast<double>(sixelPicture(screen, 8, screen.mode().cellHeight, 0, true).size());
    sixelFloor = static_cast<double>(plainSixel(screen).size());
    kitty = static_cast<double>(kittyPicture(screen).size());
    png = static_cast<double>(screenPng(screen).size());
  }
  addFigure(
      {"VGA bar chart as symbols: bytes", symbols, symbolFloor, "a plain encoder, rows or columns", 1.05});
  addFigure({"VGA bar chart as sixel: bytes", sixel, sixelFloor, "a plain encoder leaving the black", 1.1});
  const double optimised = optimisedPngBytes(screenPng(screen));
  if (optimised > 0) {
    addFigure({"VGA bar chart as kitty: its PNG's bytes", png, optimised, "optipng -o7", 1.05});
    addFigure({"VGA bar chart as kitty: bytes", kitty, optimised, "optipng -o7", 1.4});
  } else {
    addFigure({"VGA bar chart as kitty: bytes", kitty, 0, "optipng not installed"});
  }
  st.counters["symbols"] = symbols;
  st.counters["sixel"] = sixel;
  st.counters["kitty"] = kitty;
}
BENCHMARK(BarChartPictureBytes)
    ->Name("bytes/bar_chart_symbols_sixel_kitty")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drawbank::bench
