#pragma once
// The chart settings by the texts that stand for them in the chart menu's tables, so that the
// tests' tables read as the menu does.
#include <stdexcept>
#include <string>
#include <string_view>

#include "charts/chart_settings.h"
#include "charts/frequency.h"

namespace drawbank::testing {

// The parts of the program's state that a chart reads and writes, and nothing else.
struct ChartParts {
  FrequencyState frequency;
  ChartSettings chart;
  ChartCarryOver carry;
};

// "low", "average", "high", "all", or "" for none.
inline ChartSelection selectionNamed(std::string_view name) {
  if (name == "low") return ChartSelection::Low;
  if (name == "average") return ChartSelection::Average;
  if (name == "high") return ChartSelection::High;
  if (name == "all") return ChartSelection::All;
  if (name.empty()) return ChartSelection::None;
  throw std::invalid_argument("no chart selection is named " + std::string(name));
}

// "Y" with, "N" without, "" none.
inline BonusFlag bonusFlagNamed(std::string_view name) {
  if (name == "Y") return BonusFlag::With;
  if (name == "N") return BonusFlag::Without;
  if (name.empty()) return BonusFlag::None;
  throw std::invalid_argument("no bonus flag is named " + std::string(name));
}

}  // namespace drawbank::testing
