#include "charts/text_chart.h"

#include <cmath>

#include "charts/chart_fit.h"
#include "charts/chart_settings.h"
#include "charts/frequency.h"
#include "core/game.h"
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
  if (c.bonusFlag == BonusFlag::With && !c.bonusOnly)
    caption = "    With Bonus Numbers";
  else if (c.bonusFlag == BonusFlag::Without && !c.bonusOnly)
    caption = "    Without Bonus Numbers";
  else if (c.bonusFlag == BonusFlag::With && c.bonusOnly)
    caption = "    Just Bonus Numbers";
}

// Row 1 scrolls away when the prompt's line end moves the chart up: the highest row that is
// still seen while the chart waits.
constexpr int kSeenTopRow = 2;
constexpr float kRowsUp = static_cast<float>(kBottomRow - kSeenTopRow);

// How many rows above row 20 a column of `value` reaches: one mark for counts 0 to 3, two for
// 4 to 7 and so on, or in a fitted chart the highest value 18 rows up and the others in
// proportion.
float rowsUp(float value, float fittedHighest) {
  if (fittedHighest <= 0) return std::floor(value / 4.0f);
  if (value >= fittedHighest) return kRowsUp;
  return std::floor(value * kRowsUp / fittedHighest);
}

// A count of 80 or more would reach above the screen: its column stops at row 1.
void marks(Machine& m, int number, float value, float fittedHighest) {
  float top = static_cast<float>(kBottomRow) - rowsUp(value, fittedHighest);
  int topRow = top < static_cast<float>(kTopRow) ? kTopRow : static_cast<int>(top);
  for (int row = kBottomRow; row >= topRow; --row) {
    m.screen.moveCursor(static_cast<float>(row), static_cast<float>(number + 11));
    print(m.screen, {"I"});
  }
}

}  // namespace

// The scale of a fitted chart: round counts, in number form, on the rows where columns of those
// counts end, at least two rows apart, from the lowest up to row 6.
void fittedScale(Machine& m, float highest) {
  const float step = scaleStep(2 * highest / kRowsUp);
  for (float count = step; count <= highest; count += step) {
    const float row = static_cast<float>(kBottomRow) - rowsUp(count, highest);
    if (row < 6) break;
    m.screen.moveCursor(row, 6);
    print(m.screen, {count});
    m.screen.moveCursor(row, 63);
    print(m.screen, {count});
  }
}

void textChart(Machine& m, const FrequencyState& frequency, ChartSettings& c, ChartCarryOver& carry) {
  // Fitted only where the highest column would pass the top row that is seen: a chart that
  // fits is as it always was.
  const float highest = highestValue(frequency);
  const float fittedHighest =
      m.settings.charts == ChartFit::Fit && rowsUp(highest, 0) > kRowsUp ? highest : 0;
  for (int n = 1; n <= kHighestNumber; ++n) {
    float value = frequency.chartValues[static_cast<size_t>(n)];
    bool out = leftOut(c, value, carry.selectionTitle);
    setCaption(c, carry.chartCaption);
    if (!out) marks(m, n, value, fittedHighest);
  }

  m.screen.moveCursor(3, 4);
  print(m.screen, {"Frequency Distribution Chart  ", carry.selectionTitle, carry.chartCaption});
  const DateRange& r = frequency.range;
  m.screen.moveCursor(4, 4);
  print(m.screen, {"Covering the period from ", monthName(r.startMonth), r.startYear, " to ",
                   monthName(r.endMonth), r.endYear});

  m.screen.moveCursor(21, 12);
  print(m.screen, {"0000000001111111111222222222233333333334444444444"});
  m.screen.moveCursor(22, 12);
  print(m.screen, {"1234567890123456789012345678901234567890123456789"});

  if (fittedHighest > 0) {
    fittedScale(m, fittedHighest);
  } else {
    float scale = 4;
    for (int row = 20; row >= 6; --row) {
      m.screen.moveCursor(static_cast<float>(row), 6);
      print(m.screen, {scale});
      m.screen.moveCursor(static_cast<float>(row), 63);
      print(m.screen, {scale});
      scale += 4;
    }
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
