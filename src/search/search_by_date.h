#pragma once
// The search for the draws of one date in the draw table.
namespace drawbank {
struct Machine;
struct DrawTable;

// Asks month, day and two-digit year; shows each draw of that date on a result screen of
// its own, in table order, or a line saying there was none. Changes nothing.
void searchByDate(Machine& m, const DrawTable& draws);
}  // namespace drawbank
