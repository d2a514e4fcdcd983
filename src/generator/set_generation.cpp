#include "generator/set_generation.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/credits.h"
#include "core/failure.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"
#include "core/value.h"

namespace drawbank {
namespace {

constexpr std::string_view kSetTemplate = "## ## ## ## ## ##";
constexpr float kTakenMark = 99;  // above every value a set can hold

using Slots = std::array<float, 7>;  // slots 1 to 6

void header(Channel& channel) {
  print(channel, {""});
  print(channel, {"Drawbank Number List"});
  print(channel, {"---------------------"});
  print(channel, {""});
}

// Slots 1 to 6, each different from the earlier ones; every draw takes one random number.
Slots drawSlots(Machine& m, float drawRange, std::array<float, 50>& drawnMarks) {
  Slots slot{};
  for (size_t k = 1; k <= 6; ++k) {
    for (;;) {
      float value = drawValue(drawRange, m.random.next());
      slot[k] = value;
      float& mark = drawnMarks[static_cast<size_t>(roundIndex(value))];
      mark += 1;
      if (k == 1 || mark <= 1) break;
    }
  }
  return slot;
}

// Selection of the smallest, the earliest of equal entries first; taken entries become 99.
void sortInto(Slots work, std::array<float, 7>& sorted) {
  for (size_t place = 1; place <= 6; ++place) {
    float smallest = kTakenMark;
    size_t at = 0;
    for (size_t e = 1; e <= 6; ++e) {
      if (work[e] < smallest) {
        smallest = work[e];
        at = e;
      }
    }
    sorted[place] = smallest;
    work[at] = kTakenMark;
  }
}

void printChosenBlock(Channel& printer, const GeneratorState& g) {
  print(printer, {""});
  print(printer, {"The numbers that you have chosen are as follows: "});
  print(printer, {""});
  for (size_t j = 1; j <= 14; ++j) print(printer, {g.chosen[j], " "}, Ending::Continue);
  print(printer, {""});
}

}  // namespace

float drawValue(float drawRange, float r) {
  // Each step rounded to single precision before the cut: just below a power of two the
  // sum can round up to the next whole number (14 x r = 1.99999988 gives 3).
  float scaled = drawRange * r;
  float value = scaled + 1.0f;
  return std::floor(value);
}

std::uint64_t setCount(float budget) {
  if (!(budget >= 1)) return 0;
  // 2^64 exactly as a float: everything from there up is capped.
  constexpr float kBeyond = 18446744073709551616.0f;
  if (budget >= kBeyond) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(std::floor(budget));
}

void setGeneration(Machine& m, GeneratorMode mode, GeneratorState& g) {
  const bool toPrinter = g.printer == PrinterUse::On;
  const bool randomPicks = mode == GeneratorMode::RandomSets;

  m.screen.clear();
  header(m.screen);
  if (toPrinter) header(m.printer);

  const float drawRange = 14.0f + (randomPicks ? 35.0f : 0.0f);
  std::array<float, 50> drawnMarks{};
  const std::uint64_t limit = setCount(g.budget);
  for (std::uint64_t counter = 1; counter <= limit; ++counter) {
    // No key is read while the sets are made: a stop signal is looked for instead, and
    // the display is shown now and then so that a long list is seen to scroll.
    if (counter % kSetsBetweenStopChecks == 0 && m.keyboard.stopRequested())
      throw ProgramStop("stopped while making number sets");
    if (counter % kSetsBetweenDisplayUpdates == 0) m.display.update(m.screen);

    Slots slot = drawSlots(m, drawRange, drawnMarks);
    if (!randomPicks)
      for (size_t k = 1; k <= 6; ++k) slot[k] = g.chosen[static_cast<size_t>(roundIndex(slot[k]))];
    sortInto(slot, g.sortedSet);
    if (toPrinter) printUsing(m.printer, kSetTemplate, &g.sortedSet[1], 6);
    printUsing(m.screen, kSetTemplate, &g.sortedSet[1], 6);
    drawnMarks.fill(0);
    if (counter == std::numeric_limits<std::uint64_t>::max()) break;
  }

  print(m.screen, {""});
  print(m.screen, {kCreditLine});
  if (toPrinter && !randomPicks) printChosenBlock(m.printer, g);
  if (toPrinter) closePrintedPage(m.printer);
  print(m.screen, {""});
  print(m.screen, {"Press spacebar to continue"});
  waitForSpace(m);
}

}  // namespace drawbank
