#include "generator/set_generation.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/credits.h"
#include "core/failure.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"

namespace drawbank {
namespace {

constexpr std::string_view kSetTemplate = "## ## ## ## ## ##";
constexpr float kTakenMark = 99;  // above every value a set can hold

using Slots = TableTo<6>;  // slots 1 to 6

void header(Channel& channel) {
  printLines(channel, {"", "Drawbank Number List", "---------------------", ""});
}

// Slots 1 to 6, each different from the earlier ones; every draw takes one random number.
// A draw is a whole number from 1 to drawRange (the random value is below 1), so it is its
// own bit in `drawn`, which marks the numbers of this set.
Slots drawSlots(Machine& m, float drawRange, std::uint64_t& drawn) {
  Slots slot{};
  drawn = 0;
  for (size_t k = 1; k <= 6; ++k) {
    for (;;) {
      float value = drawValue(drawRange, m.random.next());
      const std::uint64_t bit = std::uint64_t{1} << static_cast<unsigned>(value);
      if ((drawn & bit) == 0) {
        drawn |= bit;
        slot[k] = value;
        break;
      }
    }
  }
  return slot;
}

// Six different whole numbers in order, read off their marks (also as bytes, for their line).
void marksInto(std::uint64_t drawn, TableTo<6>& sorted, std::array<std::uint8_t, 6>& whole) {
  for (size_t place = 1; place <= 6; ++place) {
    whole[place - 1] = static_cast<std::uint8_t>(std::countr_zero(drawn));
    sorted[place] = static_cast<float>(whole[place - 1]);
    drawn &= drawn - 1;
  }
}

// The slots in ascending order, the earliest of equal entries first. Entries of 99 and above
// (and NaN) are never the smallest: their places are 99, after every other entry.
void sortInto(const Slots& work, TableTo<6>& sorted) {
  size_t n = 0;
  for (size_t e = 1; e <= 6; ++e) {
    const float v = work[e];
    if (!(v < kTakenMark)) continue;
    size_t at = n + 1;
    while (at > 1 && v < sorted[at - 1]) {
      sorted[at] = sorted[at - 1];
      --at;
    }
    sorted[at] = v;
    ++n;
  }
  for (size_t place = n + 1; place <= 6; ++place) sorted[place] = kTakenMark;
}

void printChosenBlock(Channel& printer, const GeneratorState& g) {
  printLines(printer, {"", "The numbers that you have chosen are as follows: ", ""});
  for (size_t j = 1; j <= 14; ++j) print(printer, {g.chosen[j], " "}, Ending::Continue);
  print(printer, {""});
}

}  // namespace

float drawValue(float drawRange, float r) {
  // Each step rounded to single precision before the cut: just below a power of two the
  // sum can round up to the next whole number (14 x r = 1.99999988 gives 3).
  float scaled = drawRange * r;
  float value = scaled + 1.0f;
  // Below 2^23 and not negative, the cut of the whole part is the floor, without a call.
  if (value >= 0.0f && value < 8388608.0f) return static_cast<float>(static_cast<std::int32_t>(value));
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
  const std::uint64_t limit = setCount(g.budget);
  std::uint64_t drawn = 0;
  FieldTemplate setLine(kSetTemplate);
  for (std::uint64_t counter = 1; counter <= limit; ++counter) {
    // No key is read while the sets are made: a stop signal is looked for instead, and
    // the display is shown now and then so that a long list is seen to scroll.
    if (counter % kSetsBetweenStopChecks == 0 && m.keyboard.stopRequested())
      throw ProgramStop("stopped while making number sets");
    if (counter % kSetsBetweenDisplayUpdates == 0) m.display.update(m.screen);

    Slots slot = drawSlots(m, drawRange, drawn);
    std::string_view line;
    if (randomPicks) {
      std::array<std::uint8_t, 6> whole;
      marksInto(drawn, g.sortedSet, whole);
      line = setLine.format(whole.data(), 6);
    } else {
      for (size_t k = 1; k <= 6; ++k) slot[k] = g.chosen[static_cast<size_t>(slot[k])];
      sortInto(slot, g.sortedSet);
      line = setLine.format(&g.sortedSet[1], 6);
    }
    // One line laid out for both channels.
    if (toPrinter) printFormatted(m.printer, line);
    printFormatted(m.screen, line);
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
