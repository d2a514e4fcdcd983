#pragma once
// The frequency chart on the text screen, for a machine without graphics: columns of "I".
namespace drawbank {
struct Machine;
struct FrequencyState;
struct ChartSettings;
struct ChartCarryOver;
// Draws the prepared chart values on a cleared text screen, waits for the space bar and
// empties the chart selection, chart bonus flag and bonus-only mark.
void textChart(Machine& m, const FrequencyState& frequency, ChartSettings& chart, ChartCarryOver& carry);
}  // namespace drawbank
