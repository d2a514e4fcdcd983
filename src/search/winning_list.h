#pragma once
// The list of winning numbers of a period, on the screen and, when asked, on the printer.
#include <string_view>

namespace drawbank {
struct Machine;
struct DrawTable;
struct DateRange;

// One row per listed draw: month, day, four-digit year, six numbers and bonus number.
constexpr std::string_view kListRowTemplate =
    "   ## |  ## | #### |   ## |  ## |  ## |  ## |  ## |  ## |    ##";

// The introduction and printer question, then the print menu until the user leaves it
// for the main menu. The list's range is kept in `range`, the program-wide date range.
void winningNumbersList(Machine& m, const DrawTable& draws, DateRange& range);
}  // namespace drawbank
