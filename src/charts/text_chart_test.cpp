#include "charts/text_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "charts/chart_menu.h"
#include "charts/chart_settings_test_support.h"
#include "core/failure.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::bonusFlagNamed;
using testing::selectionNamed;
using testing::TestMachine;

// Shows the text chart as the chart menu does (on a cleared screen) and takes the space bar.
void show(TestMachine& t, testing::ChartParts& state) {
  t.type(" ");
  t.machine.screen.clear();
  textChart(t.machine, state.frequency, state.chart, state.carry);
}

// The rows of a column that hold a mark, as the screen stands while the chart waits.
std::vector<int> markRows(const TestMachine& t, int column) {
  std::vector<int> rows;
  for (int r = 1; r <= 25; ++r)
    if (t.machine.screen.cell(r, column) == 'I') rows.push_back(r);
  return rows;
}

std::vector<int> span(int from, int to) {
  std::vector<int> rows;
  for (int r = from; r <= to; ++r) rows.push_back(r);
  return rows;
}

// Marks printed, counted in the transcript before the title line.
long marksPrinted(const TestMachine& t) {
  const std::string& s = t.transcript();
  std::string before = s.substr(0, s.find("Frequency"));
  return std::count(before.begin(), before.end(), 'I');
}

TEST(TextChart, ColumnHeightsWhileWaitingForTheSpaceBar) {
  // The prompt's line end on row 24 has moved everything up one row: a mark printed on row
  // 20 stands on row 19, and one printed on row 1 is gone.
  struct Case {
    float count;
    std::vector<int> visible;  // rows of column 60 (number 49)
    long printed;              // marks of number 49
  };
  const Case cases[] = {
      {0, {19}, 1},           {3, {19}, 1},
      {4, {18, 19}, 2},       {10, {17, 18, 19}, 3},
      {71, span(2, 19), 18},  {72, span(1, 19), 19},
      {79, span(1, 19), 20},  {80, span(1, 19), 20},
      {200, span(1, 19), 20}, {1000, span(1, 19), 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "count " << c.count);
    TestMachine t;
    testing::ChartParts state;
    state.frequency.chartValues[49] = c.count;
    ASSERT_NO_THROW(show(t, state));
    EXPECT_EQ(markRows(t, 60), c.visible);
    EXPECT_EQ(marksPrinted(t), 48 + c.printed);
    EXPECT_EQ(markRows(t, 59), std::vector<int>{19}) << "number 48 with count 0";
    EXPECT_EQ(t.row(20), "           0000000001111111111222222222233333333334444444444");
  }
}

TEST(TextChart, WholeScreenOfAnEmptyChart) {
  TestMachine t;
  testing::ChartParts state;
  show(t, state);
  std::vector<std::string> expected(25);
  expected[1] = "   Frequency Distribution Chart";
  expected[2] = "   Covering the period from  0  to  0";
  for (int r = 5; r <= 19; ++r) {
    // The scale: 60 on row 5 down to 4 on row 19, digits from columns 7 and 64.
    std::string value = std::to_string(4 * (20 - r));
    std::string line = std::string(6, ' ') + value;
    line.resize(62, ' ');
    line += " " + value;
    if (r == 19) line.replace(11, 49, std::string(49, 'I'));
    expected[static_cast<size_t>(r - 1)] = line;
  }
  expected[19] = "           0000000001111111111222222222233333333334444444444";
  expected[20] = "           1234567890123456789012345678901234567890123456789";
  expected[22] = "                   Press spacebar to continue ...";
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.row(r), expected[static_cast<size_t>(r - 1)]) << "row " << r;
  EXPECT_EQ(t.keyboard.taken, 1);
}

TEST(TextChart, TitleAndPeriodLines) {
  struct Case {
    const char* selection;
    const char* bonusFlag;
    const char* bonusOnlyMark;
    const char* title;
  };
  const Case cases[] = {
      {"low", "N", "", "Frequency Distribution Chart  Numbers Least Drawn    Without Bonus Numbers"},
      {"all", "Y", "N", "Frequency Distribution Chart  All Numbers Drawn    Just Bonus Numbers"},
      {"average", "Y", "", "Frequency Distribution Chart   Numbers Average Drawn    With Bonus Numbers"},
      {"high", "N", "", "Frequency Distribution Chart   Numbers Most Drawn    Without Bonus Numbers"},
      {"", "", "", "Frequency Distribution Chart  kept title kept caption"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TestMachine t;
    testing::ChartParts state;
    state.chart.selection = selectionNamed(c.selection);
    state.chart.bonusFlag = bonusFlagNamed(c.bonusFlag);
    state.chart.bonusOnly = std::string_view(c.bonusOnlyMark) == "N";
    state.carry.selectionTitle = "kept title";
    state.carry.chartCaption = " kept caption";
    state.frequency.range = {1991, 3, 1992, 5};
    show(t, state);
    EXPECT_EQ(t.row(2), std::string("   ") + c.title);
    EXPECT_EQ(t.row(3), "   Covering the period from March 1991  to May 1992");
    EXPECT_EQ(state.chart.selection, ChartSelection::None);
    EXPECT_EQ(state.chart.bonusFlag, BonusFlag::None);
    EXPECT_FALSE(state.chart.bonusOnly);
  }
}

TEST(TextChart, MonthsWithoutANameShowAnEmptyName) {
  for (float month : {0.0f, 0.4f, 12.6f, 13.0f, -1.0f, 1e9f}) {
    SCOPED_TRACE(::testing::Message() << "month " << month);
    TestMachine t;
    testing::ChartParts state;
    state.frequency.range = {1991, month, 1992, month};
    ASSERT_NO_THROW(show(t, state));
    EXPECT_EQ(t.row(3), "   Covering the period from  1991  to  1992");
  }
}

TEST(TextChart, SelectionLeavesNumbersOut) {
  // Counts 0, 1, ..., 9, 0, 1, ...: lowest 0, highest 9, band 2 (low up to 2, high from 7).
  struct Case {
    const char* selection;
    int from, to;  // the counts shown
  };
  const Case cases[] = {{"low", 0, 2}, {"average", 2, 7}, {"high", 7, 9}, {"all", 0, 9}, {"", 0, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    TestMachine t;
    testing::ChartParts state;
    for (int n = 1; n <= 49; ++n)
      state.frequency.chartValues[static_cast<size_t>(n)] = static_cast<float>(n % 10);
    state.chart.selection = selectionNamed(c.selection);
    state.chart.lowestCount = 0;
    state.chart.highestCount = 9;
    state.chart.band = 2;
    show(t, state);
    for (int n = 1; n <= 49; ++n) {
      int count = n % 10;
      bool shown = count >= c.from && count <= c.to;
      EXPECT_EQ(t.machine.screen.cell(19, n + 11) == 'I', shown) << "number " << n;
    }
    EXPECT_EQ(t.row(21), "           1234567890123456789012345678901234567890123456789");
  }
}

TEST(TextChart, AverageWithNoRoomShowsNoNumber) {
  TestMachine t;
  testing::ChartParts state;
  for (int n = 1; n <= 49; ++n)
    state.frequency.chartValues[static_cast<size_t>(n)] = static_cast<float>(n % 3);
  state.chart.selection = ChartSelection::Average;
  state.chart.lowestCount = 0;
  state.chart.highestCount = 2;
  state.chart.band = 2;  // lowest + band 2 > highest - band 0
  show(t, state);
  EXPECT_EQ(marksPrinted(t), 0);
  EXPECT_EQ(t.row(2), "   Frequency Distribution Chart   Numbers Average Drawn");
  EXPECT_EQ(t.row(20), "           0000000001111111111222222222233333333334444444444");
}

TEST(TextChart, TallMarksUnderTheTitleAreOverwritten) {
  TestMachine t;
  testing::ChartParts state;
  state.frequency.chartValues[7] = 79;  // column 18, inside both heading lines
  show(t, state);
  std::vector<int> rows = markRows(t, 18);
  EXPECT_EQ(rows.front(), 1) << "printed on row 2, above the title";
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 2), 0);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 3), 0);
  EXPECT_EQ(t.row(2), "   Frequency Distribution Chart");
}

// With charts=fit, a chart whose columns all stay in sight while it waits (at most 75: 19 marks,
// the top one on row 2 before the prompt's scroll) is the chart as it always was.
TEST(TextChart, AFitChartWhoseColumnsFitIsTheSameChart) {
  for (float highest : {0.0f, 3.0f, 75.0f}) {
    SCOPED_TRACE(::testing::Message() << "highest " << highest);
    TestMachine specified, fit;
    fit.machine.settings.charts = ChartFit::Fit;
    for (TestMachine* t : {&specified, &fit}) {
      testing::ChartParts state;
      for (size_t n = 1; n <= 49; ++n)
        state.frequency.chartValues[n] = std::floor(highest * static_cast<float>(n - 1) / 48);
      state.chart.selection = ChartSelection::All;
      t->machine.screen.keepTranscript(true);
      show(*t, state);
    }
    EXPECT_EQ(specified.grid(), fit.grid());
    EXPECT_EQ(specified.transcript(), fit.transcript());
  }
}

// With charts=fit, the counts of a long history (100 for most numbers, 172 for number 49, 86 for
// number 48) fit: the highest column is 19 marks from row 19 up to row 1 as the chart waits, the
// others in proportion (172 / 18 counts a row), and the scale names round counts where columns
// of those counts end: 20, 40 ... 140, every second row.
TEST(TextChart, AFitChartFitsTheCountsOfALongHistory) {
  TestMachine t;
  t.machine.settings.charts = ChartFit::Fit;
  testing::ChartParts state;
  for (size_t n = 1; n <= 49; ++n) state.frequency.chartValues[n] = 100;
  state.frequency.chartValues[49] = 172;
  state.frequency.chartValues[48] = 86;
  state.chart.selection = ChartSelection::All;
  show(t, state);
  EXPECT_EQ(markRows(t, 60), span(1, 19)) << "172: 18 rows up";
  EXPECT_EQ(markRows(t, 59), span(10, 19)) << "86: 9 rows up";
  EXPECT_EQ(markRows(t, 20), span(9, 19)) << "100: 10 rows up";
  struct Label {
    int row;  // as the chart waits
    const char* value;
  } labels[] = {{17, "20"}, {15, "40"}, {13, "60"}, {11, "80"}, {9, "100"}, {7, "120"}, {5, "140"}};
  for (int row = 4; row <= 19; ++row) {
    std::string want = "";
    for (const Label& l : labels)
      if (l.row == row) want = l.value;
    const std::string text = t.machine.screen.rowText(row);
    EXPECT_EQ(text.substr(6, 3), (want + "   ").substr(0, 3)) << "row " << row;
    EXPECT_EQ(text.substr(63, 3), (want + "   ").substr(0, 3)) << "row " << row;
  }
  EXPECT_EQ(t.row(2).substr(0, 50), "   Frequency Distribution Chart  All Numbers Drawn");
  EXPECT_EQ(t.row(20), "           0000000001111111111222222222233333333334444444444");
  EXPECT_EQ(t.row(23), "                   Press spacebar to continue ...");
}

TEST(TextChart, WaitsForTheSpaceBar) {
  TestMachine t;
  testing::ChartParts state;
  state.chart.selection = ChartSelection::All;
  t.type("q\n");
  EXPECT_THROW(textChart(t.machine, state.frequency, state.chart, state.carry), ProgramStop)
      << "only the space bar ends the chart";
  EXPECT_EQ(state.chart.selection, ChartSelection::All);
}

}  // namespace
}  // namespace drawbank
