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
// for the main menu. A partial list keeps its range in `range`, the program-wide date
// range; the entire list is every draw of the table and leaves the range as it stands.
void winningNumbersList(Machine& m, const DrawTable& draws, DateRange& range);
}  // namespace drawbank
