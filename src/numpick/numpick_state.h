#pragma once
// numpick's program-wide state: each feature's part, held together for the whole run.
#include "charts/chart_settings.h"
#include "charts/frequency.h"
#include "draws/draw_table.h"
#include "generator/generator.h"

namespace drawbank {

// The main menu's own values: the generator mode of its last C or D, and the display mode
// read once at start-up.
struct MenuState {
  GeneratorMode generatorMode = GeneratorMode::FourteenNumbers;
  DisplayMode display;  // from the display-mode file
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
