#include "charts/bar_chart.h"

#include <cstddef>
#include <string_view>

#include "charts/chart_settings.h"
#include "charts/frequency.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"
#include "draws/draw_table.h"

namespace drawbank {
namespace {

constexpr float kStubHeight = 4;

// Text positions that differ between the three display modes.
struct TextLayout {
  std::string_view name;
  float digitRow;  // the upper digit row; the lower one follows it
  float promptRow;
  float promptColumn;
};

constexpr TextLayout kLayouts[] = {
    {"vga", 23, 26, 22},
    {"ega", 21, 24, 20},
    {"cga", 20, 23, 22},
};

const TextLayout* layoutFor(std::string_view name) {
  for (const TextLayout& l : kLayouts)
    if (l.name == name) return &l;
  return nullptr;
}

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
  if (c.bonusFlag == BonusFlag::With && !c.bonusOnly) caption = "   With Bonus Numbers";
  else if (c.bonusFlag == BonusFlag::Without && !c.bonusOnly) caption = "   Without Bonus Numbers";
  else if (c.bonusFlag == BonusFlag::With && c.bonusOnly) caption = "   Just Bonus Numbers";
}

void drawBars(Machine& m, const FrequencyState& f, const ChartSettings& c, ChartCarryOver& carry) {
  const DisplaySettings& d = c.display;
  float barPosition = 96;
  for (size_t n = 1; n <= 49; ++n) {
    nextColour(carry.colourCounter);
    const float value = f.chartValues[n];
    const float barHeight = selectedHeight(c, value, value * d.barScale, carry.selectionTitle);
    setCaption(c, carry.chartCaption);
    for (int i = 0; i <= 6; ++i) {
      const float x = barPosition + static_cast<float>(i);
      m.screen.plotLine(x, d.baseLine, x, d.baseLine - barHeight, carry.colourCounter);
    }
    barPosition = barPosition + 8;
  }
}

void printAt(Machine& m, float row, float column, std::string_view text) {
  m.screen.moveCursor(row, column);
  print(m.screen, {text});
}

void drawTexts(Machine& m, const FrequencyState& f, const ChartSettings& c, const ChartCarryOver& carry) {
  const DateRange& r = f.range;
  const DisplaySettings& d = c.display;
  const TextLayout* layout = layoutFor(d.name);

  m.screen.moveCursor(3, 4);
  print(m.screen, {"Frequency Distribution Chart  ", carry.selectionTitle, carry.chartCaption});
  m.screen.moveCursor(4, 4);
  print(m.screen, {"Covering the period from  ", monthName(r.startMonth), r.startYear, " to  ",
                   monthName(r.endMonth), r.endYear});

  if (layout) m.screen.moveCursor(layout->digitRow, 13);
  print(m.screen, {"0000000001111111111222222222233333333334444444444"});
  if (layout) m.screen.moveCursor(layout->digitRow + 1, 13);
  print(m.screen, {"1234567890123456789012345678901234567890123456789"});

  struct Label {
    float row;
    std::string_view text;
  };
  static constexpr Label kLabels[] = {{7, "50"}, {10, "40"}, {13, "30"}, {16, "20"}, {19, "10"}};
  for (const Label& l : kLabels) {
    printAt(m, l.row - d.labelShift, 10, l.text);
    printAt(m, l.row - d.labelShift, 63, l.text);
  }

  if (layout) m.screen.moveCursor(layout->promptRow, layout->promptColumn);
  // In the EGA layout this line end scrolls the whole picture up by one text row.
  print(m.screen, {"Press spacebar to continue ...."});
}

}  // namespace

void barChart(Machine& m, const FrequencyState& frequency, ChartSettings& chart, ChartCarryOver& carry) {
  drawBars(m, frequency, chart, carry);
  drawTexts(m, frequency, chart, carry);
  waitForSpace(m);
  chart.selection = ChartSelection::None;
  chart.bonusOnly = false;
  chart.bonusFlag = BonusFlag::None;
  m.screen.enterMode(0);
}

}  // namespace drawbank
