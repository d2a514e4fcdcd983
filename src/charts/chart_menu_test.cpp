/*
 * Checks the chart menu from the inside out. The first tests call the answer table, the chart
 * preparation and the adapter values directly, case by case. The later ones run the whole menu
 * loop on a test machine, with all keys typed beforehand, and look at the screen, the transcript
 * and the state the loop leaves. Such a key string must also serve the waits of the charts and end
 * in an answer that leaves the menu, unless the test expects an exception.
 */
#include "charts/chart_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "charts/chart_settings_test_support.h"
#include "core/failure.h"
#include "numpick/numpick_state.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::bonusFlagNamed;
using testing::selectionNamed;
using testing::TestMachine;

TEST(ChartMenu, EachAnswerSetsTheChartSettings) {
  using N = ChartNext;
  struct Case {
    const char* answer;
    const char* selection;
    const char* bonusFlag;
    // A text, so that "was" can stand beside the real mark: "N" means bonusOnly is true.
    const char* bonusOnlyMark;
    ChartNext next;
  };
  // "was" marks a value left as it stood before the answer.
  const Case cases[] = {
      {"a", "low", "Y", "was", N::Display},       {"A", "low", "Y", "was", N::Display},
      {"b", "average", "Y", "was", N::Display},   {"B", "average", "Y", "was", N::Display},
      {"c", "high", "Y", "was", N::Display},      {"C", "high", "Y", "was", N::Display},
      {"d", "all", "Y", "was", N::Display},       {"D", "all", "Y", "was", N::Display},
      {"e", "low", "N", "was", N::Display},       {"E", "low", "N", "was", N::Display},
      {"f", "average", "N", "was", N::Display},   {"F", "average", "N", "was", N::Display},
      {"g", "high", "N", "was", N::Display},      {"G", "high", "N", "was", N::Display},
      {"h", "all", "N", "was", N::Display},       {"H", "all", "N", "was", N::Display},
      {"i", "all", "Y", "N", N::Display},         {"I", "all", "Y", "N", N::Display},
      {"j", "was", "N", "was", N::PatternChart},  {"J", "was", "N", "was", N::PatternChart},
      {"k", "was", "Y", "was", N::PatternChart},  {"K", "was", "Y", "was", N::PatternChart},
      {"l", "was", "was", "was", N::StartVidsel}, {"L", "was", "was", "was", N::StartVidsel},
      {"m", "was", "was", "was", N::MainMenu},    {"M", "was", "was", "was", N::MainMenu},
      {"", "was", "was", "was", N::MainMenu},     {"low", "was", "was", "was", N::Display},
      {"x", "was", "was", "was", N::Display},     {"AA", "was", "was", "was", N::Display},
      {"N", "was", "was", "was", N::Display},     {"Z", "was", "was", "was", N::Display},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
    // From two starting settings, so that a value the answer must leave cannot pass by chance.
    ChartSettings other;
    other.selection = ChartSelection::High;
    other.bonusFlag = BonusFlag::Without;
    other.bonusOnly = true;
    // One start alone would hide mistakes: G writes High and Without, which `other` already holds,
    // so only the default start shows that G sets them. The second start in turn shows that J
    // keeps a selection of High.
    for (const ChartSettings& start : {ChartSettings{}, other}) {
      // A fresh copy for each round, since the call changes it and `start` is still needed for the
      // comparison.
      ChartSettings chart = start;
      EXPECT_EQ(applyChartAnswer(c.answer, chart), c.next);
      auto was = [](std::string_view v) { return v == "was"; };
      // Where the table says "was", the expected value comes from the start and not from a name,
      // so selectionNamed never sees that word.
      EXPECT_EQ(chart.selection, was(c.selection) ? start.selection : selectionNamed(c.selection));
      EXPECT_EQ(chart.bonusFlag, was(c.bonusFlag) ? start.bonusFlag : bonusFlagNamed(c.bonusFlag));
      EXPECT_EQ(chart.bonusOnly,
                was(c.bonusOnlyMark) ? start.bonusOnly : std::string_view(c.bonusOnlyMark) == "N");
    }
  }
}

TEST(ChartMenu, ChartPreparationAndBand) {
  struct Case {
    const char* name;
    const char* bonusFlag;
    const char* bonusOnlyMark;
    // Number 7 alone may differ from the rest. It supplies the highest count and number 1 the
    // lowest, so two chart values are enough to follow each case.
    float main;  // main count of every number but 7
    float main7;
    float bonus;   // bonus count of every number
    float value7;  // expected chart value of 7 (and value1 of number 1)
    float value1;
    float lowest, highest, band;
  };
  // Before each case: lowest 1, highest 2, band 3 and every chart value -1.
  const Case cases[] = {
      {"main, highest 14", "N", "", 4, 14, 5, 14, 4, 4, 14, 2},
      {"main, highest 15", "N", "", 4, 15, 5, 15, 4, 4, 15, 3},
      {"main, highest 4", "N", "", 2, 4, 5, 4, 2, 2, 4, 0},
      {"with bonus, highest 14", "Y", "", 1, 9, 5, 14, 6, 6, 14, 1},
      {"with bonus, highest 19", "Y", "", 1, 9, 10, 19, 11, 11, 19, 1},
      {"with bonus, highest 20", "Y", "", 1, 10, 10, 20, 11, 11, 20, 2},
      {"all zero", "N", "", 0, 0, 0, 0, 0, 0, 0, 0},
      {"all zero with bonus", "Y", "", 0, 0, 0, 0, 0, 0, 0, 0},
      {"lowest stays 99", "N", "", 120, 130, 0, 130, 120, 99, 130, 26},
      {"bonus alone keeps lowest, highest and band", "Y", "N", 4, 14, 5, 5, 5, 1, 2, 3},
      {"empty flag leaves everything", "", "", 4, 14, 5, -1, -1, 1, 2, 3},
      {"flag N ignores the bonus-only mark", "N", "N", 4, 14, 5, 14, 4, 4, 14, 2},
  };
  // Worked through for "with bonus, highest 19": number 7 has 9 + 10 = 19, the others 1 + 10 = 11,
  // and a tenth of 19 rounds down to a band of 1. One more main count for number 7 gives 20 and a
  // band of 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrequencyState f;
    for (size_t n = 1; n <= 49; ++n) {
      f.mainCounts[n] = c.main;
      f.bonusCounts[n] = c.bonus;
    }
    f.mainCounts[7] = c.main7;
    // No count can be -1, so a -1 found afterwards proves that the preparation did not touch the
    // chart values, as the case with the empty flag expects.
    f.chartValues.fill(-1.0f);
    ChartSettings chart;
    chart.bonusFlag = bonusFlagNamed(c.bonusFlag);
    chart.bonusOnly = std::string_view(c.bonusOnlyMark) == "N";
    // These three stand in for an earlier chart. The bonus-only case and the empty flag must hand
    // back exactly 1, 2 and 3, while the other cases must overwrite them.
    chart.lowestCount = 1;
    chart.highestCount = 2;
    chart.band = 3;
    prepareChart(f, chart);
    EXPECT_EQ(f.chartValues[7], c.value7);
    EXPECT_EQ(f.chartValues[1], c.value1);
    // The last number must be filled too, which a loop stopping one short would miss.
    EXPECT_EQ(f.chartValues[49], c.value1);
    EXPECT_EQ(chart.lowestCount, c.lowest);
    EXPECT_EQ(chart.highestCount, c.highest);
    EXPECT_EQ(chart.band, c.band);
  }
}

// Only the four values vidsel writes name an adapter; every other value fails at the first chart.
TEST(ChartMenu, DisplayModeOfEachFileValue) {
  struct Case {
    float value;
    // Empty for a file value that names no adapter. This is not the same as DisplayAdapter::None,
    // the valid value 0.
    std::optional<DisplayAdapter> adapter;
    int screenMode;
    float baseLine, barScale, labelShift;
    // Empty for a usable value, otherwise the full message that the first chart throws.
    const char* fault;
  };
  // The values sit close to the borders on purpose. Minus zero compares equal to 0 and is
  // accepted. 2.0000002f is the next float above 2: it must be refused although the message prints
  // it as plain 2, so the comparison has to be exact.
  const Case cases[] = {
      {0, DisplayAdapter::None, 0, 0, 0, 0, ""},
      {-0.0f, DisplayAdapter::None, 0, 0, 0, 0, ""},
      {1, DisplayAdapter::Vga, 12, 350, 5, 0, ""},
      {2, DisplayAdapter::Ega, 9, 280, 3.5f, 1, ""},
      {3, DisplayAdapter::Cga, 2, 150, 1.5f, 1, ""},
      {4, std::nullopt, 0, 0, 0, 0,
       "vidsel.dat: the display mode 4 is not 0, 1, 2 or 3 (vidsel chooses one)"},
      {-1, std::nullopt, 0, 0, 0, 0,
       "vidsel.dat: the display mode -1 is not 0, 1, 2 or 3 (vidsel chooses one)"},
      {1.5f, std::nullopt, 0, 0, 0, 0,
       "vidsel.dat: the display mode 1.5 is not 0, 1, 2 or 3 (vidsel chooses one)"},
      {2.0000002f, std::nullopt, 0, 0, 0, 0,
       "vidsel.dat: the display mode 2 is not 0, 1, 2 or 3 (vidsel chooses one)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "display mode " << c.value);
    const DisplayMode mode = displayModeOf(c.value);
    EXPECT_EQ(mode.adapter, c.adapter);
    EXPECT_EQ(mode.fault, c.fault);
    // adapterValues needs an adapter to look up, so for a refused value the adapter and the
    // message are all there is to check; the zeros in those rows are fillers.
    if (!mode.adapter) continue;
    const AdapterValues& v = adapterValues(*mode.adapter);
    EXPECT_EQ(v.adapter, *mode.adapter);
    EXPECT_EQ(v.fileValue, c.value);
    EXPECT_EQ(v.screenMode, c.screenMode);
    EXPECT_EQ(v.baseLine, c.baseLine);
    EXPECT_EQ(v.barScale, c.barScale);
    EXPECT_EQ(v.labelShift, c.labelShift);
  }
}

// Written out again and not shared with the menu code, so that a changed menu line fails here.
// Entry 0 is screen row 1; the empty first and last entries are the blank lines around the box.
const char* const kMenuRows[] = {
    "",
    "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    "%%%%%                   View Charts Menu                        %%%%%",
    "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    "%%%%%     Barcharts           %%%        Barcharts              %%%%%",
    "%%%%% With Bonus Numbers      %%%   Without Bonus Numbers       %%%%%",
    "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    "%%%%% (A) low numbers         %%%   (E) Low numbers             %%%%%",
    "%%%%% (B) Average Numbers     %%%   (F) Average Numbers         %%%%%",
    "%%%%% (C) High Numbers        %%%   (G) High Numbers            %%%%%",
    "%%%%% (D) All Numbers         %%%   (H) All Numbers             %%%%%",
    "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    "%%%%%               Other Options Available ....                %%%%%",
    "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    "%%%%%         (I)   View Bonus Number Barchart                  %%%%%",
    "%%%%%         (J)   View Normal Chart, no Bonus Numbers         %%%%%",
    "%%%%%         (K)   View Normal Chart, with Bonus Numbers       %%%%%",
    "%%%%%         (L)   Change Graphics Mode for display            %%%%%",
    "%%%%%         (M)   Return to Main Menu                         %%%%%",
    "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
    "",
};

TEST(ChartMenu, ScreenAndReturnToTheMainMenu) {
  // The empty answer, Enter alone, leaves the menu just as M does.
  for (const char* answer : {"M", "m", ""}) {
    SCOPED_TRACE(std::string("answer \"") + answer + "\"");
    TestMachine t;
    Numpick state;
    // Set beforehand, so that finding it unset at the end proves the menu did it.
    state.frequency.chartFlag = ChartScope::AllDraws;
    state.chart.bonusFlag = BonusFlag::With;
    t.type(std::string(answer) + "\n");
    chartMenu(t.machine, state.menu.display, state.frequency, state.chart, state.carry);
    for (int r = 1; r <= 21; ++r) {
      EXPECT_EQ(t.row(r), kMenuRows[r - 1]) << "row " << r;
      // Rows 2 to 20 hold the box. Its last sign is at index 68, so each of these rows is 69
      // characters wide and the right edge is straight.
      if (r > 1 && r < 21) {
        EXPECT_EQ(t.machine.screen.rowText(r).find_last_not_of(' '), 68u) << "row " << r;
      }
    }
    // The prompt takes 16 characters, so the 17th is the echoed letter, or a blank when only Enter
    // was typed.
    EXPECT_EQ(t.machine.screen.rowText(22).substr(0, 17),
              std::string("Your choice is: ") + (*answer ? answer : " "));
    // The transcript shows a cleared screen as a form feed, which must come before everything
    // else.
    EXPECT_EQ(t.transcript().find('\f'), 0u) << "the menu starts on a cleared screen";
    EXPECT_EQ(state.frequency.chartFlag, ChartScope::Unset);
    EXPECT_EQ(state.chart.bonusFlag, BonusFlag::With) << "kept on the way back to the main menu";
  }
}

TEST(ChartMenu, TheAdaptersModeIsMadeReadyOnceInAWaitWithNoKeyTyped) {
  struct Case {
    float fileValue;
    bool typedAhead;
    // The modes the display is asked to prepare, in order. It is empty for display mode 0, which
    // has no graphics, and when keys are typed ahead.
    std::vector<float> prepared;
  } cases[] = {{1, false, {12}}, {2, false, {9}}, {3, false, {2}}, {0, false, {}}, {1, true, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("display mode " + std::to_string(c.fileValue) + (c.typedAhead ? ", keys typed ahead" : ""));
    TestMachine t;
    t.keyboard.typedAhead = c.typedAhead;
    Numpick state;
    state.menu.display = displayModeOf(c.fileValue);
    t.type("M\n");  // two waits for a key: back to the main menu
    chartMenu(t.machine, state.menu.display, state.frequency, state.chart, state.carry);
    // Reading "M" and Enter takes two waits, yet the list holds one entry, so the preparation is
    // not repeated at the second.
    EXPECT_EQ(t.display.prepared, c.prepared);
    EXPECT_TRUE(t.machine.screen.pixels().empty()) << "the screen stays in text mode";
    // With nothing prepared, mode 12 is looked up only to have a valid entry to read; its size is
    // not used then.
    const ModeInfo* mode = findMode(c.prepared.empty() ? 12 : static_cast<int>(c.prepared[0]));
    const auto canvas = static_cast<size_t>(mode->width * mode->height);
    // Capacity and not size is compared: the room for the pixels is reserved, while the pixel list
    // stays empty because no graphics mode was entered.
    EXPECT_EQ(t.machine.screen.pixels().capacity(), c.prepared.empty() ? 0 : canvas) << "the canvas kept";
  }
}

TEST(ChartMenu, LStartsVidsel) {
  TestMachine t;
  Numpick state;
  t.type("L\n");
  // The test launcher throws where the real start would end numpick, so chartMenu does not return
  // normally.
  EXPECT_THROW(chartMenu(t.machine, state.menu.display, state.frequency, state.chart, state.carry),
               ProgramHandover);
  EXPECT_EQ(t.launcher.started, std::vector<std::string>{"vidsel"});
}

TEST(ChartMenu, VidselThatCannotBeStartedIsARunTimeFailure) {
  TestMachine t;
  Numpick state;
  // Makes the launcher behave as if there were no such program. The failure must come out of
  // chartMenu and not lead back to the menu.
  t.launcher.missing = {"vidsel"};
  t.type("l\n");
  EXPECT_THROW(chartMenu(t.machine, state.menu.display, state.frequency, state.chart, state.carry),
               RuntimeFailure);
}

TEST(ChartMenu, TextChartForAnAnswerOutsideTheTableThenTheMenuAgain) {
  TestMachine t;
  Numpick state;
  // A count that would show up as 12 in the chart values if they were prepared. The bonus flag is
  // still empty, so they must stay 0.
  state.frequency.mainCounts[5] = 12;
  // "x" asks for a chart, the blank ends its pause, and M leaves the menu that follows.
  t.type("x\n M\n");
  chartMenu(t.machine, state.menu.display, state.frequency, state.chart, state.carry);
  const std::string& s = t.transcript();
  size_t chart = s.find("Frequency Distribution Chart  \n");
  ASSERT_NE(chart, std::string::npos) << "neither a selection text nor a bonus text";
  // Searched from the chart onwards, because the menu shown before the chart would match as well.
  EXPECT_NE(s.find("View Charts Menu", chart), std::string::npos) << "the menu again";
  // Nothing was prepared: the chart values are still the zeros of the count.
  EXPECT_EQ(state.frequency.chartValues[5], 0.0f);
}

TEST(ChartMenu, AfterThePatternChartAnAnswerOutsideTheTableUsesItsBonusFlag) {
  TestMachine t;
  Numpick state;
  for (size_t n = 1; n <= 49; ++n) state.frequency.mainCounts[n] = 4;
  // Sets the two ways of counting far apart for number 5: 4 without the bonus numbers, 34 with
  // them.
  state.frequency.bonusCounts[5] = 30;
  t.type("J\nn\n x\n M\n");
  chartMenu(t.machine, state.menu.display, state.frequency, state.chart, state.carry);
  const std::string& s = t.transcript();
  size_t pattern = s.find("Number Chart Without Bonus Numbers\n");
  ASSERT_NE(pattern, std::string::npos);
  // Starts at the pattern chart, so the heading found belongs to the chart shown after it. The gap
  // in the heading is where a selection text would stand; J sets none.
  size_t chart = s.find("Frequency Distribution Chart      Without Bonus Numbers\n", pattern);
  EXPECT_NE(chart, std::string::npos);
  EXPECT_EQ(state.frequency.chartValues[5], 4.0f) << "prepared from the main-number counts";
  // All main counts are 4, so a highest count of 34 would mean the bonus counts had been added in.
  EXPECT_EQ(state.chart.highestCount, 4.0f);
  EXPECT_EQ(state.chart.bonusFlag, BonusFlag::None) << "emptied at the end of the text chart";
}

// Remembers the screen mode at each wait for a key.
struct ModeRecordingDisplay : Display {
  // Called while the program waits, so the list shows the order in which the user sees the text
  // screen and the chart.
  void update(const Screen& s) override { modes.push_back(s.mode().number); }
  void beep() override {}
  std::vector<int> modes;
};

TEST(ChartMenu, GraphicsDisplayModesEnterTheirScreenMode) {
  struct Case {
    float displayMode;
    int screenMode;
  };
  for (Case c : {Case{1, 12}, Case{2, 9}, Case{3, 2}}) {
    SCOPED_TRACE(::testing::Message() << "display mode " << c.displayMode);
    TestMachine t;
    ModeRecordingDisplay display;
    // A machine of its own, because the one inside TestMachine is tied to another display. It
    // shares the keyboard and the other devices, so t.type still supplies its keys.
    Machine m(t.keyboard, display, t.printer, t.clock, t.launcher, t.dir);
    Numpick state;
    state.menu.display = displayModeOf(c.displayMode);
    t.type("A\n      M\n");
    chartMenu(m, state.menu.display, state.frequency, state.chart, state.carry);
    ASSERT_FALSE(display.modes.empty());
    // The first wait is for the menu answer, when the graphics mode may be prepared but must not
    // have been entered.
    EXPECT_EQ(display.modes.front(), 0) << "the menu in text mode";
    // Looks for the mode anywhere in the list, so the test does not depend on how many waits the
    // bar chart has.
    EXPECT_NE(std::find(display.modes.begin(), display.modes.end(), c.screenMode), display.modes.end())
        << "the chart in its graphics mode";
    // chartMenu copies the adapter into the settings on entry, and it must still be there after
    // the return.
    EXPECT_EQ(adapterValues(state.chart.adapter).screenMode, c.screenMode);
  }
}

TEST(ChartMenu, DisplayModeOutsideZeroToThreeFailsAtTheFirstBar) {
  // One value above the range, one below it and one between two valid values.
  for (float mode : {4.0f, -1.0f, 1.5f}) {
    SCOPED_TRACE(::testing::Message() << "display mode " << mode);
    TestMachine t;
    Numpick state;
    state.menu.display = displayModeOf(mode);
    // The menu still opens and takes the answer; only the request for a chart brings the failure.
    t.type("A\n");
    EXPECT_THROW(chartMenu(t.machine, state.menu.display, state.frequency, state.chart, state.carry),
                 RuntimeFailure);
    // Holds because display() enters mode 0 before it throws.
    EXPECT_FALSE(t.machine.screen.graphics()) << "screen mode 0 is the text screen";
  }
}

}  // namespace
}  // namespace drawbank
