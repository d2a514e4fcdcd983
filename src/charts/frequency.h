#pragma once
// The frequency table: how often each number 1 to 49 was drawn, as a main number and as the bonus.
#include <array>

#include "core/game.h"
#include "core/value.h"
#include "draws/date_range.h"

namespace drawbank {

struct DrawTable;

// Which draws the frequency count takes: all of them, those of the date range, or (before the
// first chart and after leaving the chart menu) all of them with the date range left as it is.
enum class ChartScope { Unset, AllDraws, Range };

// Kept for the whole run: every chart shown from the chart menu reads the counts of the last
// frequency count, and the date range stays until the next count, special date or list sets it.
struct FrequencyState {
  ChartScope chartFlag = ChartScope::Unset;
  DateRange range;
  TableTo<kHighestNumber> mainCounts{};
  TableTo<kHighestNumber> bonusCounts{};
  TableTo<50> chartValues{};  // 50 only for the pattern chart's last line, always 0
};

// Clears the counts and the chart values, then counts the draws of the table in file order:
// with the scope Range only those inside the date range, otherwise all of them. With AllDraws
// the date range then names the first and the last draw of the table.
void frequencyCount(FrequencyState& frequency, const DrawTable& draws);

}  // namespace drawbank
