#pragma once
// The chart menu: which numbers a frequency chart shows, with or without the bonus numbers,
// and how the chart is shown on this machine.
#include <string_view>

#include "charts/chart_settings.h"

namespace drawbank {

struct Machine;
struct FrequencyState;

// What the menu does after an answer has set the chart settings.
enum class ChartNext { Display, PatternChart, StartVidsel, MainMenu };

// Sets the chart selection, chart bonus flag and bonus-only mark for one menu answer.
ChartNext applyChartAnswer(std::string_view answer, ChartSettings& chart);

// Fills the chart values for the chart bonus flag and finds the lowest and highest count and
// the band.
void prepareChart(FrequencyState& frequency, ChartSettings& chart);

// Shows the menu until the user goes back to the main menu (the chart flag then unset) or
// starts vidsel. The charts are drawn for the adapter of `mode`.
void chartMenu(Machine& m, const DisplayMode& mode, FrequencyState& frequency, ChartSettings& chart,
               ChartCarryOver& carry);

}  // namespace drawbank
