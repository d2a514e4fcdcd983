#pragma once
// The program-wide values of numpick, grouped by the subsystem that owns them.
#include <array>
#include <string>

#include "charts/date_range.h"
#include "draws/draw_table.h"

namespace drawbank {

struct MenuState {
  std::string menuAnswer;     // every menu and yes/no answer
  std::string generatorMode;  // "no": 14-number system, "yes": random sets
  float displayMode = 0;      // from the display-mode file: 0 none, 1 VGA, 2 EGA, 3 CGA
  std::string printerFlag;    // the normalised answer of the last printer question
};

struct FrequencyState {
  std::string chartFlag;  // "N" all draws, "Y" the date range
  DateRange range;
  std::array<float, 50> mainCounts{};   // index 1 to 49
  std::array<float, 50> bonusCounts{};  // index 1 to 49
  std::array<float, 51> chartValues{};  // index 1 to 50
};

struct DisplaySettings {
  std::string name;  // "none", "vga", "ega", "cga" or empty
  float screenMode = 0;
  float baseLine = 0;
  float barScale = 0;
  float labelShift = 0;
};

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

struct GeneratorState {
  float budget = 0;
  std::array<float, 15> chosen{};     // positions 1 to 14
  std::array<float, 7> sortedSet{};   // places 1 to 6
};

struct Numpick {
  DrawTable draws;
  MenuState menu;
  FrequencyState frequency;
  ChartSettings chart;
  ChartCarryOver carry;
  GeneratorState generator;
};

}  // namespace drawbank
