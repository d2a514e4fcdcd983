#pragma once
// What the chart menu sets for the charts, and what one chart leaves for the next.
#include <string>

namespace drawbank {

struct DisplaySettings {
  std::string name;  // "none", "vga", "ega", "cga" or empty
  float screenMode = 0;
  float baseLine = 0;
  float barScale = 0;
  float labelShift = 0;
};

// Kept from one visit of the chart menu to the next: an answer outside the menu's table
// shows a chart with the settings as they stand.
struct ChartSettings {
  std::string selection;      // "low", "average", "high", "all" or empty
  std::string bonusFlag;      // "Y", "N" or empty
  std::string bonusOnlyMark;  // "N" for the bonus numbers alone
  float lowestCount = 0;
  float highestCount = 0;
  float band = 0;
  DisplaySettings display;
};

// Kept from chart to chart: the bar colour and the two parts of the title line.
struct ChartCarryOver {
  float colourCounter = 0;
  std::string selectionTitle;
  std::string chartCaption;
};

}  // namespace drawbank
