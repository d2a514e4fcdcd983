#include "charts/bar_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "charts/chart_settings_test_support.h"
#include "core/bar_geometry.h"
#include "core/failure.h"
#include "core/font.h"
#include "numpick/numpick_test_support.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::bonusFlagNamed;
using testing::selectionNamed;
using testing::TestMachine;

// Keeps a copy of the screen as it stood at each wait for a key.
class SnapshotDisplay : public Display {
 public:
  void update(const Screen& screen) override { shots.push_back(screen); }
  void beep() override {}
  std::vector<Screen> shots;
};

struct Rig {
  testing::ScriptedKeyboard keyboard;
  SnapshotDisplay display;
  testing::MemoryPrinter printer;
  testing::FixedClock clock;
  testing::RecordingLauncher launcher;
  testing::MemoryFiles files;
  Machine machine{keyboard, display, printer, clock, launcher, files};
  testing::ChartParts state;

  explicit Rig(std::string_view name) {
    if (name == "vga") state.chart.adapter = DisplayAdapter::Vga;
    if (name == "ega") state.chart.adapter = DisplayAdapter::Ega;
    if (name == "cga") state.chart.adapter = DisplayAdapter::Cga;
    state.frequency.range = {1991, 1, 1992, 3};
  }

  // One chart as the chart menu shows it; the screen as it waited for the space bar.
  const Screen& chart() {
    machine.screen.enterMode(static_cast<float>(adapterValues(state.chart.adapter).screenMode));
    keyboard.type("x\n ");
    barChart(machine, state.frequency, state.chart, state.carry);
    return display.shots.back();
  }
  void values(float v) {
    for (size_t n = 1; n <= 49; ++n) state.frequency.chartValues[n] = v;
  }
};

// The top pixel row of the bar in pixel column x: -1 when the column is empty.
int barTop(const Screen& s, int x, int from) {
  int top = -1;
  for (int y = from; y >= 0 && s.pixel(x, y) != 0; --y) top = y;
  return top;
}

std::string trimmed(const Screen& s, int row) {
  std::string text = s.rowText(row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(BarChart, BarColumnsOfTheFirstAndLastNumber) {
  Rig r("vga");
  r.values(10);
  r.state.chart.selection = ChartSelection::All;
  const Screen& s = r.chart();
  struct Column {
    int x;
    bool drawn;
  } columns[] = {{95, false},  {96, true},  {102, true}, {103, false}, {104, true},
                 {479, false}, {480, true}, {486, true}, {487, false}};
  for (const Column& c : columns) {
    EXPECT_EQ(s.pixel(c.x, 350) != 0, c.drawn) << "column " << c.x;
    EXPECT_EQ(barTop(s, c.x, 350), c.drawn ? 300 : -1) << "column " << c.x;
  }
  EXPECT_EQ(s.pixel(96, 351), 0);  // nothing below the base line
}

TEST(BarChart, EgaHeightsRoundTiesToEvenAndThePromptScrollsThePicture) {
  Rig r("ega");
  r.state.chart.selection = ChartSelection::All;
  r.state.frequency.chartValues[1] = 1;   // ends at 276.5: row 276
  r.state.frequency.chartValues[2] = 3;   // ends at 269.5: row 270
  r.state.frequency.chartValues[3] = 80;  // reaches the top edge
  const Screen& s = r.chart();
  // The prompt's line end on row 24 moved everything up by one row of 14 pixels, and the digit
  // row drawn over pixel row 280 had hidden the foot row of every bar.
  EXPECT_EQ(barTop(s, 96, 279 - 14), 276 - 14);
  EXPECT_EQ(barTop(s, 104, 279 - 14), 270 - 14);
  EXPECT_EQ(s.pixel(112, 0), 9);  // cut at the top edge, under no text after the scroll
  EXPECT_EQ(s.pixel(112, 13), 9);
  EXPECT_EQ(s.pixel(96, 279 - 14), 1);
  EXPECT_EQ(s.pixel(96, 280 - 14), 0);
  EXPECT_EQ(trimmed(s, 2).substr(3, 28), "Frequency Distribution Chart");
  EXPECT_EQ(trimmed(s, 20), std::string(12, ' ') + "0000000001111111111222222222233333333334444444444");
  EXPECT_EQ(trimmed(s, 23), std::string(19, ' ') + "Press spacebar to continue ....");
  EXPECT_EQ(trimmed(s, 24), "");
  EXPECT_EQ(s.cursorRow(), 24);
}

TEST(BarChart, StubsAndFullBarsBySelection) {
  // Counts 1 to 49 with lowest 1, highest 49 and a band of 10: low up to 11, high from 39.
  struct Case {
    const char* selection;
    int firstFull, lastFull;  // numbers drawn in full; all others are stubs
    const char* title;
  } cases[] = {
      {"low", 1, 11, " Numbers Least Drawn"},
      {"average", 11, 39, " Numbers Average Drawn"},
      {"high", 39, 49, " Numbers Most Drawn"},
      {"all", 1, 49, " All Numbers Drawn"},
      {"", 1, 49, "(kept)"},
  };
  for (const Case& c : cases) {
    Rig r("vga");
    for (size_t n = 1; n <= 49; ++n) r.state.frequency.chartValues[n] = static_cast<float>(n);
    r.state.chart.lowestCount = 1;
    r.state.chart.highestCount = 49;
    r.state.chart.band = 10;
    r.state.chart.selection = selectionNamed(c.selection);
    r.state.carry.selectionTitle = "(kept)";
    const Screen& s = r.chart();
    for (int n = 1; n <= 49; ++n) {
      int x = 96 + 8 * (n - 1);
      bool full = n >= c.firstFull && n <= c.lastFull;
      EXPECT_EQ(barTop(s, x + 3, 350), full ? 350 - 5 * n : 346) << c.selection << " number " << n;
    }
    EXPECT_EQ(r.state.carry.selectionTitle, c.title) << c.selection;
  }
}

TEST(BarChart, StubCoversFivePixelRows) {
  Rig r("vga");
  r.values(30);
  r.state.chart.selection = ChartSelection::Low;  // lowest 0 and band 0: every count of 30 is outside
  const Screen& s = r.chart();
  for (int y = 344; y <= 351; ++y) EXPECT_EQ(s.pixel(100, y) != 0, y >= 346 && y <= 350) << "row " << y;
}

TEST(BarChart, AverageWithOverlappingBandsShowsOnlyStubs) {
  Rig r("vga");
  for (size_t n = 1; n <= 49; ++n) r.state.frequency.chartValues[n] = static_cast<float>(n % 5);
  r.state.chart.lowestCount = 0;
  r.state.chart.highestCount = 4;
  r.state.chart.band = 3;  // average would be counts from 3 to 1: none
  r.state.chart.selection = ChartSelection::Average;
  const Screen& s = r.chart();
  for (int n = 1; n <= 49; ++n) EXPECT_EQ(barTop(s, 96 + 8 * (n - 1), 350), 346) << "number " << n;
}

TEST(BarChart, ColoursRunOnFromChartToChart) {
  Rig r("vga");
  r.values(20);
  r.state.chart.selection = ChartSelection::All;
  const int cycle[] = {1, 8, 9, 10, 11, 12};
  const Screen first = r.chart();
  for (int n = 1; n <= 49; ++n)
    EXPECT_EQ(first.pixel(96 + 8 * (n - 1), 340), cycle[(n - 1) % 6]) << "first chart, number " << n;
  EXPECT_EQ(r.state.carry.colourCounter, 1);
  r.state.chart.selection = ChartSelection::All;
  const Screen& second = r.chart();
  for (int n = 1; n <= 49; ++n)
    EXPECT_EQ(second.pixel(96 + 8 * (n - 1), 340), cycle[n % 6]) << "second chart, number " << n;
}

TEST(BarChart, CgaDrawsEveryColourInTheForeground) {
  Rig r("cga");
  r.values(10);  // 15 pixels: rows 135 to 150
  r.state.chart.selection = ChartSelection::All;
  const Screen& s = r.chart();
  for (int n = 1; n <= 49; ++n) {
    int x = 96 + 8 * (n - 1);
    EXPECT_EQ(s.pixel(x, 150), 1) << "number " << n;
    EXPECT_EQ(barTop(s, x, 150), 135) << "number " << n;
  }
}

TEST(BarChart, TextRowsOfEachDisplayMode) {
  struct Case {
    const char* name;
    int digitRow, promptRow, promptColumn;
    int labelRows[5];
  } cases[] = {
      {"vga", 23, 26, 22, {7, 10, 13, 16, 19}},
      {"cga", 20, 23, 22, {6, 9, 12, 15, 18}},
  };
  for (const Case& c : cases) {
    Rig r(c.name);
    r.state.chart.selection = ChartSelection::High;
    r.state.chart.bonusFlag = BonusFlag::Without;
    const Screen& s = r.chart();
    EXPECT_EQ(trimmed(s, 3), "   Frequency Distribution Chart   Numbers Most Drawn   Without Bonus Numbers")
        << c.name;
    EXPECT_EQ(trimmed(s, 4), "   Covering the period from  January 1991  to  March 1992") << c.name;
    EXPECT_EQ(trimmed(s, c.digitRow),
              std::string(12, ' ') + "0000000001111111111222222222233333333334444444444");
    EXPECT_EQ(trimmed(s, c.digitRow + 1),
              std::string(12, ' ') + "1234567890123456789012345678901234567890123456789");
    const char* labels[] = {"50", "40", "30", "20", "10"};
    for (int i = 0; i < 5; ++i) {
      std::string row = s.rowText(c.labelRows[i]);
      EXPECT_EQ(row.substr(9, 2), labels[i]) << c.name << " label " << labels[i];
      EXPECT_EQ(row.substr(62, 2), labels[i]) << c.name << " label " << labels[i];
    }
    EXPECT_EQ(s.rowText(c.promptRow).substr(c.promptColumn - 1, 31), "Press spacebar to continue ....")
        << c.name;
    EXPECT_EQ(s.cursorRow(), c.promptRow + 1) << c.name;
  }
}

// With charts=fit, a chart whose bars all stay in sight is the chart as it always was, pixel for
// pixel and cell for cell: the highest bar at the top (VGA 70, EGA 76 below the row that the
// prompt scrolls away, CGA 100), the others of every height from 0 up.
TEST(BarChart, AFitChartWhoseBarsFitIsTheSameChart) {
  struct Case {
    const char* name;
    float highest;
    const char* selection;
  } cases[] = {
      {"vga", 70, "all"}, {"ega", 76, "all"}, {"cga", 100, "all"}, {"vga", 70, "low"}, {"ega", 1, "high"}};
  for (const Case& c : cases) {
    std::string name = std::string(c.name) + " " + c.selection + " " + std::to_string(c.highest);
    Rig specified(c.name), fit(c.name);
    fit.machine.settings.charts = ChartFit::Fit;
    for (Rig* r : {&specified, &fit}) {
      for (size_t n = 1; n <= 49; ++n)
        r->state.frequency.chartValues[n] = std::floor(c.highest * static_cast<float>(n - 1) / 48);
      r->state.chart.selection = selectionNamed(c.selection);
      r->state.chart.lowestCount = 0;
      r->state.chart.highestCount = c.highest;
      r->state.chart.band = 20;
    }
    const Screen& a = specified.chart();
    const Screen& b = fit.chart();
    EXPECT_EQ(a.pixels(), b.pixels()) << name;
    for (int row = 1; row <= a.rows(); ++row)
      EXPECT_EQ(a.rowText(row), b.rowText(row)) << name << " row " << row;
  }
}

// With charts=fit, counts of a long history (here 100 for most numbers, 172 for number 7 and 86
// for number 8) scale bars and scale together: the highest bar just reaches the top of what is
// seen, half of it stands half as high, and the labels are round counts on the rows where bars of
// those counts end, three text rows apart or more, up to row 5. Worked out by hand: VGA 350 / 172
// pixels a count, labels every 25; EGA 266 / 172 (the top row of 14 pixels scrolls away), every
// 50; CGA 150 / 172, every 50.
TEST(BarChart, ChartsFitTheirCountsInEachAdapter) {
  struct Label {
    int row;
    const char* text;
  };
  struct Case {
    const char* name;
    int scrolled;               // pixel rows that the prompt's line end moved the picture up
    int top86, top100;          // the top pixel row of a bar of 86 and of 100, before any scroll
    std::vector<Label> labels;  // as the chart waits
  } cases[] = {
      {"vga", 0, 175, 147, {{19, "25"}, {16, "50"}, {13, "75"}, {10, "100"}, {7, "125"}}},
      {"ega", 14, 147, 125, {{14, "50"}, {8, "100"}}},
      {"cga", 0, 75, 63, {{14, "50"}, {8, "100"}}},
  };
  for (const Case& c : cases) {
    Rig r(c.name);
    r.machine.settings.charts = ChartFit::Fit;
    r.values(100);
    r.state.frequency.chartValues[7] = 172;
    r.state.frequency.chartValues[8] = 86;
    r.state.chart.selection = ChartSelection::All;
    r.state.chart.bonusFlag = BonusFlag::With;
    const Screen& s = r.chart();
    const int up = c.scrolled;
    EXPECT_NE(s.pixel(barLeft(7) + 3, 0), 0) << c.name << ": the highest bar reaches the top";
    EXPECT_NE(s.pixel(barLeft(7), 100), 0) << c.name;
    const int inside = static_cast<int>(adapterValues(r.state.chart.adapter).baseLine) - 10 - up;
    EXPECT_EQ(barTop(s, barLeft(8) + 3, inside), c.top86 - up) << c.name;
    EXPECT_EQ(barTop(s, barLeft(20) + 3, inside), c.top100 - up) << c.name;
    EXPECT_EQ(s.pixel(barLeft(20) + 3, c.top100 - up - 1), 0) << c.name;
    for (int row = 1; row <= s.rows(); ++row) {
      std::string left = s.rowText(row).substr(0, 12), right = s.rowText(row).substr(62);
      std::string wantLeft(12, ' '), wantRight(18, ' ');
      for (const Label& l : c.labels)
        if (l.row == row) {
          const std::string t = l.text;
          wantLeft.replace(11 - t.size(), t.size(), t);
          wantRight.replace(0, t.size(), t);
        }
      if (row == 3 - up / 14 || row == 4 - up / 14) continue;  // the title and period lines
      EXPECT_EQ(left, wantLeft) << c.name << " row " << row;
      EXPECT_EQ(right, wantRight) << c.name << " row " << row;
    }
    // Everything but the scale is as the chart always shows it.
    Rig specified(c.name);
    specified.state = r.state;
    specified.state.carry = {};
    specified.values(100);
    specified.state.frequency.chartValues[7] = 172;
    specified.state.frequency.chartValues[8] = 86;
    specified.state.chart.selection = ChartSelection::All;
    specified.state.chart.bonusFlag = BonusFlag::With;
    const Screen& a = specified.chart();
    for (int row = 1; row <= s.rows(); ++row)
      EXPECT_EQ(a.rowText(row).substr(12, 50), s.rowText(row).substr(12, 50)) << c.name << " row " << row;
    EXPECT_EQ(a.cursorRow(), s.cursorRow()) << c.name;
  }
}

// Stubs stay stubs in a fitted chart, and its scale is the same whatever the selection.
TEST(BarChart, AFitChartKeepsItsStubs) {
  Rig r("vga");
  r.machine.settings.charts = ChartFit::Fit;
  for (size_t n = 1; n <= 49; ++n)
    r.state.frequency.chartValues[n] = static_cast<float>(94 + (n - 1) * 78 / 48);
  r.state.chart.lowestCount = 94;
  r.state.chart.highestCount = 172;
  r.state.chart.band = 10;
  r.state.chart.selection = ChartSelection::Low;
  const Screen& s = r.chart();
  EXPECT_EQ(barTop(s, barLeft(1) + 3, 350), 350 - 191);  // 94 counts at 350 / 172 a count: 191.3
  EXPECT_EQ(barTop(s, barLeft(49) + 3, 350), 346);
  EXPECT_EQ(s.rowText(19).substr(9, 2), "25");
}

TEST(BarChart, TitleIsDrawnInTheTopAttributeOverTallBars) {
  Rig r("vga");
  r.values(70);  // every bar reaches row 0, through the title rows
  r.state.chart.selection = ChartSelection::All;
  r.state.chart.bonusFlag = BonusFlag::With;
  const Screen& s = r.chart();
  const std::string title = "Frequency Distribution Chart   All Numbers Drawn   With Bonus Numbers";
  EXPECT_EQ(s.rowText(3).substr(3, title.size()), title);
  // Text row 3 is pixel rows 32 to 47; column c is pixel columns 8 (c - 1) to 8 (c - 1) + 7.
  for (size_t i = 0; i < title.size(); ++i) {
    const std::uint8_t* glyph = glyphRows(16, static_cast<unsigned char>(title[i]));
    int left = 8 * (3 + static_cast<int>(i));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        int want = (glyph[y] & (0x80 >> x)) ? 15 : 0;
        ASSERT_EQ(s.pixel(left + x, 32 + y), want) << "'" << title[i] << "' at " << x << "," << y;
      }
  }
  EXPECT_EQ(s.pixel(96, 64), 1);  // the bar goes on between the text rows
  EXPECT_EQ(s.pixel(96, 0), 1);
}

TEST(BarChart, CaptionsByBonusFlagAndMark) {
  struct Case {
    const char* flag;
    const char* mark;
    const char* caption;
  } cases[] = {
      {"Y", "", "   With Bonus Numbers"},
      {"N", "", "   Without Bonus Numbers"},
      {"Y", "N", "   Just Bonus Numbers"},
      {"", "", "(kept)"},
      {"N", "N", "(kept)"},
  };
  for (const Case& c : cases) {
    Rig r("vga");
    r.state.chart.bonusFlag = bonusFlagNamed(c.flag);
    r.state.chart.bonusOnly = std::string_view(c.mark) == "N";
    r.state.carry.chartCaption = "(kept)";
    r.chart();
    EXPECT_EQ(r.state.carry.chartCaption, c.caption) << c.flag << "/" << c.mark;
  }
}

TEST(BarChart, WaitsForTheSpaceBarThenEmptiesTheSettingsAndReturnsToText) {
  Rig r("vga");
  r.state.chart.selection = ChartSelection::All;
  r.state.chart.bonusFlag = BonusFlag::With;
  r.state.chart.bonusOnly = true;
  r.state.chart.lowestCount = 3;
  r.machine.screen.enterMode(12);
  r.keyboard.type("q\n");
  r.keyboard.press(key::Special);
  r.keyboard.type(" z");
  barChart(r.machine, r.state.frequency, r.state.chart, r.state.carry);
  EXPECT_EQ(r.keyboard.keys.size(), 1u);  // "z" is left for the menu
  EXPECT_EQ(r.state.chart.selection, ChartSelection::None);
  EXPECT_EQ(r.state.chart.bonusFlag, BonusFlag::None);
  EXPECT_FALSE(r.state.chart.bonusOnly);
  EXPECT_EQ(r.state.chart.lowestCount, 3);
  EXPECT_FALSE(r.machine.screen.graphics());
  EXPECT_EQ(r.machine.screen.rows(), 25);
  EXPECT_EQ(trimmed(r.machine.screen, 26), "");
  EXPECT_EQ(trimmed(r.machine.screen, 3), "");
  EXPECT_EQ(r.state.carry.selectionTitle, " All Numbers Drawn");
}

TEST(BarChart, PeriodWithMonthsOutsideTheTable) {
  Rig r("vga");
  r.state.frequency.range = {1990, 0, 1992, 13};
  const Screen& s = r.chart();
  EXPECT_EQ(trimmed(s, 4), "   Covering the period from   1990  to   1992");
}

TEST(BarChart, DrawingOnTheTextScreenFails) {
  Rig r("");  // a display mode outside 0 to 3 leaves every setting empty
  r.machine.screen.enterMode(static_cast<float>(adapterValues(r.state.chart.adapter).screenMode));
  r.keyboard.type(" ");
  EXPECT_THROW(barChart(r.machine, r.state.frequency, r.state.chart, r.state.carry), RuntimeFailure);
  EXPECT_FALSE(r.machine.screen.graphics());
  EXPECT_EQ(r.state.carry.colourCounter, 1);  // the first bar failed
  EXPECT_EQ(r.keyboard.keys.size(), 1u);
  EXPECT_TRUE(r.display.shots.empty());
}

TEST(BarChart, DisplayModeFourEndsOnTheErrorScreenInText) {
  TestMachine t;
  t.dir.write("vidsel.dat", " 4 \r\n");
  t.dir.write("numbers2.dat", "  1  2 91  1  2  3  4  5  6  7 \r\n");
  Numpick state;
  t.type("F\nA\n");
  t.machine.screen.keepTranscript(true);
  auto run = testing::runNumpickWith(t, state);
  EXPECT_TRUE(run.keysRanOut);
  EXPECT_FALSE(t.machine.screen.graphics());
  EXPECT_NE(t.grid().find("wrong graphics mode set"), std::string::npos) << t.grid();
}

}  // namespace
}  // namespace drawbank
