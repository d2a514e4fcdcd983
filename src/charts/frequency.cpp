#include "charts/frequency.h"

#include "core/game.h"
#include "core/value.h"
#include "draws/draw_table.h"

namespace drawbank {
namespace {

// A stored number selects its entry after rounding; a number outside 1 to 49 (only a draw
// file edited by hand holds one) has no entry and is not counted anywhere.
void countInto(TableTo<kHighestNumber>& counts, float stored) {
  long long n = roundIndex(stored);
  if (n >= kLowestNumber && n <= kHighestNumber) counts[static_cast<size_t>(n)] += 1.0f;
}

}  // namespace

void frequencyCount(FrequencyState& f, const DrawTable& draws) {
  for (size_t n = 1; n <= kHighestNumber; ++n) {
    f.mainCounts[n] = 0;
    f.bonusCounts[n] = 0;
    f.chartValues[n] = 0;
  }
  const bool rangeOnly = f.chartFlag == ChartScope::Range;
  for (int d = 1; d <= draws.count; ++d) {
    if (rangeOnly && !insideRange(f.range, draws.field(d, Month), draws.field(d, Year))) continue;
    for (int field = First; field <= Sixth; ++field) countInto(f.mainCounts, draws.field(d, field));
    countInto(f.bonusCounts, draws.field(d, Bonus));
  }
  if (f.chartFlag == ChartScope::AllDraws) {
    // The first and the last line of the file, not the earliest and the latest date.
    f.range.startMonth = draws.field(1, Month);
    f.range.startYear = draws.field(1, Year);
    f.range.endMonth = draws.field(draws.count, Month);
    f.range.endYear = draws.field(draws.count, Year);
  }
}

}  // namespace drawbank
