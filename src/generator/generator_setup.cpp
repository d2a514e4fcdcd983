/*
 * Puts the questions of a generator run on the screen and stores the answers in the caller's state
 * as they come. Random mode is finished after the budget and leaves the chosen numbers alone. The
 * other mode alternates entry and review until the list is accepted or a 0 ends the run.
 */
#include "generator/generator_setup.h"

#include <algorithm>

#include "core/game.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"

namespace drawbank {
namespace {

constexpr int kChosenCount = 14;

void introduction(Machine& m, GeneratorMode mode) {
  m.screen.clear();
  print(m.screen, {""});
  if (mode == GeneratorMode::RandomSets) {
    print(m.screen, {"This section will pick random numbers for you"});
    print(m.screen, {"then create as many sets of numbers as you desire."});
  } else {
    print(m.screen, {"This section will prompt you for 14 numbers of your choosing"});
    print(m.screen, {"then create sets of numbers based on your chosen numbers."});
  }
  print(m.screen, {""});
}

void askPrinterAndBudget(Machine& m, GeneratorState& g) {
  const std::string answer = inputText(m, "Do you have a printer online [Y]es or [N]o", QuestionMark::Shown);
  // "Y" and these spellings of yes turn the printer on.
  g.printer = isOneOf(answer, {"Y", "y", "YES", "yes", "Yes", "yES"}) ? PrinterUse::On : PrinterUse::Off;
  print(m.screen, {""});
  g.budget = inputNumber(m, "How much money do you wish to spend  $", QuestionMark::None);
}

// Positions 1 to 14 in order; false as soon as a 0 is entered.
bool enterFourteen(Machine& m, GeneratorState& g) {
  m.screen.clear();
  // The position moves on only at the foot of the loop, so a refused answer is asked again at the
  // same position.
  for (int i = 1; i <= kChosenCount;) {
    print(m.screen, {"Entry #", i, " "}, Ending::Continue);
    float answer = inputNumber(m, "", QuestionMark::Shown);
    // Tested before the range, because 0 would otherwise be refused as too low. Positions already
    // stored in this pass keep their new values.
    if (answer == 0) return false;
    if (answer < kLowestNumber || answer > kHighestNumber) {
      print(m.screen, {"Number Out of Range ! , Try Again !!"});
      continue;
    }
    // Searches positions 1 to i - 1. At i = 1 that stretch is empty; at i = 5 a second 12 is found
    // at position 2. Numbers left from a rejected pass lie at i or beyond and do not count.
    const float* earlier = &g.chosen[1];
    const float* current = &g.chosen[static_cast<size_t>(i)];
    if (std::find(earlier, current, answer) != current) {
      print(m.screen, {"Number already entered, pick another"});
      continue;
    }
    g.chosen[static_cast<size_t>(i)] = answer;
    ++i;
  }
  return true;
}

// The review of the 14 numbers; true when they are accepted.
bool reviewAccepted(Machine& m, const GeneratorState& g) {
  m.screen.clear();
  printLines(m.screen, {"", "You have picked the following numbers: ", ""});
  for (int j = 1; j <= kChosenCount; ++j)
    print(m.screen, {"Entry # ", j, " ", g.chosen[static_cast<size_t>(j)]});
  print(m.screen, {""});
  const std::string answer = inputText(m, "Is this all correct [Y]es or [N]o ", QuestionMark::Shown);
  // Anything but n or N accepts, an empty answer and "no" included.
  return !isOneOf(answer, {"n", "N"});
}

}  // namespace

bool generatorSetup(Machine& m, GeneratorMode mode, GeneratorState& g) {
  introduction(m, mode);
  askPrinterAndBudget(m, g);
  if (mode == GeneratorMode::RandomSets) return true;
  // A rejected review starts again at position 1 and overwrites the whole list.
  for (;;) {
    if (!enterFourteen(m, g)) return false;
    if (reviewAccepted(m, g)) return true;
  }
}

}  // namespace drawbank
