#include "search/search_menu.h"

#include "search/search_by_date.h"
#include "search/winning_list.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"

namespace drawbank {

void searchAndPrintMenu(Machine& m, const DrawTable& draws, DateRange& range) {
  for (;;) {
    m.screen.clear();
    printLines(m.screen, {"",
                          "Search and Print Menu",
                          "---------------------",
                          "",
                          "[A]  Search for Winning Numbers by date",
                          "[B]  Print out list of Winning Numbers",
                          "[C]  Return to Main Menu",
                          ""});
    const std::string answer = inputText(m, "Your Choice Is: ", QuestionMark::Shown);
    if (isOneOf(answer, {"c", "C", ""})) return;
    if (isOneOf(answer, {"b", "B"})) {
      // The list has its own menu, which leads to the main menu, not back here.
      winningNumbersList(m, draws, range);
      return;
    }
    searchByDate(m, draws);  // "a", "A" and every other answer
  }
}

}  // namespace drawbank
