/*
 * Runs the chart menu as a loop: show the menu, turn the answer into settings and a next step,
 * prepare the chart values, draw. The settings live in the caller's ChartSettings and outlast each
 * round, so an answer that sets only some of them builds on what earlier rounds left. Preparation
 * must come before drawing, since the charts get the frequency state read-only. The loop ends on
 * the return to the main menu or when vidsel is started.
 */
#include "charts/chart_menu.h"

#include <cmath>
#include <optional>
#include <string>

#include "charts/bar_chart.h"
#include "charts/frequency.h"
#include "charts/pattern_chart.h"
#include "charts/text_chart.h"
#include "core/failure.h"
#include "core/game.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"

namespace drawbank {
namespace {

constexpr std::string_view kBoxEdge = "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%";

void menuScreen(Machine& m) {
  m.screen.clear();
  printLines(m.screen, {"",
                        kBoxEdge,
                        "%%%%%                   View Charts Menu                        %%%%%",
                        kBoxEdge,
                        "%%%%%     Barcharts           %%%        Barcharts              %%%%%",
                        "%%%%% With Bonus Numbers      %%%   Without Bonus Numbers       %%%%%",
                        kBoxEdge,
                        "%%%%% (A) low numbers         %%%   (E) Low numbers             %%%%%",
                        "%%%%% (B) Average Numbers     %%%   (F) Average Numbers         %%%%%",
                        "%%%%% (C) High Numbers        %%%   (G) High Numbers            %%%%%",
                        "%%%%% (D) All Numbers         %%%   (H) All Numbers             %%%%%",
                        kBoxEdge,
                        "%%%%%               Other Options Available ....                %%%%%",
                        kBoxEdge,
                        "%%%%%         (I)   View Bonus Number Barchart                  %%%%%",
                        "%%%%%         (J)   View Normal Chart, no Bonus Numbers         %%%%%",
                        "%%%%%         (K)   View Normal Chart, with Bonus Numbers       %%%%%",
                        "%%%%%         (L)   Change Graphics Mode for display            %%%%%",
                        "%%%%%         (M)   Return to Main Menu                         %%%%%",
                        kBoxEdge,
                        ""});
}

// Lowest count from 99 and highest count from 0 over the chart values 1 to 49.
void findLowestAndHighest(const FrequencyState& f, ChartSettings& c) {
  // The start values also bound the result: with counts of 120 and 130 the lowest stays 99 while
  // the highest becomes 130. With all counts 0, both end at 0.
  c.lowestCount = 99;
  c.highestCount = 0;
  for (size_t n = 1; n <= kHighestNumber; ++n) {
    float value = f.chartValues[n];
    if (value < c.lowestCount) c.lowestCount = value;
    if (value > c.highestCount) c.highestCount = value;
  }
}

// The band in single precision, as every number of the program.
float bandOf(float highest, float share) {
  // Rounding down makes the band 0 for small counts: a highest count of 4 with a share of 0.2
  // gives 0.8, so 0.
  float product = highest * share;
  return std::floor(product);
}

void display(Machine& m, const DisplayMode& mode, const FrequencyState& f, ChartSettings& c,
             ChartCarryOver& carry) {
  // The adapter has three states: None is a valid choice and means the text chart, an empty
  // optional means the file value named no adapter, and anything else is a graphics adapter. An
  // empty optional does not equal None, so it falls through to the second branch.
  if (mode.adapter == DisplayAdapter::None) {
    m.screen.clear();
    textChart(m, f, c, carry);
  } else if (!mode.adapter) {
    // A display mode that names no adapter leaves the screen-mode number 0: the text screen,
    // on which the bar chart could not draw its first line.
    m.screen.enterMode(0);
    // The throw comes after the change of mode, so whoever catches it finds the text screen. The
    // message was put together when the display mode was read.
    throw RuntimeFailure(mode.fault);
  } else {
    m.screen.enterMode(static_cast<float>(adapterValues(*mode.adapter).screenMode));
    barChart(m, f, c, carry);
  }
}

}  // namespace

// Compares the whole answer with the table, so "AA" or "low" matches no row and takes the
// fallback. Only the settings named in the matching row are written, and the returned step tells
// chartMenu what to do with them.
ChartNext applyChartAnswer(std::string_view answer, ChartSettings& c) {
  // What an answer sets; nothing leaves a setting as it stands.
  struct Setting {
    // Empty means "do not touch", which differs from setting ChartSelection::None or false.
    std::optional<ChartSelection> selection;
    std::optional<BonusFlag> bonusFlag;
    std::optional<bool> bonusOnly;
    ChartNext next;
  };
  using N = ChartNext;
  using S = ChartSelection;
  constexpr BonusFlag kWith = BonusFlag::With, kWithout = BonusFlag::Without;
  constexpr std::nullopt_t kAsItStands = std::nullopt;
  const Setting s =
      chooseAnswer<Setting>(answer,
                            {{{"a", "A"}, {S::Low, kWith, kAsItStands, N::Display}},
                             {{"b", "B"}, {S::Average, kWith, kAsItStands, N::Display}},
                             {{"c", "C"}, {S::High, kWith, kAsItStands, N::Display}},
                             {{"d", "D"}, {S::All, kWith, kAsItStands, N::Display}},
                             {{"e", "E"}, {S::Low, kWithout, kAsItStands, N::Display}},
                             {{"f", "F"}, {S::Average, kWithout, kAsItStands, N::Display}},
                             {{"g", "G"}, {S::High, kWithout, kAsItStands, N::Display}},
                             {{"h", "H"}, {S::All, kWithout, kAsItStands, N::Display}},
                             {{"i", "I"}, {S::All, kWith, true, N::Display}},
                             {{"j", "J"}, {kAsItStands, kWithout, kAsItStands, N::PatternChart}},
                             {{"k", "K"}, {kAsItStands, kWith, kAsItStands, N::PatternChart}},
                             {{"l", "L"}, {kAsItStands, kAsItStands, kAsItStands, N::StartVidsel}},
                             {{"m", "M", ""}, {kAsItStands, kAsItStands, kAsItStands, N::MainMenu}}},
                            // any other answer shows a chart with the settings as they are
                            {kAsItStands, kAsItStands, kAsItStands, N::Display});
  if (s.selection) c.selection = *s.selection;
  if (s.bonusFlag) c.bonusFlag = *s.bonusFlag;
  if (s.bonusOnly) c.bonusOnly = *s.bonusOnly;
  return s.next;
}

// Copies or adds up the counts into the chart values, which the charts draw from. The flag Without
// is tested first, so the bonus-only mark matters only together with With. An empty flag matches
// no branch.
void prepareChart(FrequencyState& f, ChartSettings& c) {
  if (c.bonusFlag == BonusFlag::Without) {
    for (size_t n = 1; n <= kHighestNumber; ++n) f.chartValues[n] = f.mainCounts[n];
    findLowestAndHighest(f, c);
    // A fifth of the highest count, rounded down: 14 gives 2.8 and so 2, 15 gives 3.
    c.band = bandOf(c.highestCount, 0.2f);
  } else if (c.bonusFlag == BonusFlag::With && !c.bonusOnly) {
    for (size_t n = 1; n <= kHighestNumber; ++n) f.chartValues[n] = f.mainCounts[n] + f.bonusCounts[n];
    findLowestAndHighest(f, c);
    // Only a tenth when the bonus counts are added in: 19 gives 1, 20 gives 2.
    c.band = bandOf(c.highestCount, 0.1f);
  } else if (c.bonusFlag == BonusFlag::With && c.bonusOnly) {
    // Always shown as "all": lowest, highest and band are not needed and keep their values.
    for (size_t n = 1; n <= kHighestNumber; ++n) f.chartValues[n] = f.bonusCounts[n];
  }
  // Otherwise the chart values of the last chart stand.
}

void chartMenu(Machine& m, const DisplayMode& mode, FrequencyState& frequency, ChartSettings& chart,
               ChartCarryOver& carry) {
  // Here an unusable display mode looks the same as None, which is why display() asks `mode` and
  // not this field.
  chart.adapter = mode.adapter.value_or(DisplayAdapter::None);
  // Lets the machine get the graphics mode ready during a wait for a key, while the menu itself
  // stays on the text screen. Without an adapter there is nothing to prepare.
  if (chart.adapter != DisplayAdapter::None)
    m.expectedMode = static_cast<float>(adapterValues(chart.adapter).screenMode);
  for (;;) {
    menuScreen(m);
    const std::string answer = inputText(m, "Your choice is: ", QuestionMark::None);
    switch (applyChartAnswer(answer, chart)) {
      case ChartNext::Display:
        prepareChart(frequency, chart);
        display(m, mode, frequency, chart, carry);
        break;
      case ChartNext::PatternChart:
        // No preparation here, but the bonus flag set by J or K stays in the settings, where a
        // later answer outside the table can pick it up.
        patternChart(m, frequency, chart, carry);
        break;
      case ChartNext::StartVidsel:
        m.launcher.start("vidsel");  // ends numpick; a failure to start throws
        return;
      case ChartNext::MainMenu:
        // Only the chart flag is reset on this way out; the chart settings keep their values.
        frequency.chartFlag = ChartScope::Unset;
        return;
    }
  }
}

}  // namespace drawbank
