#include "generator/set_generation.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <limits>

#include "generator/generator.h"
#include "generator/generator_test_support.h"
#include "core/credits.h"
#include "core/failure.h"
#include "numpick/numpick.h"
#include "testing/test_machine.h"
#include "numpick/numpick_test_support.h"

namespace drawbank {
namespace {

using generator_testing::referenceSet;
using generator_testing::ReferenceRandom;
using generator_testing::setLine;
using generator_testing::stateBefore;
using testing::TestMachine;

const std::string kCredit(kCreditLine);

// The screen text from the set header to the end of a run, for the given set lines.
std::string screenSets(const std::vector<std::string>& lines) {
  std::string s = "\f\nDrawbank Number List\n---------------------\n\n";
  for (const std::string& l : lines) s += l + "\n";
  return s + "\n" + kCredit + "\n\nPress spacebar to continue\n";
}

std::string printerHeader(const std::vector<std::string>& lines) {
  std::string s = "\r\nDrawbank Number List\r\n---------------------\r\n\r\n";
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

std::string printerEnd() { return "\r\n" + kCredit + "\r\n\r\n\f\r\n"; }

// The set lines between the set header and the empty line before the credit line.
std::vector<std::string> shownSets(const std::string& transcript) {
  std::vector<std::string> lines;
  size_t at = transcript.find("---------------------\n\n");
  if (at == std::string::npos) return lines;
  at += 23;
  for (;;) {
    size_t end = transcript.find('\n', at);
    if (end == std::string::npos || end == at) break;
    lines.push_back(transcript.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Types the fourteen numbers, accepts them, and runs the generator to the space bar.
void typeFourteen(TestMachine& t, const float (&chosen)[15], std::string_view printer, std::string_view budget) {
  t.type(std::string(printer) + "\n" + std::string(budget) + "\n");
  for (int i = 1; i <= 14; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%g\n", static_cast<double>(chosen[i]));
    t.type(text);
  }
  t.type("y\n ");
}

TEST(DrawValue, SinglePrecisionProductIsCutNotTheExactOne) {
  // 49 x 4451098 / 2^24 is 13 less 6 / 2^24: in single precision it rounds up to 13.
  const float r = 4451098.0f / 16777216.0f;
  EXPECT_EQ(drawValue(49, r), 14.0f);
  EXPECT_EQ(std::floor(49.0 * static_cast<double>(r)) + 1, 13.0);  // what a wider product would give
  EXPECT_EQ(drawValue(49, 0.0f), 1.0f);
  EXPECT_EQ(drawValue(14, 16777215.0f / 16777216.0f), 14.0f);
}

TEST(DrawValue, SumIsRoundedBeforeTheCut) {
  // 14 x r is a hair below 2, 4 and 8; plus 1 in single precision it rounds up to 3, 5, 9.
  struct Case {
    std::uint32_t state;
    float value;
  } cases[] = {{2396745, 3}, {4793490, 5}, {9586980, 9}, {2396744, 2}};
  for (const Case& c : cases) {
    float r = static_cast<float>(c.state) / 16777216.0f;
    EXPECT_EQ(drawValue(14, r), c.value) << "state " << c.state;
  }
}

TEST(DrawValue, EveryGeneratorStateInBothRanges) {
  int wouldDiffer = 0;
  for (float range : {49.0f, 14.0f}) {
    for (std::uint32_t s = 0; s < (1u << 24); ++s) {
      float r = static_cast<float>(s) / 16777216.0f;
      float product = range * r;
      float sum = product + 1.0f;
      float expected = std::floor(sum);
      float got = drawValue(range, r);
      if (got != expected) FAIL() << "range " << range << " state " << s << " gave " << got;
      ASSERT_GE(got, 1.0f);
      ASSERT_LE(got, range);
      if (std::floor(static_cast<double>(range) * static_cast<double>(r)) + 1.0 != got) ++wouldDiffer;
    }
  }
  EXPECT_GT(wouldDiffer, 0);  // the states where the precision decides
}

TEST(SetCount, OnePerWholeUnitCountedExactly) {
  struct Case {
    float budget;
    std::uint64_t sets;
  } cases[] = {
      {0, 0},
      {0.99f, 0},
      {-5, 0},
      {-FLT_MAX, 0},
      {std::nanf(""), 0},
      {1, 1},
      {2.99f, 2},
      {100000.5f, 100000},
      {16777215, 16777215},
      {16777216, 16777216},  // from here a single-precision counter stops counting
      {16777218, 16777218},
      {std::ldexp(1.0f, 40), 1ULL << 40},
      {std::ldexp(1.0f, 63), 1ULL << 63},
      {1e20f, std::numeric_limits<std::uint64_t>::max()},
      {FLT_MAX, std::numeric_limits<std::uint64_t>::max()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<std::uint64_t>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(setCount(c.budget), c.sets) << "budget " << c.budget;
}

TEST(SetGeneration, RandomRunScreenAndPrinterBytes) {
  TestMachine t;
  Numpick state;
  state.menu.generatorMode = GeneratorMode::RandomSets;
  t.machine.random.setState(12345);
  t.type("Y\n3\n ");
  generatorRun(t.machine, state.menu.generatorMode, state.generator);

  ReferenceRandom g{12345};
  std::vector<std::string> lines;
  for (int i = 0; i < 3; ++i) lines.push_back(setLine(referenceSet(g, 49, nullptr)));
  EXPECT_EQ(t.transcript(),
            "\f\nThis section will pick random numbers for you\n"
            "then create as many sets of numbers as you desire.\n\n"
            "Do you have a printer online [Y]es or [N]o? Y\n\n"
            "How much money do you wish to spend  $3\n" +
                screenSets(lines));
  EXPECT_EQ(t.printer.bytes, printerHeader(lines) + printerEnd());
  EXPECT_EQ(t.machine.random.state(), g.state) << "one random number per draw, no more";
  EXPECT_EQ(t.printer.closes, 1);
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST(SetGeneration, FourteenNumberRunScreenAndPrinterBytes) {
  TestMachine t;
  Numpick state;
  state.menu.generatorMode = GeneratorMode::FourteenNumbers;
  t.machine.random.setState(777);
  const float chosen[15] = {0, 5, 12, 49, 7.5f, 1, 2, 3, 4, 6, 8, 9, 10, 11, 13};
  typeFourteen(t, chosen, "yes", "2.99");
  generatorRun(t.machine, state.menu.generatorMode, state.generator);

  ReferenceRandom g{777};
  std::vector<std::string> lines;
  for (int i = 0; i < 2; ++i) lines.push_back(setLine(referenceSet(g, 14, chosen)));
  size_t header = t.transcript().rfind('\f');
  ASSERT_NE(header, std::string::npos);
  EXPECT_EQ(t.transcript().substr(header), screenSets(lines));
  EXPECT_EQ(t.printer.bytes, printerHeader(lines) +
                                 "\r\nThe numbers that you have chosen are as follows: \r\n\r\n"
                                 " 5   12   49   7.5   1   2   3   4   6   8   9   10   11   13  \r\n" +
                                 printerEnd());
  EXPECT_EQ(t.machine.random.state(), g.state);
  for (int j = 1; j <= 14; ++j) EXPECT_EQ(state.generator.chosen[j], chosen[j]) << "position " << j;
}

TEST(SetGeneration, GivenSeedGivesTheReferenceSetsInBothModes) {
  // Many sets, so that redraws happen often (the 14-number system redraws most).
  const float reverse[15] = {0, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  for (std::string mode : {"yes", "no"}) {
    for (std::uint32_t seed : {0u, 1u, 0x60AC00u, 16777215u}) {
      TestMachine t;
      Numpick state;
      state.menu.generatorMode = mode == "yes" ? GeneratorMode::RandomSets : GeneratorMode::FourteenNumbers;
      t.machine.random.setState(seed);
      if (mode == "yes") t.type("n\n60\n ");
      else typeFourteen(t, reverse, "n", "60");
      generatorRun(t.machine, state.menu.generatorMode, state.generator);

      ReferenceRandom g{seed};
      std::vector<std::string> expected;
      for (int i = 0; i < 60; ++i)
        expected.push_back(setLine(referenceSet(g, mode == "yes" ? 49 : 14, mode == "yes" ? nullptr : reverse)));
      EXPECT_EQ(shownSets(t.transcript()), expected) << "mode " << mode << " seed " << seed;
      EXPECT_TRUE(t.printer.bytes.empty());
      EXPECT_EQ(t.printer.writes, 0);
    }
  }
}

TEST(SetGeneration, LongRunsGiveTheReferenceSetsInBothModes) {
  // Long enough for every number to be drawn again and again, redraws and equal neighbours
  // in the 14-number system included.
  const float chosen[15] = {0, 49, 1, 25, 13, 37, 2, 48, 24, 26, 12, 38, 3, 47, 7.5f};
  for (std::string mode : {"yes", "no"}) {
    TestMachine t;
    Numpick state;
    state.menu.generatorMode = mode == "yes" ? GeneratorMode::RandomSets : GeneratorMode::FourteenNumbers;
    t.machine.random.setState(0xABCDEF);
    if (mode == "yes") t.type("n\n20000\n ");
    else typeFourteen(t, chosen, "n", "20000");
    generatorRun(t.machine, state.menu.generatorMode, state.generator);
    ReferenceRandom g{0xABCDEF};
    std::vector<std::string> sets = shownSets(t.transcript());
    ASSERT_EQ(sets.size(), 20000u) << "mode " << mode;
    for (size_t i = 0; i < sets.size(); ++i) {
      std::string expected = setLine(referenceSet(g, mode == "yes" ? 49 : 14, mode == "yes" ? nullptr : chosen));
      ASSERT_EQ(sets[i], expected) << "mode " << mode << " set " << i + 1;
    }
  }
}

TEST(SetGeneration, FourteenDownToOneGivesAscendingSetsOfThem) {
  TestMachine t;
  Numpick state;
  state.menu.generatorMode = GeneratorMode::FourteenNumbers;
  t.machine.random.setState(4242);
  const float reverse[15] = {0, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  typeFourteen(t, reverse, "n", "200");
  generatorRun(t.machine, state.menu.generatorMode, state.generator);
  std::vector<std::string> sets = shownSets(t.transcript());
  ASSERT_EQ(sets.size(), 200u);
  for (const std::string& line : sets) {
    ASSERT_EQ(line.size(), 17u) << line;
    int v[6];
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]), 6);
    for (int k = 0; k < 6; ++k) {
      EXPECT_GE(v[k], 1) << line;
      EXPECT_LE(v[k], 14) << line;
      if (k > 0) {
        EXPECT_LT(v[k - 1], v[k]) << line;
      }
    }
  }
  EXPECT_EQ(state.generator.sortedSet[1], static_cast<float>(std::atoi(sets.back().c_str())));
}

TEST(SetGeneration, FractionalChosenNumberRoundsUpInTheSetLine) {
  TestMachine t;
  Numpick state;
  state.menu.generatorMode = GeneratorMode::FourteenNumbers;
  t.machine.random.setState(99);
  const float chosen[15] = {0, 7.5f, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
  typeFourteen(t, chosen, "n", "30");
  generatorRun(t.machine, state.menu.generatorMode, state.generator);
  ReferenceRandom g{99};
  int withIt = 0;
  std::vector<std::string> sets = shownSets(t.transcript());
  ASSERT_EQ(sets.size(), 30u);
  for (const std::string& line : sets) {
    std::array<float, 6> s = referenceSet(g, 14, chosen);
    if (s[0] == 7.5f) {
      ++withIt;
      EXPECT_EQ(line.substr(0, 3), " 8 ") << line;
    }
    EXPECT_EQ(line, setLine(s));
  }
  EXPECT_GT(withIt, 0) << "the seed must give a set with 7.5";
}

TEST(SetGeneration, StateWhosePrecisionDecidesTheFirstNumber) {
  TestMachine t;
  Numpick state;
  state.menu.generatorMode = GeneratorMode::RandomSets;
  t.machine.random.setState(stateBefore(4451098));
  t.type("n\n1\n ");
  generatorRun(t.machine, state.menu.generatorMode, state.generator);
  ReferenceRandom g{stateBefore(4451098)};
  std::array<float, 6> expected = referenceSet(g, 49, nullptr);
  ASSERT_NE(std::find(expected.begin(), expected.end(), 14.0f), expected.end());
  std::vector<std::string> sets = shownSets(t.transcript());
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0], setLine(expected));
  EXPECT_NE(sets[0].find("14"), std::string::npos) << sets[0];
  float sorted[6];
  for (int k = 0; k < 6; ++k) sorted[k] = state.generator.sortedSet[k + 1];
  EXPECT_TRUE(std::equal(sorted, sorted + 6, expected.begin()));
}

TEST(SetGeneration, FourteenNumberStateWhoseSumRoundsUp) {
  // The first draw takes 14 x r = 1.99999988: position 3, not position 2.
  const float chosen[15] = {0, 11, 22, 33, 44, 5, 16, 27, 38, 49, 1, 2, 3, 4, 6};
  TestMachine t;
  Numpick state;
  state.menu.generatorMode = GeneratorMode::FourteenNumbers;
  t.machine.random.setState(stateBefore(2396745));
  typeFourteen(t, chosen, "n", "1");
  generatorRun(t.machine, state.menu.generatorMode, state.generator);
  ReferenceRandom g{stateBefore(2396745)};
  std::array<float, 6> expected = referenceSet(g, 14, chosen);
  std::vector<std::string> sets = shownSets(t.transcript());
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0], setLine(expected));
  EXPECT_NE(sets[0].find("33"), std::string::npos) << sets[0];
  EXPECT_EQ(sets[0].find("22"), std::string::npos) << sets[0];
}

TEST(SetGeneration, BudgetsGiveOneSetPerWholeUnit) {
  struct Case {
    const char* typed;
    size_t sets;
  } cases[] = {{"", 0}, {"0", 0}, {"-4", 0}, {".99", 0}, {"1", 1}, {"2.99", 2}, {"7", 7}, {"1E1", 10}};
  for (const Case& c : cases) {
    TestMachine t;
    Numpick state;
    state.menu.generatorMode = GeneratorMode::RandomSets;
    t.type(std::string("Y\n") + c.typed + "\n ");
    generatorRun(t.machine, state.menu.generatorMode, state.generator);
    std::vector<std::string> sets = shownSets(t.transcript());
    EXPECT_EQ(sets.size(), c.sets) << "budget " << c.typed;
    EXPECT_NE(t.transcript().find(std::string("How much money do you wish to spend  $") + c.typed + "\n"),
              std::string::npos)
        << "budget " << c.typed;
    // The printer gets the same sets, and header and closing lines even without any.
    EXPECT_EQ(t.printer.bytes, printerHeader(sets) + printerEnd()) << "budget " << c.typed;
  }
}

TEST(SetGeneration, ClosingLinesStayAtTheBottomAfterALongList) {
  TestMachine t;
  Numpick state;
  state.menu.generatorMode = GeneratorMode::RandomSets;
  t.type("n\n40\n ");
  generatorRun(t.machine, state.menu.generatorMode, state.generator);
  EXPECT_EQ(t.row(20), "");
  EXPECT_EQ(t.row(21), kCredit);
  EXPECT_EQ(t.row(22), "");
  EXPECT_EQ(t.row(23), "Press spacebar to continue");
  EXPECT_EQ(t.row(19).size(), 17u);
}

TEST(SetGeneration, HundredThousandSetsScrollPastQuickly) {
  TestMachine t;
  Numpick state;
  state.menu.generatorMode = GeneratorMode::RandomSets;
  t.type("Y\n100000\n ");
  auto start = std::chrono::steady_clock::now();
  generatorRun(t.machine, state.menu.generatorMode, state.generator);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(shownSets(t.transcript()).size(), 100000u);
  size_t printedLines = 0;
  for (char c : t.printer.bytes) printedLines += c == '\n';
  EXPECT_EQ(printedLines, 100000u + 8u);
  EXPECT_LT(seconds, 5.0);
  EXPECT_GE(t.display.updates, 2) << "the display is shown during a long list and at the wait";
}

// A keyboard whose stop signal arrives at its n-th question.
class StoppingKeyboard : public testing::ScriptedKeyboard {
 public:
  bool stopRequested() override { return ++asked >= stopAt; }
  int asked = 0;
  int stopAt = 3;
};

TEST(SetGeneration, HugeBudgetStopsAtAStopSignal) {
  for (std::string printer : {"n", "Y"}) {
    TestMachine t;
    StoppingKeyboard keys;
    Machine m(keys, t.display, t.printer, t.clock, t.launcher, t.dir);
    m.screen.keepTranscript(true);
    Numpick state;
    state.menu.generatorMode = GeneratorMode::RandomSets;
    keys.type(printer + "\n1E30\n ");
    EXPECT_THROW(generatorRun(m, state.menu.generatorMode, state.generator), ProgramStop);
    EXPECT_EQ(shownSets(m.screen.transcript()).size(), 3 * kSetsBetweenStopChecks - 1) << printer;
    EXPECT_EQ(keys.asked, 3);
  }
}

TEST(SetGeneration, PrinterFailingAtItsFirstPrintShowsTheErrorScreen) {
  TestMachine t;
  t.dir.write("vidsel.dat", " 0 \r\n");
  t.dir.write("numbers2.dat", "");
  t.printer.failAtWrite = 1;
  t.type("D\nY\n5\n  ");
  Numpick state;
  auto run = testing::runNumpickWith(t, state);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(t.printer.bytes.empty());
  EXPECT_NE(t.transcript().find("$5\n\f\nDrawbank Number List\n---------------------\n\n\f\n"
                                "There is something wrong with what you have input."),
            std::string::npos)
      << t.transcript();
  EXPECT_EQ(t.row(12), "Press the spacebar to continue ....");
}

TEST(SetGeneration, SetsLeaveTheLastStoredDrawAlone) {
  TestMachine t;
  t.dir.write("vidsel.dat", " 0 \r\n");
  t.dir.write("numbers2.dat", "  3  5 92  3 12 25 33 41 47  9 \r\n");
  t.type("D\nn\n20\n H\n ");
  Numpick state;
  auto run = testing::runNumpickWith(t, state);
  EXPECT_EQ(run.status, 0);
  const DrawRecord expected = {3, 5, 1992, 3, 12, 25, 33, 41, 47, 9};
  EXPECT_EQ(state.draws.last.fields, expected);
  EXPECT_EQ(state.draws.field(1, First), 3.0f);
  EXPECT_EQ(state.draws.field(1, Bonus), 9.0f);
  size_t sets = t.transcript().find("Drawbank Number List");
  ASSERT_NE(sets, std::string::npos);
  EXPECT_NE(t.transcript().find("Numbers Database Updated to : March 5  1992 \n", sets), std::string::npos);
}

}  // namespace
}  // namespace drawbank
