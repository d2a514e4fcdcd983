#include "search/winning_list.h"

#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"
#include "core/printer.h"
#include "draws/date_range.h"
#include "draws/draw_table.h"

namespace drawbank {
namespace {

PrinterUse askPrinter(Machine& m) {
  m.screen.clear();
  printLines(m.screen, {"", "This section prints out the list of Drawbank numbers that",
                        "is stored in the file 'numbers2.dat'", ""});
  const std::string answer = inputText(m, "Do you have a printer on-line [Y] or [N] : ", QuestionMark::Shown);
  // The "Y" that the question offers is yes too, as at every other printer question.
  return isOneOf(answer, {"y", "Y", "Yes", "yes", "YES", "yES"}) ? PrinterUse::On : PrinterUse::Off;
}

// The four range prompts; false when a 0 asks for the main menu. A month outside 1 to 12
// starts all four again on a cleared screen.
bool askPartialRange(Machine& m, DateRange& range) {
  for (;;) {
    m.screen.clear();
    float startMonth = inputNumber(m, "Start  Month: ", QuestionMark::Shown);
    if (startMonth == 0) return false;
    if (startMonth < 1 || startMonth > 12) continue;
    float startYear = inputNumber(m, "Start  Year [last two digits] : ", QuestionMark::Shown);
    if (startYear == 0) return false;
    float endMonth = inputNumber(m, "Finish Month: ", QuestionMark::Shown);
    if (endMonth == 0) return false;
    if (endMonth < 1 || endMonth > 12) continue;
    float endYear = inputNumber(m, "Ending Year [last two digits] : ", QuestionMark::Shown);
    if (endYear == 0) return false;
    range = DateRange{.startYear = m.settings.years.typedYear(startYear),
                      .startMonth = startMonth,
                      .endYear = m.settings.years.typedYear(endYear),
                      .endMonth = endMonth};
    return true;
  }
}

void printHeading(Channel& out) {
  printLines(out, {"", "List of Drawbank Winning Numbers", "---------------------------------", "",
                   "Month | Day | Year |  1st | 2nd | 3rd | 4th | 5th | 6th | Bonus",
                   "----- | --- | ---- |  --- | --- | --- | --- | --- | --- | -----", ""});
}
constexpr int kHeadingLines = 7;

void printEnd(Machine& m) {
  printLines(m.screen, {"", "Press the spacebar to continue ... ", ""});
  waitForSpace(m);
}

// The headings and one row per listed draw, in table order: every draw, or those inside the
// range. `newPage` comes before a row that starts another page, and returns the lines it put
// on that page.
template <typename NewPage>
void printTable(Channel& out, const DrawTable& draws, const DateRange* range, int pageLength,
                NewPage newPage) {
  printHeading(out);
  int lines = kHeadingLines, rows = 0;
  for (int i = 1; i <= draws.count; ++i) {
    if (range && !insideRange(*range, draws.field(i, Month), draws.field(i, Year))) continue;
    if (pageLength > 0 && lines >= pageLength && rows > 0) {
      lines = newPage();
      rows = 0;
    }
    const DrawRecord& row = draws.draw(i);
    printUsing(out, kListRowTemplate, row.data(), row.size());
    ++lines;
    ++rows;
  }
}

// The list lines that a screenful shows above the spacebar prompt: the scrolling area but for
// the cursor's empty row and the prompt's three lines.
int screenPageLines(const Machine& m) { return m.screen.rows() - 2 - 3; }

void showList(Machine& m, PrinterUse printer, const DrawTable& draws, const DateRange* range) {
  const bool paged = m.settings.list == ListPaging::Paged;
  if (printer == PrinterUse::On) {
    // A new page is a form feed and the headings; the form feed's line end is the page's first line.
    printTable(m.printer, draws, range, paged ? m.settings.pageLength : 0, [&] {
      print(m.printer, {"\f"});
      printHeading(m.printer);
      return 1 + kHeadingLines;
    });
    print(m.printer, {"\f"});  // ejects the last page
  }
  // The screen is not cleared: the list follows the menu or the prompts and scrolls past.
  printTable(m.screen, draws, range, paged ? screenPageLines(m) : 0, [&] {
    printEnd(m);
    return 0;
  });
  printEnd(m);
}

}  // namespace

void winningNumbersList(Machine& m, const DrawTable& draws, DateRange& range) {
  // Asked once: it holds for every list until the user leaves for the main menu.
  const PrinterUse printer = askPrinter(m);
  for (;;) {
    m.screen.clear();
    printLines(m.screen, {"", "Drawbank Print Menu", "--------------------", "", "[A] Print entire list",
                          "[B] Print partial list", "[C] Goto Main Menu", ""});
    const std::string answer = inputText(m, "Your choice is: ", QuestionMark::Shown);
    enum class Choice { MainMenu, Entire, Partial };
    // "b", "B" and every other answer ask for a partial list.
    switch (chooseAnswer(answer, {{{"c", "C", ""}, Choice::MainMenu}, {{"a", "A"}, Choice::Entire}},
                         Choice::Partial)) {
      case Choice::MainMenu:
        return;
      case Choice::Entire:
        // Every draw of the table, of whatever year. The date range is left as it stands:
        // the charts fill their own, and a partial list types its own.
        showList(m, printer, draws, nullptr);
        break;
      case Choice::Partial:
        if (!askPartialRange(m, range)) return;  // 0 at a prompt leaves for the main menu
        showList(m, printer, draws, &range);
        break;
    }
  }
}

}  // namespace drawbank
