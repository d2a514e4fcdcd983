/*
 * Asks for a date and looks through the whole draw table for it. The typed year goes through the
 * year window of the settings first, because the table is compared by four-digit years. A match
 * goes to a result screen that waits for the space bar before the scan goes on; if nothing
 * matched, one message with the date takes its place. The table is only read.
 */
#include "search/search_by_date.h"

#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"
#include "draws/draw_table.h"

namespace drawbank {
namespace {

// A label of eight characters, then the value at the next print zone (column 15).
void labelled(Machine& m, std::string_view label, float value) {
  print(m.screen, {label}, Ending::NextZone);
  print(m.screen, {value});
}

void resultScreen(Machine& m, const DrawTable& draws, int i) {
  m.screen.clear();
  printLines(m.screen, {"", "Winning Numbers List", "--------------------", ""});
  labelled(m, "Month : ", draws.field(i, Month));
  labelled(m, "Day   : ", draws.field(i, Day));
  labelled(m, "Year  : ", draws.field(i, Year));
  print(m.screen, {""});
  labelled(m, "1st   : ", draws.field(i, First));
  labelled(m, "2nd   : ", draws.field(i, Second));
  labelled(m, "3rd   : ", draws.field(i, Third));
  labelled(m, "4th   : ", draws.field(i, Fourth));
  labelled(m, "5th   : ", draws.field(i, Fifth));
  labelled(m, "6th   : ", draws.field(i, Sixth));
  labelled(m, "Bonus : ", draws.field(i, Bonus));
  printLines(m.screen, {"", "Press Spacebar to continue ... ", ""});
  waitForSpace(m);
}

}  // namespace

void searchByDate(Machine& m, const DrawTable& draws) {
  m.screen.clear();
  printLines(m.screen, {"", "Search for Winning Numbers by Date", "----------------------------------", ""});

  // The answer is a float and only its range is checked, so 2.5 passes and then equals no whole
  // month.
  float month = inputNumber(m, "Enter Month: ", QuestionMark::Shown);
  while (month < 1 || month > 12) {
    print(m.screen, {"Invalid Month !"});
    month = inputNumber(m, "Enter Month: ", QuestionMark::Shown);
  }
  float day = inputNumber(m, "Enter Day: ", QuestionMark::Shown);
  while (day < 1 || day > 31) day = inputNumber(m, "Enter Day: ", QuestionMark::Shown);
  // The year is typed as its last two digits (or in full, in a window of its own); the table
  // holds four-digit years.
  float year =
      m.settings.years.typedYear(inputNumber(m, "Enter Year [Last 2 digits] : ", QuestionMark::Shown));

  bool found = false;
  // Draws are numbered from 1, and the loop runs on after a match because a date can occur twice.
  for (int i = 1; i <= draws.count; ++i) {
    if (draws.field(i, Year) == year && draws.field(i, Month) == month && draws.field(i, Day) == day) {
      resultScreen(m, draws, i);
      found = true;
    }
  }
  if (!found) {
    print(m.screen, {""});
    // The year shown is the converted one: in a window from 1900, 91 appears as 1991.
    print(m.screen, {"There was no draw on : ", month, day, year});
    print(m.screen, {""});
    print(m.screen, {"Press spacebar to continue ...."});
    waitForSpace(m);
  }
}

}  // namespace drawbank
