#include "charts/bar_chart.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "charts/chart_fit.h"
#include "charts/chart_settings.h"
#include "charts/frequency.h"
#include "core/bar_geometry.h"
#include "core/game.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"
#include "core/value.h"
#include "draws/draw_table.h"

namespace drawbank {
namespace {

constexpr float kStubHeight = 4;

void nextColour(float& counter) {
  counter = counter + 1;
  if (counter > 12) counter = 1;
  if (counter == 2) counter = 8;
}

// The bar height after the chart selection; also sets the selection title.
float selectedHeight(const ChartSettings& c, float value, float fullHeight, std::string& selectionTitle) {
  if (c.selection == ChartSelection::Low) {
    selectionTitle = " Numbers Least Drawn";
    if (value > c.lowestCount + c.band) return kStubHeight;
  } else if (c.selection == ChartSelection::Average) {
    selectionTitle = " Numbers Average Drawn";
    if (value < c.lowestCount + c.band || value > c.highestCount - c.band) return kStubHeight;
  } else if (c.selection == ChartSelection::High) {
    selectionTitle = " Numbers Most Drawn";
    if (value < c.highestCount - c.band) return kStubHeight;
  } else if (c.selection == ChartSelection::All) {
    selectionTitle = " All Numbers Drawn";
  }
  return fullHeight;
}

void setCaption(const ChartSettings& c, std::string& caption) {
  if (c.bonusFlag == BonusFlag::With && !c.bonusOnly)
    caption = "   With Bonus Numbers";
  else if (c.bonusFlag == BonusFlag::Without && !c.bonusOnly)
    caption = "   Without Bonus Numbers";
  else if (c.bonusFlag == BonusFlag::With && c.bonusOnly)
    caption = "   Just Bonus Numbers";
}

// The pixel row above which a bar is out of sight while the chart waits: 0, or in the EGA
// layout the one text row that the prompt's line end scrolls away.
float visibleTop(const Machine& m, const AdapterValues& d) {
  if (d.promptRow >= static_cast<float>(m.screen.rows() - 1))
    return static_cast<float>(m.screen.mode().cellHeight);
  return 0;
}

void drawBars(Machine& m, const FrequencyState& f, const ChartSettings& c, ChartCarryOver& carry,
              float barScale) {
  const AdapterValues& d = adapterValues(c.adapter);
  for (int n = 1; n <= kHighestNumber; ++n) {
    nextColour(carry.colourCounter);
    const float value = f.chartValues[static_cast<size_t>(n)];
    const float barHeight = selectedHeight(c, value, value * barScale, carry.selectionTitle);
    setCaption(c, carry.chartCaption);
    drawBar(m.screen, n, d.baseLine, d.baseLine - barHeight, carry.colourCounter);
  }
}

void printAt(Machine& m, float row, float column, std::string_view text) {
  m.screen.moveCursor(row, column);
  print(m.screen, {text});
}

// The scale of a fitted chart: round counts at the text rows where bars of those counts end,
// at least three rows apart, from the lowest up to row 5 under the period line.
void fittedLabels(Machine& m, const AdapterValues& d, float barScale, float highest) {
  const float rowHeight = static_cast<float>(m.screen.mode().cellHeight);
  if (rowHeight <= 0 || barScale <= 0) return;
  const float step = scaleStep(3 * rowHeight / barScale);
  for (float count = step; count <= highest; count += step) {
    const long long pixelRow = roundIndex(d.baseLine - count * barScale);
    const long long row = pixelRow / static_cast<long long>(rowHeight) + 1;
    if (pixelRow < 0 || row < 5) break;
    const std::string text = std::to_string(static_cast<long long>(count));
    printAt(m, static_cast<float>(row), static_cast<float>(12 - static_cast<int>(text.size())), text);
    printAt(m, static_cast<float>(row), 63, text);
  }
}

void drawTexts(Machine& m, const FrequencyState& f, const ChartSettings& c, const ChartCarryOver& carry,
               std::optional<float> fittedScale) {
  const DateRange& r = f.range;
  const AdapterValues& d = adapterValues(c.adapter);

  m.screen.moveCursor(3, 4);
  print(m.screen, {"Frequency Distribution Chart  ", carry.selectionTitle, carry.chartCaption});
  m.screen.moveCursor(4, 4);
  print(m.screen, {"Covering the period from  ", monthName(r.startMonth), r.startYear, " to  ",
                   monthName(r.endMonth), r.endYear});

  m.screen.moveCursor(d.digitRow, 13);
  print(m.screen, {"0000000001111111111222222222233333333334444444444"});
  m.screen.moveCursor(d.digitRow + 1, 13);
  print(m.screen, {"1234567890123456789012345678901234567890123456789"});

  struct Label {
    float row;
    std::string_view text;
  };
  static constexpr Label kLabels[] = {{7, "50"}, {10, "40"}, {13, "30"}, {16, "20"}, {19, "10"}};
  if (fittedScale) {
    fittedLabels(m, d, *fittedScale, highestValue(f));
  } else {
    for (const Label& l : kLabels) {
      printAt(m, l.row - d.labelShift, 10, l.text);
      printAt(m, l.row - d.labelShift, 63, l.text);
    }
  }

  m.screen.moveCursor(d.promptRow, d.promptColumn);
  // In the EGA layout this line end scrolls the whole picture up by one text row.
  print(m.screen, {"Press spacebar to continue ...."});
}

}  // namespace

void barChart(Machine& m, const FrequencyState& frequency, ChartSettings& chart, ChartCarryOver& carry) {
  const AdapterValues& d = adapterValues(chart.adapter);
  // Fitted only where the highest bar would pass the top: a chart that fits is as it always was.
  std::optional<float> fittedScale;
  const float top = visibleTop(m, d);
  const float highest = highestValue(frequency);
  if (m.settings.charts == ChartFit::Fit && roundIndex(d.baseLine - highest * d.barScale) < roundIndex(top))
    fittedScale = (d.baseLine - top) / highest;
  drawBars(m, frequency, chart, carry, fittedScale.value_or(d.barScale));
  drawTexts(m, frequency, chart, carry, fittedScale);
  waitForSpace(m);
  chart.selection = ChartSelection::None;
  chart.bonusOnly = false;
  chart.bonusFlag = BonusFlag::None;
  m.screen.enterMode(0);
}

}  // namespace drawbank
