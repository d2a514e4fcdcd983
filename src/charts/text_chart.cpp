#include "charts/text_chart.h"

#include <cmath>

#include "charts/chart_settings.h"
#include "charts/frequency.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"
#include "draws/draw_table.h"

namespace drawbank {
namespace {

constexpr int kBottomRow = 20;
constexpr int kTopRow = 1;

// Whether number n stays out of the chart under the chart selection; sets the selection title.
bool leftOut(const ChartSettings& c, float value, std::string& selectionTitle) {
  if (c.selection == ChartSelection::Low) {
    selectionTitle = "Numbers Least Drawn";
    return value > c.lowestCount + c.band;
  }
  if (c.selection == ChartSelection::Average) {
    selectionTitle = " Numbers Average Drawn";
    return value < c.lowestCount + c.band || value > c.highestCount - c.band;
  }
  if (c.selection == ChartSelection::High) {
    selectionTitle = " Numbers Most Drawn";
    return value < c.highestCount - c.band;
  }
  if (c.selection == ChartSelection::All) selectionTitle = "All Numbers Drawn";
  return false;
}

void setCaption(const ChartSettings& c, std::string& caption) {
  if (c.bonusFlag == BonusFlag::With && !c.bonusOnly) caption = "    With Bonus Numbers";
  else if (c.bonusFlag == BonusFlag::Without && !c.bonusOnly) caption = "    Without Bonus Numbers";
  else if (c.bonusFlag == BonusFlag::With && c.bonusOnly) caption = "    Just Bonus Numbers";
}

// One mark for counts 0 to 3, two for 4 to 7 and so on, from row 20 up. A count of 80 or
// more would reach above the screen: its column stops at row 1.
void marks(Machine& m, int number, float value) {
  float top = static_cast<float>(kBottomRow) - std::floor(value / 4.0f);
  int topRow = top < static_cast<float>(kTopRow) ? kTopRow : static_cast<int>(top);
  for (int row = kBottomRow; row >= topRow; --row) {
    m.screen.moveCursor(static_cast<float>(row), static_cast<float>(number + 11));
    print(m.screen, {"I"});
  }
}

}  // namespace

void textChart(Machine& m, const FrequencyState& frequency, ChartSettings& c, ChartCarryOver& carry) {
  for (int n = 1; n <= 49; ++n) {
    float value = frequency.chartValues[static_cast<size_t>(n)];
    bool out = leftOut(c, value, carry.selectionTitle);
    setCaption(c, carry.chartCaption);
    if (!out) marks(m, n, value);
  }

  m.screen.moveCursor(3, 4);
  print(m.screen, {"Frequency Distribution Chart  ", carry.selectionTitle, carry.chartCaption});
  const DateRange& r = frequency.range;
  m.screen.moveCursor(4, 4);
  print(m.screen, {"Covering the period from ", monthName(r.startMonth), r.startYear, " to ", monthName(r.endMonth),
                   r.endYear});

  m.screen.moveCursor(21, 12);
  print(m.screen, {"0000000001111111111222222222233333333334444444444"});
  m.screen.moveCursor(22, 12);
  print(m.screen, {"1234567890123456789012345678901234567890123456789"});

  float scale = 4;
  for (int row = 20; row >= 6; --row) {
    m.screen.moveCursor(static_cast<float>(row), 6);
    print(m.screen, {scale});
    m.screen.moveCursor(static_cast<float>(row), 63);
    print(m.screen, {scale});
    scale += 4;
  }

  // Row 24 is the last row of the scrolling area: this line end moves the chart up one row.
  m.screen.moveCursor(24, 20);
  print(m.screen, {"Press spacebar to continue ..."});
  waitForSpace(m);

  c.selection = ChartSelection::None;
  c.bonusOnly = false;
  c.bonusFlag = BonusFlag::None;
}

}  // namespace drawbank
