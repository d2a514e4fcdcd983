#pragma once
// The number pattern chart: every number with its count, ten lines of five, on the screen and
// optionally on the printer.
namespace drawbank {
struct Machine;
struct Numpick;
// Uses the chart bonus flag as the menu set it ("Y" adds the bonus counts); ends after the
// space bar.
void patternChart(Machine& m, Numpick& state);
}  // namespace drawbank
