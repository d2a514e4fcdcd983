#pragma once
// The graphic bar chart, drawn on the graphics screen.
namespace drawbank {
struct Machine;
struct FrequencyState;
struct ChartSettings;
struct ChartCarryOver;
// Draws the prepared chart values, waits for the space bar and empties the chart selection,
// chart bonus flag and bonus-only mark.
void barChart(Machine& m, const FrequencyState& frequency, ChartSettings& chart, ChartCarryOver& carry);
}  // namespace drawbank
