#include "terminal/graphics_render.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sixel.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cli/stats_chart.h"
#include "core/failure.h"
#include "core/print.h"
#include "core/screen.h"
#include "numpick/numpick.h"
#include "numpick/numpick_test_support.h"
#include "terminal/graphics_choice.h"
#include "terminal/png_snapshot.h"
#include "terminal/screen_palette.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

// Which of a cell's 8 x 8 dots a block symbol covers with its foreground.
bool covers(const std::string& glyph, int x, int y) {
  static const std::map<std::string, std::string> kEighths = {
      // lower n eighths: "L" + n, left n eighths: "W" + n
      {"▁", "L1"}, {"▂", "L2"}, {"▃", "L3"}, {"▄", "L4"}, {"▅", "L5"}, {"▆", "L6"}, {"▇", "L7"},
      {"█", "L8"}, {"▉", "W7"}, {"▊", "W6"}, {"▋", "W5"}, {"▌", "W4"}, {"▍", "W3"}, {"▎", "W2"},
      {"▏", "W1"}, {" ", "L0"}, {"▀", "U4"}, {"▔", "U1"}, {"▐", "R4"}, {"▕", "R1"},
  };
  static const std::map<std::string, int> kQuadrants = {
      // bits: upper left 1, upper right 2, lower left 4, lower right 8
      {"▖", 4}, {"▗", 8}, {"▘", 1}, {"▙", 13}, {"▚", 9}, {"▛", 7}, {"▜", 11}, {"▝", 2}, {"▞", 6}, {"▟", 14},
  };
  if (auto q = kQuadrants.find(glyph); q != kQuadrants.end())
    return q->second & (1 << ((y >= 4 ? 2 : 0) + (x >= 4 ? 1 : 0)));
  auto e = kEighths.find(glyph);
  if (e == kEighths.end()) {
    ADD_FAILURE() << "no coverage known for symbol [" << glyph << "]";
    return false;
  }
  const int n = e->second[1] - '0';
  switch (e->second[0]) {
    case 'L':
      return y >= 8 - n;
    case 'U':
      return y < n;
    case 'W':
      return x < n;
    default:
      return x >= 8 - n;
  }
}

// The colour a symbol cell shows at dot (x, y).
int shown(const SymbolCell& cell, int x, int y) { return covers(cell.glyph, x, y) ? cell.fg : cell.bg; }

const SymbolCell& at(const std::vector<SymbolCell>& cells, int row, int column) {
  return cells[static_cast<size_t>((row - 1) * Screen::kColumns + (column - 1))];
}

void fill(Screen& s, int x1, int x2, int y1, int y2, int colour) {
  for (int x = x1; x <= x2; ++x)
    s.plotLine(static_cast<float>(x), static_cast<float>(y1), static_cast<float>(x), static_cast<float>(y2),
               static_cast<float>(colour));
}

TEST(SymbolCells, EachTextCellBecomesOneTerminalCell) {
  Screen s;
  s.enterMode(12);                  // cells of 8 x 16 pixels; row 22 is pixel rows 336 to 351
  fill(s, 96, 103, 336, 351, 9);    // column 13: the whole cell
  fill(s, 104, 110, 336, 351, 10);  // column 14: a bar of seven columns
  fill(s, 112, 119, 344, 351, 12);  // column 15: the lower half
  fill(s, 120, 127, 350, 350, 1);   // column 16: one pixel row, still shown
  fill(s, 128, 135, 320, 351, 11);  // column 17, rows 21 and 22
  s.moveCursor(3, 4);
  print(s, {"Ab 9"});
  const std::vector<SymbolCell> cells = symbolCells(s, SymbolSet::Blocks);
  ASSERT_EQ(cells.size(), 30u * 80u);

  struct Case {
    int row, column, colour, leftDots, lowerDots;  // `colour` fills that corner, black elsewhere
  } cases[] = {
      {22, 13, 9, 8, 8},  {22, 14, 10, 7, 8}, {22, 15, 12, 8, 4}, {22, 16, 1, 8, 1},
      {21, 17, 11, 8, 8}, {22, 17, 11, 8, 8}, {20, 17, 0, 8, 8},  {22, 12, 0, 8, 8},
  };
  for (const Case& c : cases) {
    const SymbolCell& cell = at(cells, c.row, c.column);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        int want = x < c.leftDots && y >= 8 - c.lowerDots ? c.colour : 0;
        ASSERT_EQ(shown(cell, x, y), want) << "row " << c.row << " column " << c.column << " [" << cell.glyph
                                           << "] " << cell.fg << "/" << cell.bg << " at " << x << "," << y;
      }
  }
  // Colour stands in front of black where a symbol allows it.
  EXPECT_EQ(at(cells, 22, 13).glyph, "█");
  EXPECT_EQ(at(cells, 22, 14).glyph, "▉");
  EXPECT_EQ(at(cells, 22, 14).bg, 0);
  EXPECT_EQ(at(cells, 22, 15).glyph, "▄");
  EXPECT_EQ(at(cells, 22, 12).glyph, " ");
  struct Text {
    int column;
    const char* glyph;
  } texts[] = {{4, "A"}, {5, "b"}, {7, "9"}};
  for (const Text& t : texts) {
    const SymbolCell& cell = at(cells, 3, t.column);
    EXPECT_EQ(cell.glyph, t.glyph) << "column " << t.column;
    EXPECT_EQ(cell.fg, 15);
    EXPECT_EQ(cell.bg, 0);
  }
  EXPECT_EQ(at(cells, 3, 6).glyph, " ");  // a printed blank is no character
}

TEST(SymbolCells, TwoColourModeShowsWhiteOnBlack) {
  Screen s;
  s.enterMode(2);  // cells of 8 x 8 pixels; row 19 is pixel rows 144 to 151
  fill(s, 96, 103, 148, 151, 9);
  s.moveCursor(20, 13);
  print(s, {"0"});
  const std::vector<SymbolCell> cells = symbolCells(s, SymbolSet::Blocks);
  ASSERT_EQ(cells.size(), 25u * 80u);
  const SymbolCell& bar = at(cells, 19, 13);
  for (int y = 0; y < 8; ++y)
    EXPECT_EQ(shown(bar, 3, y), y >= 4 ? 15 : 0) << "[" << bar.glyph << "] dot row " << y;
  EXPECT_EQ(at(cells, 20, 13).glyph, "0");
  for (const SymbolCell& c : cells) {
    EXPECT_TRUE(c.fg == 0 || c.fg == 15) << c.fg;
    EXPECT_TRUE(c.bg == 0 || c.bg == 15) << c.bg;
  }
}

TEST(SymbolCells, AsciiSymbolsAreSingleBytes) {
  Screen s;
  s.enterMode(9);
  fill(s, 0, 639, 100, 349, 10);
  const std::vector<SymbolCell> cells = symbolCells(s, SymbolSet::Ascii);
  ASSERT_EQ(cells.size(), 25u * 80u);
  for (const SymbolCell& c : cells) {
    ASSERT_EQ(c.glyph.size(), 1u);
    EXPECT_GE(c.glyph[0], ' ');
    EXPECT_LT(c.glyph[0], 127);
  }
  const SymbolCell& full = at(cells, 20, 40);
  EXPECT_TRUE((full.glyph == " " && full.bg == 10) || (full.fg == 10 && full.bg == 10))
      << "[" << full.glyph << "]";
}

// The characters of terminal row `row` (from 1) of the cells, trailing blanks dropped; a
// symbol counts as "#" and an empty cell as a blank.
std::string terminalRow(const std::vector<SymbolCell>& cells, int row) {
  std::string text;
  for (int c = 1; c <= Screen::kColumns; ++c) {
    const SymbolCell& cell = at(cells, row, c);
    const bool character = cell.glyph.size() == 1 && cell.glyph != " " && cell.fg == 15 && cell.bg == 0;
    const bool empty = cell.glyph == " " && cell.bg == 0;
    text += character ? cell.glyph : empty ? " " : "#";
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(SymbolCells, VgaReducedToTwentyFiveRows) {
  Screen s;
  s.enterMode(12);                  // text rows of 16 pixels; 30 of them go to 25 terminal rows
  fill(s, 96, 102, 350, 350, 9);    // column 13: a bar of count 0 on the base line (text row 22)
  fill(s, 104, 110, 300, 350, 10);  // column 14: from text row 19 down to the base line
  fill(s, 112, 118, 16, 350, 12);   // column 15: from text row 2 down
  s.moveCursor(1, 5);
  print(s, {"T"});
  s.moveCursor(7, 10);
  print(s, {"50"});
  s.moveCursor(8, 30);
  print(s, {"x"});
  s.moveCursor(23, 13);
  print(s, {"000"});
  s.moveCursor(24, 13);
  print(s, {"123"});
  s.moveCursor(26, 22);
  print(s, {"Press"});
  const std::vector<SymbolCell> cells = symbolCells(s, SymbolSet::Blocks, 25);
  ASSERT_EQ(cells.size(), 25u * 80u);

  // Each text row goes to the terminal row of its top pixel row (terminal rows of 19.2 pixels):
  // rows 1 and 2, 7 and 8, 13 and 14, 19 and 20, 25 and 26 share one.
  const std::vector<int> place = textRowPlaces(s, 25);
  const int want[30] = {0,  0,  1,  2,  3,  4,  5,  5,  6,  7,  8,  9,  10, 10, 11,
                        12, 13, 14, 15, 15, 16, 17, 18, 19, 20, 20, 21, 22, 23, 24};
  ASSERT_EQ(place.size(), 30u);
  for (int r = 0; r < 30; ++r) EXPECT_EQ(place[static_cast<size_t>(r)], want[r]) << "text row " << r + 1;

  // The texts on the terminal rows (from 1) of their text rows.
  EXPECT_EQ(terminalRow(cells, 1).substr(0, 5), "    T");
  EXPECT_EQ(terminalRow(cells, 6), "         50   #              x");  // column 15: the tall bar
  EXPECT_EQ(terminalRow(cells, 19), "            000");
  EXPECT_EQ(terminalRow(cells, 20), "            123");
  EXPECT_EQ(terminalRow(cells, 21), "                     Press");

  // Cell by cell, dot by dot: which dot rows of each terminal row of a column show the bar.
  // A terminal row of two text rows takes 4 pixel rows a dot row, one of one text row 2.
  struct Case {
    int row, column, colour, lowerDots;
  } cases[] = {
      {18, 13, 9, 1},  {17, 13, 0, 0},  // the one pixel row, above its digit
      {18, 14, 10, 8}, {17, 14, 10, 8}, {16, 14, 10, 5}, {15, 14, 0, 0},  // 300: text row 19, dot row 3
      {2, 15, 12, 8},  {1, 15, 12, 4},  {18, 15, 12, 8},  // 16: text row 2, upper half of row 1
      {18, 16, 0, 0},  {18, 12, 0, 0},
  };
  for (const Case& c : cases) {
    const SymbolCell& cell = at(cells, c.row, c.column);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 7; ++x) {
        int colour = y >= 8 - c.lowerDots ? c.colour : 0;
        ASSERT_EQ(shown(cell, x, y), colour)
            << "terminal row " << c.row << " column " << c.column << " [" << cell.glyph << "] " << cell.fg
            << "/" << cell.bg << " at " << x << "," << y;
      }
  }
  // As many rows as the grid or more: row for row, as before.
  for (int rows : {30, 31, 0}) {
    const std::vector<SymbolCell> full = symbolCells(s, SymbolSet::Blocks, rows);
    ASSERT_EQ(full.size(), 30u * 80u) << rows;
    EXPECT_EQ(terminalRow(full, 23), "            000") << rows;
    EXPECT_EQ(terminalRow(full, 8), "              #              x") << rows;
  }
}

TEST(TextRowPlaces, RowsThatWouldHideEachOtherMoveApart) {
  Screen s;
  s.enterMode(12);
  // Text rows 13 and 14 would share a terminal row: one holds a character where the other has
  // one, or pixels; then each keeps a row of its own, the others as near their even place.
  struct Case {
    const char* name;
    bool pixels;
  } cases[] = {{"two characters", false}, {"a character over pixels", true}};
  for (const Case& c : cases) {
    s.enterMode(12);
    s.moveCursor(13, 40);
    print(s, {"a"});
    if (c.pixels) {
      fill(s, 312, 318, 208, 223, 11);  // text row 14, column 40
    } else {
      s.moveCursor(14, 40);
      print(s, {"b"});
    }
    const std::vector<int> place = textRowPlaces(s, 25);
    EXPECT_NE(place[12], place[13]) << c.name;
    int moved = 0;
    for (int r = 1; r < 30; ++r) {
      const int step = place[static_cast<size_t>(r)] - place[static_cast<size_t>(r - 1)];
      EXPECT_TRUE(step == 0 || step == 1) << c.name << ", text row " << r + 1;
    }
    EXPECT_EQ(place[0], 0) << c.name;
    EXPECT_EQ(place[29], 24) << c.name;
    const int even[30] = {0,  0,  1,  2,  3,  4,  5,  5,  6,  7,  8,  9,  10, 10, 11,
                          12, 13, 14, 15, 15, 16, 17, 18, 19, 20, 20, 21, 22, 23, 24};
    for (int r = 0; r < 30; ++r) moved += std::abs(place[static_cast<size_t>(r)] - even[r]);
    EXPECT_EQ(moved, 1) << c.name << ": one row moves by one";
    const std::vector<SymbolCell> cells = symbolCells(s, SymbolSet::Blocks, 25);
    EXPECT_EQ(at(cells, place[12] + 1, 40).glyph, "a") << c.name;
    if (c.pixels)
      EXPECT_EQ(shown(at(cells, place[13] + 1, 40), 3, 7), 11) << c.name;
    else
      EXPECT_EQ(at(cells, place[13] + 1, 40).glyph, "b") << c.name;
  }
  // More rows of characters than terminal rows: a later row's characters win where they stand.
  s.enterMode(12);
  for (int r = 1; r <= 30; ++r) {
    s.moveCursor(static_cast<float>(r), 1);
    print(s, {r % 2 == 0 ? "even" : "odd"}, Ending::Continue);  // no line end: nothing scrolls
  }
  const std::vector<SymbolCell> cells = symbolCells(s, SymbolSet::Blocks, 25);
  const std::vector<int> place = textRowPlaces(s, 25);
  for (int t = 0; t < 25; ++t) {
    int last = -1;
    for (int r = 0; r < 30; ++r)
      if (place[static_cast<size_t>(r)] == t) last = r;
    ASSERT_GE(last, 0) << "terminal row " << t + 1 << " shows no text row";
    const std::string want = last % 2 == 1 ? "even" : "odd";
    const std::string got = terminalRow(cells, t + 1);
    // "odd" over "even": the fourth letter of the earlier row stays.
    const bool shared = last > 0 && place[static_cast<size_t>(last - 1)] == t;
    EXPECT_EQ(got, want == "odd" && shared ? "oddn" : want) << "terminal row " << t + 1;
  }
}

// Every non-empty row of the screen's grid must be a terminal row of its own, in order.
void expectEveryTextRowReadable(const Screen& s, int terminalRows, const std::string& name) {
  const std::vector<SymbolCell> cells = symbolCells(s, SymbolSet::Blocks, terminalRows);
  int t = 1;
  for (int r = 1; r <= s.rows(); ++r) {
    std::string text = s.rowText(r);
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    if (text.empty()) continue;
    while (t <= terminalRows && terminalRow(cells, t) != text) ++t;
    ASSERT_LE(t, terminalRows) << name << " on " << terminalRows << " rows: text row " << r << " [" << text
                               << "] is not readable";
    ++t;
  }
}

TEST(SymbolCells, ErrorScreenAndEndSequenceOnTheGraphicsScreenStayReadable) {
  struct Case {
    const char* name;
    void (*show)(Machine&);
  } cases[] = {{"error screen", errorScreen}, {"end sequence", endSequence}};
  for (const Case& c : cases) {
    testing::TestMachine t;
    t.machine.screen.enterMode(12);                          // a failure during a chart
    EXPECT_THROW(c.show(t.machine), ProgramStop) << c.name;  // waits for a space bar that never comes
    ASSERT_TRUE(t.machine.screen.graphics());
    for (int rows = 25; rows <= 30; ++rows) expectEveryTextRowReadable(t.machine.screen, rows, c.name);
  }
}

// Draws of every number, some often, some seldom: bars of every height.
std::string variedDraws(int count) {
  std::string file;
  std::uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    int numbers[7];
    for (int k = 0; k < 7; ++k) {
      for (;;) {
        state = state * 1103515245u + 12345u;
        // Squared, so that low numbers come up more often than high ones.
        const auto r = static_cast<double>((state >> 8) & 0xFFFF) / 65536.0;
        const int n = 1 + static_cast<int>(49 * r * r);
        if (std::find(numbers, numbers + k, n) == numbers + k) {
          numbers[k] = n;
          break;
        }
      }
    }
    char line[64];
    std::snprintf(line, sizeof line, "%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d \r\n", 1 + (i / 28) % 12, 1 + i % 28,
                  90 + i / 336, numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5],
                  numbers[6]);
    file += line;
  }
  return file;
}

TEST(SymbolCells, QuickSearchFindsTheCellsOfTheThoroughOneOnEveryChart) {
  // Every chart of the chart menu in every graphics display mode, on the mode's rows and
  // reduced to 25. (ASCII symbols always take the thorough search.)
  const std::string draws = variedDraws(300);
  int compared = 0;
  for (int displayMode = 1; displayMode <= 3; ++displayMode) {
    for (const char* answer : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"}) {
      testing::TestMachine t;
      t.dir.write("vidsel.dat", " " + std::to_string(displayMode) + " \r\n");
      t.dir.write("numbers2.dat", draws);
      t.type(std::string("F\n") + answer + "\n");
      Numpick state;
      testing::runNumpickWith(t, state);  // stops at the pause under the chart
      const Screen& s = t.machine.screen;
      if (!s.graphics()) continue;
      for (int rows : {s.mode().rows, 25}) {
        const std::vector<SymbolCell> quick = symbolCells(s, SymbolSet::Blocks, rows, SymbolSearch::Quick);
        const std::vector<SymbolCell> thorough =
            symbolCells(s, SymbolSet::Blocks, rows, SymbolSearch::Thorough);
        ASSERT_EQ(quick.size(), thorough.size());
        int differ = 0;
        for (size_t i = 0; i < quick.size(); ++i)
          if (quick[i].glyph != thorough[i].glyph || quick[i].fg != thorough[i].fg ||
              quick[i].bg != thorough[i].bg)
            ++differ;
        EXPECT_EQ(differ, 0) << "display mode " << displayMode << ", chart " << answer << " on " << rows
                             << " rows";
        ++compared;
      }
    }
  }
  // Charts A to I show bars in each of the three modes.
  EXPECT_GE(compared, 3 * 9 * 2);
}

// The counts of drawbank's chart of 1000 draws, its band lines at 100 and 145 crossing most bars.
cli::DrawStats bandLineStats() {
  cli::DrawStats stats;
  stats.draws = 1000;
  stats.bandLow = 100;
  stats.bandHigh = 145;
  stats.expected = 122.4;
  for (int n = 1; n <= 49; ++n) stats.counts[static_cast<size_t>(n)] = 95 + (n * 37) % 60;
  return stats;
}

Screen bandLineChart(const cli::DrawStats& stats) {
  Screen s;
  cli::drawStatsChart(s, stats, "1000 draws");
  return s;
}

// The direct matcher of the block symbols gives the cells the symbol library's search gives, on
// every chart of every graphics display mode, row for row and reduced to 25 rows, and on
// drawbank's chart with its band lines.
TEST(SymbolCells, DirectMatchFindsTheLibrarysCellsOnEveryChart) {
  const std::string draws = variedDraws(300);
  std::vector<std::pair<std::string, Screen>> screens;
  for (int displayMode = 1; displayMode <= 3; ++displayMode)
    for (const char* answer : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"}) {
      testing::TestMachine t;
      t.dir.write("vidsel.dat", " " + std::to_string(displayMode) + " \r\n");
      t.dir.write("numbers2.dat", draws);
      t.type(std::string("F\n") + answer + "\n");
      Numpick state;
      testing::runNumpickWith(t, state);  // stops at the pause under the chart
      if (t.machine.screen.graphics())
        screens.emplace_back("display mode " + std::to_string(displayMode) + ", chart " + answer,
                             t.machine.screen);
    }
  screens.emplace_back("drawbank's chart", bandLineChart(bandLineStats()));
  ASSERT_GE(screens.size(), 3u * 9u + 1u);
  for (const auto& [name, s] : screens)
    for (int rows : {s.mode().rows, 27, 25}) {
      const std::vector<SymbolCell> direct = symbolCells(s, SymbolSet::Blocks, rows, SymbolSearch::Quick);
      const std::vector<SymbolCell> library = symbolCells(s, SymbolSet::Blocks, rows, SymbolSearch::Library);
      ASSERT_EQ(direct.size(), library.size());
      int differ = 0;
      std::string first;
      for (size_t i = 0; i < direct.size(); ++i)
        if (direct[i].glyph != library[i].glyph || direct[i].fg != library[i].fg ||
            direct[i].bg != library[i].bg) {
          if (differ++ == 0)
            first = "row " + std::to_string(i / 80 + 1) + " column " + std::to_string(i % 80 + 1) + ": [" +
                    direct[i].glyph + "] " + std::to_string(direct[i].fg) + "/" +
                    std::to_string(direct[i].bg) + " against [" + library[i].glyph + "] " +
                    std::to_string(library[i].fg) + "/" + std::to_string(library[i].bg);
        }
      EXPECT_EQ(differ, 0) << name << " on " << rows << " rows, first " << first;
    }
}

TEST(SymbolCells, VgaBarChartOnTwentyFiveToTwentyNineRows) {
  testing::TestMachine t;
  t.dir.write("vidsel.dat", " 1 \r\n");
  // Numbers 1 to 12 drawn, the others never: chart A shows the never drawn ones in full (one
  // pixel row on the base line), the others as stubs.
  t.dir.write("numbers2.dat", "  3 15 91  1  2  3  4  5  6  7 \r\n  4 30 92  8  9 10 11 12  1  2 \r\n");
  t.type("F\nA\n");
  Numpick state;
  auto run = testing::runNumpickWith(t, state);  // stops at the pause under the chart
  ASSERT_TRUE(run.keysRanOut);
  const Screen& s = t.machine.screen;
  ASSERT_EQ(s.mode().number, 12);
  ASSERT_EQ(t.row(26), "                     Press spacebar to continue ....");

  const int used[] = {3, 4, 7, 10, 13, 16, 19, 23, 24, 26};
  for (int rows = 25; rows <= 29; ++rows) {
    const std::vector<int> place = textRowPlaces(s, rows);
    for (size_t i = 1; i < std::size(used); ++i)
      EXPECT_LT(place[static_cast<size_t>(used[i - 1] - 1)], place[static_cast<size_t>(used[i] - 1)])
          << rows << " rows: text rows " << used[i - 1] << " and " << used[i];
    expectEveryTextRowReadable(s, rows, "bar chart");

    // Every bar stands in the column of its digits, on the terminal row just above them.
    const std::vector<SymbolCell> cells = symbolCells(s, SymbolSet::Blocks, rows);
    const int digits = place[22] + 1;
    EXPECT_EQ(terminalRow(cells, digits), "            0000000001111111111222222222233333333334444444444")
        << rows;
    EXPECT_EQ(terminalRow(cells, digits - 1), std::string(12, ' ') + std::string(49, '#'))
        << rows << ": bar feet";
    for (int n = 1; n <= 49; ++n) {
      const SymbolCell& foot = at(cells, digits - 1, 12 + n);
      EXPECT_NE(shown(foot, 3, 7), 0) << rows << " rows, number " << n << " [" << foot.glyph << "]";
    }
  }
}

// The scale of the VGA bar chart (50 to 10 on text rows 7 to 19, three rows apart) stands at
// equal steps on every terminal of fewer rows, as it does on the screen.
TEST(TextRowPlaces, TheScaleStandsAtEqualSteps) {
  testing::TestMachine t;
  t.dir.write("vidsel.dat", " 1 \r\n");
  t.dir.write("numbers2.dat", "  3 15 91  1  2  3  4  5  6  7 \r\n  4 30 92  8  9 10 11 12  1  2 \r\n");
  t.type("F\nA\n");
  Numpick state;
  auto run = testing::runNumpickWith(t, state);
  ASSERT_TRUE(run.keysRanOut);
  const Screen& s = t.machine.screen;
  ASSERT_EQ(s.rowText(7).substr(9, 2), "50");
  for (int rows = 25; rows <= 29; ++rows) {
    const std::vector<int> place = textRowPlaces(s, rows);
    std::vector<int> steps;
    for (int r = 10; r <= 19; r += 3)
      steps.push_back(place[static_cast<size_t>(r - 1)] - place[static_cast<size_t>(r - 4)]);
    for (int k : steps)
      EXPECT_EQ(k, steps[0]) << rows << " rows: the labels stand " << steps[0] << " and " << k
                             << " rows apart";
    EXPECT_GE(steps[0], 2) << rows << " rows";
    expectEveryTextRowReadable(s, rows, "bar chart");
  }
}

// drawbank's chart: the white band lines cross most bars; every bar they cross shows them in
// its column, on every number of rows.
TEST(SymbolCells, BandLinesShowThroughTheBars) {
  const cli::DrawStats stats = bandLineStats();
  const Screen s = bandLineChart(stats);
  for (int rows : {25, 27, 30}) {
    const std::vector<SymbolCell> cells = symbolCells(s, SymbolSet::Blocks, rows);
    for (int n = 1; n <= 49; ++n) {
      const int count = stats.counts[static_cast<size_t>(n)];
      if (count <= stats.bandLow) continue;  // the lines cross this bar
      const int column = barTextColumn(n);
      int lines = 0;
      for (int r = 1; r <= rows; ++r) {
        const SymbolCell& cell = at(cells, r, column);
        if (cell.glyph.size() == 1 && cell.glyph != " ") continue;  // a character of the text
        bool white = false;
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x) white = white || shown(cell, x, y) == cli::kBandLine;
        if (white) ++lines;
      }
      EXPECT_GE(lines, count > stats.bandHigh ? 2 : 1) << rows << " rows, number " << n;
    }
  }
}

// The decoded indexed picture of a sixel image, with its palette as RGB.
struct Decoded {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  std::vector<Rgb> palette;
};

Decoded decodeSixel(std::string data) {
  Decoded d;
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int colours = 0;
  SIXELSTATUS status =
      sixel_decode_raw(reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()), &pixels,
                       &d.width, &d.height, &palette, &colours, nullptr);
  EXPECT_TRUE(SIXEL_SUCCEEDED(status));
  if (SIXEL_FAILED(status)) return d;
  d.pixels.assign(pixels, pixels + static_cast<size_t>(d.width) * static_cast<size_t>(d.height));
  for (int i = 0; i < colours; ++i)
    d.palette.push_back({palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]});
  std::free(pixels);
  std::free(palette);
  return d;
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Sixel colours are given in whole percent: within 2 of each other.
bool near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

Screen chartLikeScreen(int mode) {
  Screen s;
  s.enterMode(static_cast<float>(mode));
  const int colours[] = {1, 8, 9, 10, 11, 12};
  for (int n = 1; n <= 49; ++n)
    fill(s, 96 + 8 * (n - 1), 102 + 8 * (n - 1), s.mode().height - 60 - n, s.mode().height - 60,
         colours[(n - 1) % 6]);
  s.moveCursor(3, 4);
  print(s, {"Frequency Distribution Chart"});
  return s;
}

TEST(SixelPicture, EveryPixelExactAtTheScreensOwnSize) {
  for (int mode : {12, 9, 2}) {
    Screen s = chartLikeScreen(mode);
    const ModeInfo& m = s.mode();
    Decoded d = decodeSixel(sixelPicture(s, 8, m.cellHeight));
    ASSERT_EQ(d.width, m.width) << "mode " << mode;
    ASSERT_GE(d.height, m.height) << "mode " << mode;  // a sixel band is 6 rows high
    ASSERT_GE(d.palette.size(), static_cast<size_t>(paletteSize(m))) << "mode " << mode;
    for (int a = 0; a < paletteSize(m); ++a)
      EXPECT_TRUE(near(d.palette[static_cast<size_t>(a)], paletteColour(m, a))) << a;
    int wrong = 0;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x)
        if (d.pixels[static_cast<size_t>(y * d.width + x)] != s.pixel(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0) << "mode " << mode;
  }
}

// On a terminal cleared to black the black is left to it: the same picture in fewer bytes.
TEST(SixelPicture, BlackLeftToAClearedTerminalIsTheSamePicture) {
  for (int mode : {12, 9, 2}) {
    Screen s = chartLikeScreen(mode);
    const ModeInfo& m = s.mode();
    for (int cellWidth : {8, 6}) {
      const int width = 80 * cellWidth, height = m.rows * m.cellHeight * cellWidth / 8;
      const std::string opaque = sixelPicture(s, cellWidth, height / m.rows),
                        left = sixelPicture(s, cellWidth, height / m.rows, 0, true);
      EXPECT_LT(left.size(), opaque.size()) << "mode " << mode;
      EXPECT_EQ(left.rfind("\033P0;1;0q", 0), 0u) << "pixels that no colour sets are left as they are";
      const Decoded a = decodeSixel(opaque), b = decodeSixel(left);
      ASSERT_EQ(b.width, width);
      ASSERT_GE(b.height, height / m.rows * m.rows);
      int wrong = 0;
      for (int y = 0; y < height / m.rows * m.rows; ++y)
        for (int x = 0; x < width; ++x) {
          const int pa = a.pixels[static_cast<size_t>(y * a.width + x)],
                    pb = b.pixels[static_cast<size_t>(y * b.width + x)];
          const Rgb want = a.palette[static_cast<size_t>(pa)];
          const Rgb got =
              pb < static_cast<int>(b.palette.size()) ? b.palette[static_cast<size_t>(pb)] : Rgb{0, 0, 0};
          if (!near(got, want)) ++wrong;
        }
      EXPECT_EQ(wrong, 0) << "mode " << mode << ", cells " << cellWidth << " wide";
    }
  }
}

TEST(SixelPicture, EnlargedByWholePixelsToTheTerminalsCells) {
  Screen s = chartLikeScreen(9);
  Decoded d = decodeSixel(sixelPicture(s, 10, 21));  // 1.25 and 1.5 times
  ASSERT_EQ(d.width, 800);
  ASSERT_GE(d.height, 525);
  int wrong = 0;
  for (int y = 0; y < 525; ++y)
    for (int x = 0; x < 800; ++x)
      if (d.pixels[static_cast<size_t>(y * d.width + x)] != s.pixel(x * 640 / 800, y * 350 / 525)) ++wrong;
  EXPECT_EQ(wrong, 0);
}

TEST(SixelPicture, ReducedToTheTerminalsCellsLosingNoLine) {
  Screen s = chartLikeScreen(12);
  for (int k = 0; k < 6; ++k) fill(s, 600 + 6 * k, 604 + 6 * k, 200 + k, 200 + k, 12);  // one pixel row each
  for (int k = 0; k < 4; ++k) fill(s, 3 + 4 * k, 3 + 4 * k, 300, 340, 10);  // one pixel column each
  struct Case {
    int cellWidth, cellHeight, rows;
  } cases[] = {{8, 16, 25}, {10, 20, 27}, {7, 14, 25}, {6, 13, 30}, {5, 10, 25}};
  for (const Case& c : cases) {
    Decoded d = decodeSixel(sixelPicture(s, c.cellWidth, c.cellHeight, c.rows));
    const int width = 80 * c.cellWidth, height = c.rows * c.cellHeight;
    ASSERT_EQ(d.width, width) << c.rows;
    ASSERT_GE(d.height, height) << c.rows;
    ASSERT_LT(d.height, height + 6) << c.rows;  // a sixel band is 6 rows high
    // Each picture pixel stands for its share of the screen's pixels, moved by at most the few
    // pixels that the reduction may shift it: it shows one of their colours.
    constexpr int kShift = 3;
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      const int from = std::max(0, y * 480 / height - kShift),
                to = std::min(480, (y + 1) * 480 / height + kShift);
      for (int x = 0; x < width; ++x) {
        const int sx = std::max(0, x * 640 / width - kShift),
                  sxEnd = std::min(640, (x + 1) * 640 / width + kShift);
        const int got = d.pixels[static_cast<size_t>(y * d.width + x)];
        bool found = false;
        for (int sy = from; sy < to && !found; ++sy)
          for (int px = sx; px < sxEnd && !found; ++px) found = s.pixel(px, sy) == got;
        if (!found) ++wrong;
      }
    }
    // Every line one pixel high or wide is there, each apart from the others.
    for (int k = 0; k < 6; ++k) {
      bool seen = false;
      for (int y = 0; y < height && !seen; ++y)
        for (int x = (600 + 6 * k) * width / 640; x <= (604 + 6 * k) * width / 640 && !seen; ++x)
          seen = d.pixels[static_cast<size_t>(y * d.width + x)] == 12;
      if (!seen) ++wrong;
    }
    int columns = 0;
    const int across = 320 * height / 480;
    for (int x = 0, was = 0; x < 20 * width / 640; ++x) {
      const int a = d.pixels[static_cast<size_t>(across * d.width + x)];
      if (a == 10 && was != 10) ++columns;
      was = a;
    }
    if (columns != 4) ++wrong;
    EXPECT_EQ(wrong, 0) << c.cellWidth << " x " << c.cellHeight << " on " << c.rows << " rows";
  }
}

// Whether the column of picture pixels x, rows y0 to y1, shows lit, then black, then lit again:
// an i's dot apart from its stem.
bool dotApart(const Decoded& d, int x, int y0, int y1) {
  int changes = 0;
  bool lit = false, seen = false;
  for (int y = std::max(0, y0); y < std::min(d.height, y1); ++y) {
    const bool on = d.pixels[static_cast<size_t>(y * d.width + x)] != 0;
    if (!seen && on)
      seen = true, lit = true;
    else if (seen && on != lit)
      ++changes, lit = on;
  }
  return changes >= 2;
}

// The chart's own texts through the fonts of common terminals: where the snapshot shows an i
// with its dot, so does the picture the terminal gets, reduced or not.
TEST(SixelPicture, TheDotsOfTheIStayAtTheSizesOfCommonFonts) {
  testing::TestMachine t;
  t.dir.write("vidsel.dat", " 1 \r\n");
  t.dir.write("numbers2.dat", "  3 15 91  1  2  3  4  5  6  7 \r\n  4 30 92  8  9 10 11 12  1  2 \r\n");
  t.type("F\nA\n");
  Numpick state;
  auto run = testing::runNumpickWith(t, state);
  ASSERT_TRUE(run.keysRanOut);
  const Screen& s = t.machine.screen;
  ASSERT_EQ(s.mode().number, 12);
  const ModeInfo& m = s.mode();
  struct Place {
    int row, column;
  };
  std::vector<Place> is;
  for (int r = 1; r <= m.rows; ++r)
    for (int c = 1; c <= Screen::kColumns; ++c)
      if (s.cell(r, c) == 'i') is.push_back({r, c});
  ASSERT_GE(is.size(), 2u) << "the chart has its i's";
  // The snapshot's own i's have their dots apart (the stem is the glyph's fourth column).
  Decoded snapshot{m.width, m.height, std::vector<unsigned char>(s.pixels().begin(), s.pixels().end()), {}};
  for (const Place& p : is)
    ASSERT_TRUE(dotApart(snapshot, 8 * (p.column - 1) + 3, (p.row - 1) * m.cellHeight, p.row * m.cellHeight));

  struct Font {
    int width, height;
  } fonts[] = {{6, 13}, {7, 14}, {8, 16}, {9, 18}, {10, 20}};
  for (const Font& f : fonts)
    for (int rows : {25, 30}) {
      const Decoded d = decodeSixel(sixelPicture(s, f.width, f.height, rows));
      const int width = 80 * f.width, height = rows * f.height;
      int lost = 0;
      for (const Place& p : is) {
        // Near the even place of the stem: the picture may move a pixel by one or two.
        const int x = (8 * (p.column - 1) + 3) * width / m.width;
        const int y0 = (p.row - 1) * m.cellHeight * height / m.height,
                  y1 = p.row * m.cellHeight * height / m.height;
        bool apart = false;
        for (int dx = -1; dx <= 1 && !apart; ++dx) apart = dotApart(d, x + dx, y0 - 1, y1 + 1);
        if (!apart) ++lost;
      }
      EXPECT_EQ(lost, 0) << f.width << "x" << f.height << " on " << rows << " rows: " << lost << " of "
                         << is.size() << " i's without their dots";
    }
}

// The picture's size as its raster attributes tell it: "Pan;Pad;width;height.
std::pair<long, long> sixelSize(const std::string& data) {
  const size_t at = data.find('"');
  if (at == std::string::npos) return {-1, -1};
  long values[4] = {};
  int n = 0;
  for (size_t i = at + 1; i < data.size() && n < 4; ++i) {
    if (data[i] >= '0' && data[i] <= '9')
      values[n] = values[n] * 10 + (data[i] - '0');
    else if (data[i] == ';')
      ++n;
    else {
      ++n;
      break;
    }
  }
  return {values[2], values[3]};
}

TEST(SixelPicture, NeverLargerThanASaneSizeWhateverTheCellsAre) {
  Screen s = chartLikeScreen(12);
  struct Case {
    const char* name;
    int cellWidth, cellHeight, rows;
    long width, height;
  } cases[] = {
      {"ordinary cells", 9, 18, 30, 720, 540},
      {"at the bound", 51, 136, 30, 4080, 4080},
      {"tall cells", 10, 400, 25, 800, 4075},
      {"wide cells", 100, 16, 30, 4080, 480},
      {"65535 x 65535 pixels of 80 x 25 cells", 65535 / 80, 65535 / 25, 25, 4080, 4075},
      {"no size at all", 0, -3, 30, 80, 30},
  };
  for (const Case& c : cases) {
    const std::string picture = sixelPicture(s, c.cellWidth, c.cellHeight, c.rows);
    EXPECT_EQ(sixelSize(picture), std::make_pair(c.width, c.height)) << c.name;
  }
}

TEST(KittyPicture, OverTheTerminalsRowsWhenFewer) {
  Screen s = chartLikeScreen(12);
  struct Case {
    int rows, placed;
  } cases[] = {{25, 25}, {29, 29}, {30, 30}, {40, 30}, {0, 30}};
  for (const Case& c : cases) {
    const std::string out = kittyPicture(s, c.rows);
    const std::string start = "\033_Ga=T,f=100,s=640,v=480,c=80,r=" + std::to_string(c.placed) + ",";
    EXPECT_EQ(out.rfind(start, 0), 0u) << c.rows << ": " << out.substr(0, 60);
  }
}

// A PNG read back from memory as RGB, 0 x 0 when it is not one.
struct DecodedPng {
  png_uint_32 width = 0, height = 0;
  std::vector<png_byte> rgb;
};

DecodedPng decodePng(const std::string& bytes) {
  struct Reader {
    const std::string& bytes;
    size_t at = 0;
  } reader{bytes};
  DecodedPng d;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, png_size_t size) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(p));
    if (r->bytes.size() - r->at < size) png_error(p, "short");
    std::memcpy(data, r->bytes.data() + r->at, size);
    r->at += size;
  });
  png_read_info(png, info);
  png_set_palette_to_rgb(png);
  png_set_packing(png);
  png_read_update_info(png, info);
  d.width = png_get_image_width(png, info);
  d.height = png_get_image_height(png, info);
  d.rgb.resize(static_cast<size_t>(d.width) * d.height * 3);
  std::vector<png_bytep> rows(d.height);
  for (png_uint_32 y = 0; y < d.height; ++y) rows[y] = &d.rgb[static_cast<size_t>(y) * d.width * 3];
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return d;
}

TEST(KittyPicture, ScreenSizedPaletteImageOverTheTextCells) {
  for (int mode : {9, 12, 2}) {
    Screen s = chartLikeScreen(mode);
    const ModeInfo& m = s.mode();
    const std::string out = kittyPicture(s);
    const std::string start = "\033_Ga=T,f=100,s=" + std::to_string(m.width) +
                              ",v=" + std::to_string(m.height) + ",c=80,r=" + std::to_string(m.rows);
    ASSERT_EQ(out.rfind(start, 0), 0u) << "mode " << mode << ": " << out.substr(0, 60);
    // The first command carries none of the data.
    const std::string first = out.substr(0, out.find("\033\\"));
    EXPECT_EQ(first.find(';'), std::string::npos) << first;
    // The payload of every chunk, joined and decoded, is the palette PNG of the snapshots.
    std::string payload;
    int chunks = 0;
    for (size_t at = out.find("\033_G"); at != std::string::npos; at = out.find("\033_G", at + 1)) {
      size_t end = out.find("\033\\", at);
      size_t semicolon = out.find(';', at);
      if (semicolon != std::string::npos && semicolon < end) {
        EXPECT_LE(end - semicolon - 1, 4096u) << "mode " << mode << ", chunk " << chunks;
        payload.append(out, semicolon + 1, end - semicolon - 1);
        ++chunks;
      }
    }
    ASSERT_GT(chunks, 0) << "mode " << mode;
    EXPECT_EQ(out.substr(out.size() - 8), "\033_Gm=0\033\\") << "mode " << mode;
    gsize length = 0;
    guchar* decoded = g_base64_decode(payload.c_str(), &length);
    const std::string png(reinterpret_cast<const char*>(decoded), length);
    g_free(decoded);
    const std::string snapshot = screenPng(s);
    EXPECT_EQ(png, snapshot) << "mode " << mode;
    // Base64's 4/3 of the PNG and the commands' own bytes, nothing more: the first one, each
    // chunk's "ESC _ G m=1;" and "ESC \\", and the last one.
    const size_t base64 = (snapshot.size() + 2) / 3 * 4;
    EXPECT_LE(out.size(), first.size() + 2 + base64 + 9 * static_cast<size_t>(chunks) + 8) << "mode " << mode;
    const DecodedPng d = decodePng(png);
    ASSERT_EQ(d.width, static_cast<png_uint_32>(m.width)) << "mode " << mode;
    ASSERT_EQ(d.height, static_cast<png_uint_32>(m.height)) << "mode " << mode;
    int wrong = 0;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        const png_byte* p =
            &d.rgb[(static_cast<size_t>(y) * static_cast<size_t>(m.width) + static_cast<size_t>(x)) * 3];
        if (!same({p[0], p[1], p[2]}, paletteColour(m, s.pixel(x, y)))) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "mode " << mode;
  }
}

TEST(GraphicsMethod, ForcedAutomaticAndInsideTmux) {
  struct Case {
    const char* setting;
    std::vector<std::string> environment;
    GraphicsMethod want;
  } cases[] = {
      {"sixel", {"TERM=xterm"}, GraphicsMethod::Sixel},
      {"kitty", {"TERM=screen", "TMUX=/tmp/tmux-0/default,1,0"}, GraphicsMethod::Kitty},
      {"symbols", {"TERM=xterm-kitty"}, GraphicsMethod::Symbols},
      {nullptr, {"TERM=xterm-kitty"}, GraphicsMethod::Kitty},
      {"auto", {"TERM=foot"}, GraphicsMethod::Sixel},
      {"auto", {"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,1,0"}, GraphicsMethod::Symbols},
      {"auto", {"TERM=xterm-256color"}, GraphicsMethod::Symbols},
      {"", {}, GraphicsMethod::Symbols},
      {"pixels", {"TERM=xterm-kitty"}, GraphicsMethod::Kitty},
  };
  for (const Case& c : cases) {
    std::vector<std::string> entries = c.environment;
    std::vector<char*> environment;
    for (std::string& e : entries) environment.push_back(e.data());
    environment.push_back(nullptr);
    EXPECT_EQ(chooseGraphics(graphicsFormOf(c.setting ? c.setting : ""), environment.data(), {}).method,
              c.want)
        << (c.setting ? c.setting : "(unset)") << " " << (entries.empty() ? "" : entries[0]);
  }
}

}  // namespace
}  // namespace drawbank
