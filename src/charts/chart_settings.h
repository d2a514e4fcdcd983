#pragma once
// What the chart menu sets for the charts, and what one chart leaves for the next.
#include <string>

#include "core/display_adapter.h"

namespace drawbank {

// Which numbers a bar chart draws in full: the chart selection. None before the first answer
// and after each chart.
enum class ChartSelection { None, Low, Average, High, All };

// Whether the chart counts the bonus numbers (the menu's "Y") or not ("N"); None before the
// first answer and after each chart.
enum class BonusFlag { None, With, Without };

// Kept from one visit of the chart menu to the next: an answer outside the menu's table
// shows a chart with the settings as they stand.
struct ChartSettings {
  ChartSelection selection = ChartSelection::None;
  BonusFlag bonusFlag = BonusFlag::None;
  bool bonusOnly = false;  // the bonus-only mark: the bonus numbers alone
  float lowestCount = 0;
  float highestCount = 0;
  float band = 0;
  DisplayAdapter adapter = DisplayAdapter::None;  // set by the chart menu from the display mode
};

// Kept from chart to chart: the bar colour and the two parts of the title line.
struct ChartCarryOver {
  float colourCounter = 0;
  std::string selectionTitle;
  std::string chartCaption;
};

}  // namespace drawbank
