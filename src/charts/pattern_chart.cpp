/*
 * Shows the numbers with their counts on the screen, repeats the chart on the printer if the user
 * asked for it, and waits for the space bar. The counts are those left by the last frequencyCount;
 * they are copied into the chart values, with the bonus counts added if the flag says so. Screen
 * and printer both take their lines from these values through the same routine, so the two copies
 * hold the same numbers.
 */
#include "charts/pattern_chart.h"

#include "charts/chart_settings.h"
#include "charts/frequency.h"
#include "core/channel.h"
#include "core/credits.h"
#include "core/game.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"

namespace drawbank {
namespace {

// Line r holds r, r + 10, ..., r + 40; the last line ends with the number 50, always 0.
void chartLines(Channel& channel, const TableTo<50>& values) {
  for (int r = 1; r <= 10; ++r) {
    for (int column = 0; column < 5; ++column) {
      int n = r + 10 * column;
      float number = static_cast<float>(n);
      float value = values[static_cast<size_t>(n)];
      // The first entry has no leading blanks, so a line is 12 + 4 * 14 = 68 characters wide; only
      // the fifth entry ends it.
      printUsing(channel, column == 0 ? "Num ## : ###" : "  Num ## : ###", {number, value},
                 column == 4 ? Ending::LineEnd : Ending::Continue);
    }
  }
}

}  // namespace

void patternChart(Machine& m, FrequencyState& frequency, const ChartSettings& chart, ChartCarryOver& carry) {
  m.screen.clear();
  printLines(m.screen, {"Number Pattern", "--------------", "",
                        "This sections displays the number pattern for winning #s that have",
                        "been entered. The amount of times each number has been picked is ",
                        "displayed as in the chart below.", ""});

  // "Y" and these spellings of yes mean a printer.
  const std::string answer =
      inputText(m, "Do you have a printer online [Y]es or [N]o : ", QuestionMark::Shown);
  const PrinterUse printer =
      isOneOf(answer, {"Yes", "yes", "y", "YES", "yES", "Y"}) ? PrinterUse::On : PrinterUse::Off;
  print(m.screen, {""});

  const BonusFlag flag = chart.bonusFlag;
  std::string& caption = carry.chartCaption;
  // With the flag at None neither branch runs, and the caption of the previous chart stays.
  if (flag == BonusFlag::With)
    caption = "With Bonus Numbers";
  else if (flag == BonusFlag::Without)
    caption = "Without Bonus Numbers";

  TableTo<50>& values = frequency.chartValues;
  // Covers entry 50 as well, which the loop below does not reach because the counts end at 49.
  values.fill(0.0f);
  for (size_t n = 1; n <= kHighestNumber; ++n) {
    values[n] = frequency.mainCounts[n];
    if (flag == BonusFlag::With) values[n] += frequency.bonusCounts[n];
  }

  print(m.screen, {""});
  print(m.screen, {"Number Chart ", caption});
  print(m.screen, {""});
  chartLines(m.screen, values);

  if (printer == PrinterUse::On) {
    print(m.printer, {""});
    print(m.printer, {"Number Chart ", caption});
    print(m.printer, {""});
    print(m.printer, {""});
    chartLines(m.printer, values);
    closePrintedPage(m.printer);
  }

  print(m.screen, {""});
  print(m.screen, {"Press spacebar to continue"});
  waitForSpace(m);
}

}  // namespace drawbank
