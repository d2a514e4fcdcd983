#pragma once
// The number pattern chart: every number with its count, ten lines of five, on the screen and
// optionally on the printer.
namespace drawbank {
struct Machine;
struct FrequencyState;
struct ChartSettings;
struct ChartCarryOver;
// Uses the chart bonus flag as the menu set it (With adds the bonus counts) and fills the chart
// values with what it shows; ends after the space bar.
void patternChart(Machine& m, FrequencyState& frequency, const ChartSettings& chart, ChartCarryOver& carry);
}  // namespace drawbank
