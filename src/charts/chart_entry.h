#pragma once
// Main menu F and G: the way into the charts.
namespace drawbank {
struct Machine;
struct Numpick;
void chartEntry(Machine& m, Numpick& state);
void specialDateEntry(Machine& m, Numpick& state);
}  // namespace drawbank
