/*
 * Runs the whole chart dialogue on a test machine and compares what reaches the screen and the
 * printer. The keys are typed before the call, since patternChart returns only after it has read
 * the printer answer and the closing space. The counts are set directly instead of being counted
 * from draws, and one table of expected lines serves both the screen test and, with two entries
 * changed, the printer test.
 */
#include "charts/pattern_chart.h"

#include <gtest/gtest.h>

#include "charts/chart_settings_test_support.h"
#include "core/credits.h"
#include "core/failure.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::bonusFlagNamed;
using testing::selectionNamed;
using testing::TestMachine;

// Number n drawn n % 7 times as a main number; 7 twelve times as a main number and 3 times
// as the bonus number.
testing::ChartParts countedState(const char* bonusFlag) {
  // The two bonus counts make the variants differ in just two places: 7 shows 12 or 15, and 49
  // shows 0 or 1.
  testing::ChartParts state;
  for (size_t n = 1; n <= 49; ++n) state.frequency.mainCounts[n] = static_cast<float>(n % 7);
  state.frequency.mainCounts[7] = 12;
  state.frequency.bonusCounts[7] = 3;
  state.frequency.bonusCounts[49] = 1;
  state.chart.bonusFlag = bonusFlagNamed(bonusFlag);
  return state;
}

// An entry starts every 14 characters and its count takes the three characters from offset 9 on,
// which the tests below use to find a count within a line.
const char* const kWithoutBonus[] = {
    "Num  1 :   1  Num 11 :   4  Num 21 :   0  Num 31 :   3  Num 41 :   6",
    "Num  2 :   2  Num 12 :   5  Num 22 :   1  Num 32 :   4  Num 42 :   0",
    "Num  3 :   3  Num 13 :   6  Num 23 :   2  Num 33 :   5  Num 43 :   1",
    "Num  4 :   4  Num 14 :   0  Num 24 :   3  Num 34 :   6  Num 44 :   2",
    "Num  5 :   5  Num 15 :   1  Num 25 :   4  Num 35 :   0  Num 45 :   3",
    "Num  6 :   6  Num 16 :   2  Num 26 :   5  Num 36 :   1  Num 46 :   4",
    "Num  7 :  12  Num 17 :   3  Num 27 :   6  Num 37 :   2  Num 47 :   5",
    "Num  8 :   1  Num 18 :   4  Num 28 :   0  Num 38 :   3  Num 48 :   6",
    "Num  9 :   2  Num 19 :   5  Num 29 :   1  Num 39 :   4  Num 49 :   0",
    "Num 10 :   3  Num 20 :   6  Num 30 :   2  Num 40 :   5  Num 50 :   0",
};

TEST(PatternChart, ScreenWithoutBonusNumbers) {
  TestMachine t;
  testing::ChartParts state = countedState("N");
  // Leftovers from an earlier chart: any entry that is not rewritten, number 50 included, would
  // show a 9.
  state.frequency.chartValues.fill(9);
  // The answer with its Enter, then the space that ends the chart.
  t.type("n\n ");
  patternChart(t.machine, state.frequency, state.chart, state.carry);
  // The prompt's line end on row 24 moved the screen up one row.
  const std::string expected[] = {
      "--------------",
      "",
      "This sections displays the number pattern for winning #s that have",
      "been entered. The amount of times each number has been picked is",
      "displayed as in the chart below.",
      "",
      "Do you have a printer online [Y]es or [N]o : ? n",
      "",
      "",
      "Number Chart Without Bonus Numbers",
      "",
      kWithoutBonus[0],
      kWithoutBonus[1],
      kWithoutBonus[2],
      kWithoutBonus[3],
      kWithoutBonus[4],
      kWithoutBonus[5],
      kWithoutBonus[6],
      kWithoutBonus[7],
      kWithoutBonus[8],
      kWithoutBonus[9],
      "",
      "Press spacebar to continue",
      "",
      "",
  };
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.row(r), expected[r - 1]) << "row " << r;
  // The transcript keeps the blank at the end of this line, while the row compared above comes
  // without it.
  EXPECT_NE(t.transcript().find("been entered. The amount of times each number has been picked is \n"),
            std::string::npos);
  EXPECT_EQ(t.transcript().find("Number Pattern\n"), 1u) << "after the clear";
  EXPECT_EQ(t.printer.bytes, "");
  EXPECT_EQ(state.carry.chartCaption, "Without Bonus Numbers");
  EXPECT_EQ(state.frequency.chartValues[7], 12.0f);
  EXPECT_EQ(state.frequency.chartValues[50], 0.0f);
  EXPECT_EQ(state.chart.bonusFlag, BonusFlag::Without) << "the pattern chart keeps the bonus flag";
}

TEST(PatternChart, PrintedCopyWithBonusNumbers) {
  TestMachine t;
  testing::ChartParts state = countedState("Y");
  t.type("Y\n ");
  patternChart(t.machine, state.frequency, state.chart, state.carry);
  std::string lines[10];
  for (int i = 0; i < 10; ++i) lines[i] = kWithoutBonus[i];
  lines[6].replace(9, 3, " 15");   // 12 + 3
  lines[8].replace(65, 3, "  1");  // 49: 0 + 1
  std::string expected = "\r\nNumber Chart With Bonus Numbers\r\n\r\n\r\n";
  for (const std::string& line : lines) expected += line + "\r\n";
  // The end of the page: an empty line, the credit line, another empty line and the form feed.
  expected += "\r\n" + std::string(kCreditLine) + "\r\n\r\n\f\r\n";
  EXPECT_EQ(t.printer.bytes, expected);
  EXPECT_EQ(t.printer.closes, 1) << "the form feed ends the page";
  EXPECT_EQ(t.row(10), "Number Chart With Bonus Numbers");
  EXPECT_EQ(t.row(18), lines[6]);
  EXPECT_EQ(t.row(21), lines[9]);
}

TEST(PatternChart, PrinterAnswers) {
  struct Case {
    const char* answer;
    bool printed;
  };
  // Blanks around the answer do not matter, but the spelling must match one of the listed forms
  // exactly: "yES" prints, "YEs" does not. Whatever is not listed, the empty answer included,
  // means no printer.
  const Case cases[] = {{"Y", true},    {"y", true},       {"Yes", true}, {"yes", true}, {"YES", true},
                        {"yES", true},  {"  yes  ", true}, {"N", false},  {"no", false}, {"", false},
                        {"YEs", false}, {"ye", false},     {"j", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
    TestMachine t;
    testing::ChartParts state = countedState("N");
    t.type(std::string(c.answer) + "\n ");
    patternChart(t.machine, state.frequency, state.chart, state.carry);
    EXPECT_EQ(!t.printer.bytes.empty(), c.printed);
  }
}

TEST(PatternChart, EmptyTableShowsZerosInBothVariants) {
  for (const char* flag : {"N", "Y"}) {
    SCOPED_TRACE(flag);
    TestMachine t;
    testing::ChartParts state;
    state.chart.bonusFlag = bonusFlagNamed(flag);
    // An empty answer keeps the printer out of it; the space then ends the chart.
    t.type("\n ");
    patternChart(t.machine, state.frequency, state.chart, state.carry);
    for (int r = 12; r <= 21; ++r) {
      std::string row = t.row(r);
      // Five entries make 12 + 4 * 14 = 68 characters. The loop below steps through them at 0, 14,
      // 28, 42 and 56, so the last count read ends exactly at the end of the row.
      EXPECT_EQ(row.size(), 68u) << "row " << r;
      for (size_t at = 0; at < row.size(); at += 14) EXPECT_EQ(row.substr(at + 9, 3), "  0") << row;
    }
  }
}

TEST(PatternChart, PrinterNotReadyIsARunTimeFailure) {
  TestMachine t;
  testing::ChartParts state = countedState("N");
  // The "y" below is needed to reach the printer at all. patternChart catches nothing, so the
  // failure passes to its caller after the screen chart is drawn and before the closing space is
  // read.
  t.printer.failAtWrite = 1;
  t.type("y\n ");
  EXPECT_THROW(patternChart(t.machine, state.frequency, state.chart, state.carry), RuntimeFailure);
}

}  // namespace
}  // namespace drawbank
