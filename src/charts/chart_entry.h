#pragma once
// Main menu F and G: the way into the charts.
namespace drawbank {
struct Machine;
struct DisplayMode;
struct DrawTable;
struct FrequencyState;
struct ChartSettings;
struct ChartCarryOver;
// The frequency count over the chart flag's draws, then the chart menu.
void chartEntry(Machine& m, const DrawTable& draws, const DisplayMode& mode, FrequencyState& frequency,
                ChartSettings& chart, ChartCarryOver& carry);
// The date range typed first, then the chart entry.
void specialDateEntry(Machine& m, const DrawTable& draws, const DisplayMode& mode, FrequencyState& frequency,
                      ChartSettings& chart, ChartCarryOver& carry);
}  // namespace drawbank
