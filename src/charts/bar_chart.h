#pragma once
// The graphic bar chart, drawn on the graphics screen.
namespace drawbank {
struct Machine;
struct Numpick;
void barChart(Machine& m, Numpick& state);
}  // namespace drawbank
