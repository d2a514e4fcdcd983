/*
 * Carries a run from start-up to its closing page. The display mode is read first and the draw
 * table loaded next, then the main menu repeats until an answer ends it. Each menu answer hands
 * one feature the parts of the shared Numpick state it works on, so what one feature leaves there
 * is what a later one finds. A RuntimeFailure from start-up or from a feature leaves the menu loop
 * for good, and both that way and the ordinary one finish in the end sequence.
 */
#include "numpick/numpick.h"

#include "charts/chart_entry.h"
#include "core/credits.h"
#include "core/failure.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"
#include "drawbank_version.h"
#include "draws/initialize.h"
#include "draws/winning_entry.h"
#include "generator/generator.h"
#include "numpick/numpick_state.h"
#include "search/search_menu.h"

namespace drawbank {
namespace {

// The number is only stored here. A mode such as 5 or 2.5 passes start-up and is refused when a
// chart is to be shown, so the menu and the features without charts still work with it.
void readDisplayMode(Machine& m, Numpick& state) {
  // vidsel's file alone: a link planted in its place is refused.
  InputFile file(m.files.openRefusingLinks(kDisplayModeFile, FileAccess::Read));
  // Asked before the number is read, so that an empty file gets a message naming the program that
  // writes it.
  if (file.atEnd())
    throw RuntimeFailure(std::string(kDisplayModeFile) + ": the file is empty (vidsel writes it)");
  state.menu.display = displayModeOf(file.readNumber());
  file.close();
}

enum class MainChoice { Entry, Search, FourteenNumbers, RandomSets, Initialize, Charts, SpecialDates, End };

// One answer at the main menu; false when the program is to end.
bool mainMenu(Machine& m, Numpick& state) {
  // Drawn again for every question, so the "Updated to" line shows a draw stored since the last
  // one.
  titleScreen(m, state);
  const std::string answer = inputText(m, "Your choice is : ", QuestionMark::None);
  using C = MainChoice;
  // H, h, the empty answer and every other answer end the program.
  switch (chooseAnswer(answer,
                       {{{"A", "a"}, C::Entry},
                        {{"B", "b"}, C::Search},
                        {{"C", "c"}, C::FourteenNumbers},
                        {{"D", "d"}, C::RandomSets},
                        {{"E", "e"}, C::Initialize},
                        {{"F", "f"}, C::Charts},
                        {{"G", "g"}, C::SpecialDates}},
                       C::End)) {
    case C::Entry:
      winningNumbersEntry(m, state.draws);
      return true;
    case C::Search:
      // Only the range out of the frequency state goes to the search menus; the chart features get
      // the same object whole.
      searchAndPrintMenu(m, state.draws, state.frequency.range);
      return true;
    case C::FourteenNumbers:
      // Set before the run and left standing after it: the state keeps the mode of the last C or
      // D.
      state.menu.generatorMode = GeneratorMode::FourteenNumbers;
      generatorRun(m, state.menu.generatorMode, state.generator);
      return true;
    case C::RandomSets:
      state.menu.generatorMode = GeneratorMode::RandomSets;
      generatorRun(m, state.menu.generatorMode, state.generator);
      return true;
    case C::Initialize:
      initializeDataFiles(m);
      return true;
    case C::Charts:
      // Must come before the call, because chartEntry receives the scope inside state.frequency. G
      // uses the same state, chart settings and carry-over with the scope Range, so each of the
      // two sets its own scope every time.
      state.frequency.chartFlag = ChartScope::AllDraws;
      chartEntry(m, state.draws, state.menu.display, state.frequency, state.chart, state.carry);
      return true;
    case C::SpecialDates:
      state.frequency.chartFlag = ChartScope::Range;
      specialDateEntry(m, state.draws, state.menu.display, state.frequency, state.chart, state.carry);
      return true;
    case C::End:
      break;
  }
  return false;
}

}  // namespace

void titleScreen(Machine& m, const Numpick& state) {
  m.screen.clear();
  const LastStoredDraw& last = state.draws.last;
  printLines(m.screen,
             {"", "Drawbank Package   Version " DRAWBANK_VERSION,
              "------------------------------------------------------", "", "Release Date : March 5 1992"});
  // Numbers print with a blank on either side: March, 5 and 1992 give "March 5  1992 ", and with
  // no draw stored the empty month name and two zeros give " 0  0 ".
  print(m.screen, {"Numbers Database Updated to : ", last.monthName, last.fields[Day], last.fields[Year]});
  printLines(m.screen, {kCreditLine1, kCreditLine2, "",
                        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
                        "%%%   [A]  Enter winning numbers   [B]  Search and Print Menus   %%%",
                        "%%%   [C]  Use 14 number system    [D]  Pick random numbers      %%%",
                        "%%%   [E]  Initialize data files   [F]  Bargraph Menu            %%%",
                        "%%%   [G]  Special date bargraphs  [H]  End Program              %%%",
                        "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%", ""});
}

// The text is the same for every failure; the actual reason reaches the caller through
// runNumpick's `failure`.
void errorScreen(Machine& m) {
  m.screen.clear();
  printLines(m.screen, {"",
                        "There is something wrong with what you have input. Either you said",
                        "that you have a printer online, when in fact you don't or you have",
                        "tried to read a non-existant file.",
                        "",
                        "In the above case if you do have a printer online, make sure that",
                        "it is turned on, is online and has paper in it.",
                        "",
                        "If you are trying to read the chart, and get this error, then make ",
                        "sure that the 'numbers2.dat' file exists. It can be created with ",
                        "the [I]nitialize program option.",
                        "",
                        "If you are using the barchart menu, and are trying to display a chart",
                        "when this error occurrs, then it is most likely that you have the ",
                        "wrong graphics mode set. Try reseting your graphics mode.",
                        "",
                        "If all else fails, and the error keeps coming up, then it is obviously",
                        "a program error. Please let me know about it and I will try to fix it.",
                        "",
                        "",
                        "Press the Spacebar to continue ..."});
  waitForSpace(m);
}

void endSequence(Machine& m) {
  m.screen.clear();
  printLines(m.screen, {"", "Program Guarantee", "-----------------", "",
                        "The only guarantee that this program has is that if you use it, you will",
                        "probably spend more money on lotteries. I do not guarantee winning of ",
                        "the lotteries with the use of this program, nor do I take any responsibility",
                        "for losses incurred by the use of this program.", "",
                        "Thanks for using Drawbank Package Version " DRAWBANK_VERSION, "",
                        "Press the spacebar to continue ...."});
  waitForSpace(m);
}

int runNumpick(Machine& m, Numpick& state, std::string* failure) {
  m.random.seedFromSeconds(secondsOfDay(m.clock.hundredthsSinceMidnight()));
  int status = 0;
  try {
    readDisplayMode(m, state);
    m.screen.clear();
    print(m.screen, {"Initializing Program .... Please Stand Bye ...."});
    print(m.screen, {""});
    loadDrawTable(m, state.draws);
    // The body is empty because the condition does the work: one call is one question and the
    // feature it opens.
    while (mainMenu(m, state)) {
    }
  } catch (const RuntimeFailure& f) {
    // Copied before the error screen is drawn, so the reason is kept even if drawing that screen
    // throws as well.
    if (failure != nullptr) *failure = f.what();
    errorScreen(m);
    status = 1;
  }
  // Reached after a failure too, so a failed run waits for the space bar twice: at the error
  // screen and here.
  endSequence(m);
  return status;
}

}  // namespace drawbank
