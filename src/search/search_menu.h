#pragma once
// Main menu B: the search and print menu, the search by date and the list.
namespace drawbank {
struct Machine;
struct DrawTable;
struct DateRange;
// The list keeps its range in `range`, the program-wide date range of the charts.
void searchAndPrintMenu(Machine& m, const DrawTable& draws, DateRange& range);
}  // namespace drawbank
