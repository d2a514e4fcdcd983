#include "search/search_menu.h"

#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"
#include "search/search_by_date.h"
#include "search/winning_list.h"

namespace drawbank {

void searchAndPrintMenu(Machine& m, const DrawTable& draws, DateRange& range) {
  for (;;) {
    m.screen.clear();
    printLines(m.screen, {"", "Search and Print Menu", "---------------------", "",
                          "[A]  Search for Winning Numbers by date", "[B]  Print out list of Winning Numbers",
                          "[C]  Return to Main Menu", ""});
    const std::string answer = inputText(m, "Your Choice Is: ", QuestionMark::Shown);
    enum class Choice { MainMenu, List, Search };
    // "a", "A" and every other answer search.
    switch (chooseAnswer(answer, {{{"c", "C", ""}, Choice::MainMenu}, {{"b", "B"}, Choice::List}},
                         Choice::Search)) {
      case Choice::MainMenu:
        return;
      case Choice::List:
        // The list has its own menu, which leads to the main menu, not back here.
        winningNumbersList(m, draws, range);
        return;
      case Choice::Search:
        searchByDate(m, draws);
        break;
    }
  }
}

}  // namespace drawbank
