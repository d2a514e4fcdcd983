/*
 * Checks the arithmetic of a draw, the number of sets a budget gives, and whole generator runs on
 * a test machine. A run test sets the random state, queues the keys, runs the generator or the
 * whole program, and compares the screen transcript, the printer bytes and the random state left
 * behind. That last state shows a draw too many or too few even where the printed lines look
 * right. Keys are queued before the run, in the order the prompts read them, with a space for the
 * wait at the end of the sets.
 */
#include "generator/set_generation.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <limits>

#include "core/credits.h"
#include "core/failure.h"
#include "generator/generator.h"
#include "numpick/numpick.h"
#include "numpick/numpick_test_support.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

// The expected sets and random states below were worked out apart from this code, from the
// random number and the set rules alone: state = (214013 x state + 2531011) mod 2^24, r =
// state / 2^24, a value = floor(range x r + 1) in single precision, a repeated value drawn
// again, the six sorted, each field rounded halves away from zero.

const std::string kCredit(kCreditLine);

// The screen text from the set header to the end of a run, for the given set lines.
std::string screenSets(const std::vector<std::string>& lines) {
  // The form feed stands for the cleared screen and the newline after it for the header's empty
  // first line. Without set lines, the empty line that closes the header is followed at once by
  // the one before the credit line.
  std::string s = "\f\nDrawbank Number List\n---------------------\n\n";
  for (const std::string& l : lines) s += l + "\n";
  return s + "\n" + kCredit + "\n\nPress spacebar to continue\n";
}

// No form feed leads here, because setGeneration clears the screen and not the printer. Printer
// lines end in CR LF where the transcript has a bare LF.
std::string printerHeader(const std::vector<std::string>& lines) {
  std::string s = "\r\nDrawbank Number List\r\n---------------------\r\n\r\n";
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// The page ends this way in both modes. In a fourteen-number run the block of chosen numbers is
// printed first, so a test puts that text between printerHeader and this.
std::string printerEnd() { return "\r\n" + kCredit + "\r\n\r\n\f\r\n"; }

// The set lines between the set header and the empty line before the credit line.
std::vector<std::string> shownSets(const std::string& transcript) {
  std::vector<std::string> lines;
  // A transcript without the header gives an empty list, so the caller's comparison fails with a
  // message instead of reading past the text.
  size_t at = transcript.find("---------------------\n\n");
  if (at == std::string::npos) return lines;
  // 21 dashes and two newlines make 23, which puts the position on the first character after the
  // header.
  at += 23;
  for (;;) {
    size_t end = transcript.find('\n', at);
    // An empty line has its newline right at the start position and ends the list; with a budget
    // below 1 that happens on the first pass. A run cut short by an exception has no such line,
    // and there the end of the transcript stops the loop.
    if (end == std::string::npos || end == at) break;
    lines.push_back(transcript.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Types the fourteen numbers, accepts them, and runs the generator to the space bar.
void typeFourteen(TestMachine& t, const float (&chosen)[15], std::string_view printer,
                  std::string_view budget) {
  // The order is that of the prompts: printer answer, budget, the numbers for positions 1 to 14, a
  // y to accept them, and a space for the closing wait. Element 0 of the array is a filler, so
  // that its indexes match those of the generator's chosen numbers.
  t.type(std::string(printer) + "\n" + std::string(budget) + "\n");
  for (int i = 1; i <= 14; ++i) {
    char text[32];
    // The %g format types 49 as "49" and 7.5 as "7.5"; it keeps six significant digits, enough for
    // the numbers used here.
    std::snprintf(text, sizeof text, "%g\n", static_cast<double>(chosen[i]));
    t.type(text);
  }
  t.type("y\n ");
}

TEST(DrawValue, SinglePrecisionProductIsCutNotTheExactOne) {
  // 49 x 4451098 / 2^24 is 13 less 6 / 2^24: in single precision it rounds up to 13.
  const float r = 4451098.0f / 16777216.0f;
  // Floats between 8 and 16 lie 16 / 2^24 apart, so a product 6 / 2^24 short of 13 is nearer to 13
  // than to the float below it. The 1 is then added to a full 13.
  EXPECT_EQ(drawValue(49, r), 14.0f);
  EXPECT_EQ(std::floor(49.0 * static_cast<double>(r)) + 1, 13.0);  // what a wider product would give
  EXPECT_EQ(drawValue(49, 0.0f), 1.0f);
  // The largest r must stay inside the range: 14 x r is 14 less 14 / 2^24, which rounds to 14 less
  // 16 / 2^24, and with 1 added it is still below 15.
  EXPECT_EQ(drawValue(14, 16777215.0f / 16777216.0f), 14.0f);
}

TEST(DrawValue, SumIsRoundedBeforeTheCut) {
  // 14 x r is a hair below 2, 4 and 8; plus 1 in single precision it rounds up to 3, 5, 9.
  struct Case {
    std::uint32_t state;
    float value;
  } cases[] = {{2396745, 3}, {4793490, 5}, {9586980, 9}, {2396744, 2}};
  // 14 x 2396745 is 2 short of 2 x 2^24. Adding 1 lands exactly halfway between two floats, and
  // the tie goes to the even one, 3. The neighbour 2396744 is 16 short, so its sum stays below 3
  // and is cut to 2.
  for (const Case& c : cases) {
    float r = static_cast<float>(c.state) / 16777216.0f;
    EXPECT_EQ(drawValue(14, r), c.value) << "state " << c.state;
  }
}

// Covers 2^24 states in two ranges, some 33 million draws. The expected value is built in separate
// float steps, because one wider expression would hide the rounding that is being tested.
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
      // Both bounds carry weight in setGeneration: the value is a shift count for a 64-bit mark
      // and, with fourteen numbers, an index into the chosen numbers, where 0 or 15 would be
      // wrong.
      ASSERT_GE(got, 1.0f);
      ASSERT_LE(got, range);
      // In double the product of a range below 64 and a 24-bit fraction is exact, so this counts
      // the states where single-precision rounding changes the draw. A count of zero would mean
      // the loop proves nothing about rounding.
      if (std::floor(static_cast<double>(range) * static_cast<double>(r)) + 1.0 != got) ++wouldDiffer;
    }
  }
  EXPECT_GT(wouldDiffer, 0);  // the states where the precision decides
}

// NaN fails the test for at least 1 and so gives 0 like the negative budgets. 1e20 and infinity
// lie above 2^64, about 1.8e19, and must be capped before the conversion to an integer, which is
// undefined for values that do not fit.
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
  GeneratorMode mode = GeneratorMode::FourteenNumbers;
  GeneratorState generator;
  mode = GeneratorMode::RandomSets;
  // From 12345 the next state is 10498584, so 49 x r + 1 is about 31.66 and the first number drawn
  // is 31; sorting moves it to fourth place in the first line.
  t.machine.random.setState(12345);
  t.type("Y\n3\n ");
  generatorRun(t.machine, mode, generator);

  const std::vector<std::string> lines = {" 8 17 21 31 38 43", "21 22 28 40 42 44", "13 21 40 42 45 49"};
  EXPECT_EQ(t.transcript(),
            "\f\nThis section will pick random numbers for you\n"
            "then create as many sets of numbers as you desire.\n\n"
            "Do you have a printer online [Y]es or [N]o? Y\n\n"
            "How much money do you wish to spend  $3\n" +
                screenSets(lines));
  EXPECT_EQ(t.printer.bytes, printerHeader(lines) + printerEnd());
  EXPECT_EQ(t.machine.random.state(), 7181213u) << "one random number per draw, no more";
  EXPECT_EQ(t.printer.closes, 1);
  // An empty queue shows that the run read the closing space too, and so got as far as its final
  // wait.
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST(SetGeneration, FourteenNumberRunScreenAndPrinterBytes) {
  TestMachine t;
  GeneratorMode mode = GeneratorMode::FourteenNumbers;
  GeneratorState generator;
  mode = GeneratorMode::FourteenNumbers;
  // From 777 the next state is 1046952, so 14 x r + 1 is about 1.87: position 1, which holds the
  // number 5. The draw picks a position and not the number itself.
  t.machine.random.setState(777);
  const float chosen[15] = {0, 5, 12, 49, 7.5f, 1, 2, 3, 4, 6, 8, 9, 10, 11, 13};
  typeFourteen(t, chosen, "yes", "2.99");
  generatorRun(t.machine, mode, generator);

  const std::vector<std::string> lines = {" 1  3  4  5  8 13", " 2  3  8  9 12 13"};
  // Earlier prompts clear the screen as well, so the last form feed marks where the sets begin.
  size_t header = t.transcript().rfind('\f');
  ASSERT_NE(header, std::string::npos);
  EXPECT_EQ(t.transcript().substr(header), screenSets(lines));
  // The chosen numbers appear on the printer alone, in the order typed and with 7.5 unrounded,
  // unlike the set lines, whose fields hold whole numbers.
  EXPECT_EQ(t.printer.bytes, printerHeader(lines) +
                                 "\r\nThe numbers that you have chosen are as follows: \r\n\r\n"
                                 " 5   12   49   7.5   1   2   3   4   6   8   9   10   11   13  \r\n" +
                                 printerEnd());
  EXPECT_EQ(t.machine.random.state(), 13154087u);
  // The drawn positions are replaced by numbers in a local copy, and the sorting writes elsewhere,
  // so the typed order must survive the run.
  for (int j = 1; j <= 14; ++j) EXPECT_EQ(generator.chosen[j], chosen[j]) << "position " << j;
}

TEST(SetGeneration, GivenSeedGivesItsSetsInBothModes) {
  // The 14-number system with the numbers 14 down to 1: position p holds 15 - p.
  const float reverse[15] = {0, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  struct Case {
    bool random;
    std::uint32_t seed;
    std::vector<std::string> sets;
    std::uint32_t stateAfter;
  };
  // The seeds include both ends of the 24-bit state. From seed 0 the next state is 2531011: in the
  // range 49 it gives 8.39, cut to 8, and in the range 14 it gives 3.11, position 3, which holds
  // 12. Both numbers stand in the first set of their mode.
  const Case cases[] = {
      {true,
       0,
       {" 5  8 26 29 34 48", " 6 23 29 38 41 43", " 5 10 12 34 35 47", " 5 10 17 29 30 47"},
       1703099},
      {false,
       0,
       {" 1  5  6  7 12 13", " 2  3  4  6  8 13", " 1  5 10 11 12 13", " 1  3  4  6 12 13"},
       12638108},
      {true,
       1,
       {" 7  9 21 26 37 44", "15 16 28 34 41 47", "32 35 36 45 46 47", " 3  8 12 27 30 43"},
       2422296},
      {false,
       1,
       {" 2  4  7  9 12 13", " 1  3  4  5  7 10", " 2  5  6  7 11 14", " 4  9 11 12 13 14"},
       4677558},
      {true,
       16777215,
       {" 7  9 15 26 27 37", "16 22 23 27 30 49", " 6 10 18 23 28 35", " 3 20 29 40 47 48"},
       6629483},
      {false,
       16777215,
       {" 4  6  7 10 12 13", " 1  5  6  7  8 12", " 1  3  7  8 10 13", " 1  3  6  8  9 14"},
       13990924},
  };
  for (const Case& c : cases) {
    TestMachine t;
    GeneratorMode mode = GeneratorMode::FourteenNumbers;
    GeneratorState generator;
    mode = c.random ? GeneratorMode::RandomSets : GeneratorMode::FourteenNumbers;
    t.machine.random.setState(c.seed);
    if (c.random)
      t.type("n\n4\n ");
    else
      typeFourteen(t, reverse, "n", "4");
    generatorRun(t.machine, mode, generator);
    const std::string name =
        std::string(c.random ? "random" : "14 numbers") + ", seed " + std::to_string(c.seed);
    EXPECT_EQ(shownSets(t.transcript()), c.sets) << name;
    EXPECT_EQ(t.machine.random.state(), c.stateAfter) << name;
    EXPECT_TRUE(t.printer.bytes.empty());
    // Zero writes is stricter than no bytes: with the answer n the printer must not even be asked
    // to print an empty text.
    EXPECT_EQ(t.printer.writes, 0);
  }
}

TEST(SetGeneration, StartedAtOneOClockTheSetsOfTheState60AC00) {
  // 3600 seconds seed the state 60AC00 hexadecimal; the test machine's clock shows 01:00:00.
  const std::string reverse = "14\n13\n12\n11\n10\n9\n8\n7\n6\n5\n4\n3\n2\n1\n";
  struct Case {
    std::string keys;
    std::vector<std::string> sets;
  };
  // From 60AC00 the next state is 11836099. In the range 49 that draws 35; in the range 14 it
  // draws position 10, which holds 5. After the closing space, H and one more space bring the
  // program to its end with status 0.
  const Case cases[] = {
      {"D\nn\n4\n H\n ",
       {"14 17 21 35 43 49", " 7  9 11 12 15 44", " 2 10 27 28 32 47", "14 15 26 34 35 49"}},
      {"C\nn\n4\n" + reverse + "y\n H\n ",
       {" 1  2  5  9 10 11", " 1  2 10 11 12 13", " 1  6  7 10 12 14", " 1  2  5  7 10 11"}},
  };
  for (const Case& c : cases) {
    TestMachine t;
    testing::writeEmptyDataFolder(t);
    t.type(c.keys);
    Numpick state;
    EXPECT_EQ(testing::runNumpickWith(t, state).status, 0) << c.keys;
    const std::string& out = t.transcript();
    size_t header = out.find("\f\nDrawbank Number List\n");
    // shownSets starts at the first line of dashes it meets, so the screens before the sets are
    // cut away here.
    ASSERT_NE(header, std::string::npos) << c.keys;
    EXPECT_EQ(shownSets(out.substr(header)), c.sets) << c.keys;
  }
}

TEST(SetGeneration, LongRunsKeepToTheRandomNumbersInBothModes) {
  // Long enough for every number to be drawn again and again, redraws and equal neighbours
  // in the 14-number system included: the state after the last draw tells that every draw
  // took one random number, no more and no less.
  const float chosen[15] = {0, 49, 1, 25, 13, 37, 2, 48, 24, 26, 12, 38, 3, 47, 7.5f};
  struct Case {
    bool random;
    const char* first;
    const char* last;
    std::uint32_t stateAfter;
  };
  const Case cases[] = {{true, " 3  6 15 31 32 47", "10 19 20 32 38 44", 15052270},
                        {false, " 1  8 12 26 37 49", " 2 12 13 25 38 47", 12768487}};
  for (const Case& c : cases) {
    TestMachine t;
    GeneratorMode mode = GeneratorMode::FourteenNumbers;
    GeneratorState generator;
    mode = c.random ? GeneratorMode::RandomSets : GeneratorMode::FourteenNumbers;
    t.machine.random.setState(0xABCDEF);
    if (c.random)
      t.type("n\n20000\n ");
    else
      typeFourteen(t, chosen, "n", "20000");
    generatorRun(t.machine, mode, generator);
    std::vector<std::string> sets = shownSets(t.transcript());
    // 20000 sets pass four checks for a stop signal, at 4096, 8192, 12288 and 16384, so the run
    // also shows that a check without a signal neither drops a set nor takes a random number.
    ASSERT_EQ(sets.size(), 20000u) << c.first;
    EXPECT_EQ(sets.front(), c.first);
    EXPECT_EQ(sets.back(), c.last);
    EXPECT_EQ(t.machine.random.state(), c.stateAfter) << c.first;
  }
}

TEST(SetGeneration, FourteenDownToOneGivesAscendingSetsOfThem) {
  TestMachine t;
  GeneratorMode mode = GeneratorMode::FourteenNumbers;
  GeneratorState generator;
  mode = GeneratorMode::FourteenNumbers;
  t.machine.random.setState(4242);
  const float reverse[15] = {0, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  typeFourteen(t, reverse, "n", "200");
  generatorRun(t.machine, mode, generator);
  std::vector<std::string> sets = shownSets(t.transcript());
  ASSERT_EQ(sets.size(), 200u);
  for (const std::string& line : sets) {
    // Six fields of two characters and five spaces between them make 17.
    ASSERT_EQ(line.size(), 17u) << line;
    int v[6];
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]), 6);
    for (int k = 0; k < 6; ++k) {
      EXPECT_GE(v[k], 1) << line;
      EXPECT_LE(v[k], 14) << line;
      // Strictly less, because no position is drawn twice in a set and the fourteen numbers here
      // differ.
      if (k > 0) {
        EXPECT_LT(v[k - 1], v[k]) << line;
      }
    }
  }
  // The generator keeps its latest set after the run, so the smallest entry must match the first
  // number of the last line.
  EXPECT_EQ(generator.sortedSet[1], static_cast<float>(std::atoi(sets.back().c_str())));
}

TEST(SetGeneration, FractionalChosenNumberRoundsUpInTheSetLine) {
  TestMachine t;
  GeneratorMode mode = GeneratorMode::FourteenNumbers;
  GeneratorState generator;
  mode = GeneratorMode::FourteenNumbers;
  t.machine.random.setState(99);
  const float chosen[15] = {0, 7.5f, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
  typeFourteen(t, chosen, "n", "30");
  generatorRun(t.machine, mode, generator);
  // The sets (counted from 0) that hold the chosen number 7.5; 8 is no chosen number.
  const std::vector<size_t> withSevenAndAHalf = {1, 2, 5, 6, 10, 14, 17, 18, 23, 26, 27, 28, 29};
  std::vector<std::string> sets = shownSets(t.transcript());
  ASSERT_EQ(sets.size(), 30u);
  std::vector<size_t> withEight;
  for (size_t i = 0; i < sets.size(); ++i)
    if (sets[i].substr(0, 3) == " 8 ") withEight.push_back(i);
  EXPECT_EQ(withEight, withSevenAndAHalf);
  EXPECT_EQ(sets[0], "22 23 24 25 27 29");
  EXPECT_EQ(sets[1], " 8 20 21 28 30 32");
  EXPECT_EQ(t.machine.random.state(), 3020141u);
}

TEST(SetGeneration, StateWhosePrecisionDecidesTheFirstNumber) {
  TestMachine t;
  GeneratorMode mode = GeneratorMode::FourteenNumbers;
  GeneratorState generator;
  mode = GeneratorMode::RandomSets;
  // The state whose next one is 4451098: 49 x r is a hair below 13, the sum rounds up to 14.
  t.machine.random.setState(2883555);
  // One set is enough, since the first draw is the one that tells: a wider product would draw 13
  // instead of 14.
  t.type("n\n1\n ");
  generatorRun(t.machine, mode, generator);
  std::vector<std::string> sets = shownSets(t.transcript());
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0], " 6 14 19 26 28 32");
  const float expected[6] = {6, 14, 19, 26, 28, 32};
  // The places count from 1, the expected array from 0.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(generator.sortedSet[k + 1], expected[k]) << "place " << k + 1;
}

TEST(SetGeneration, FourteenNumberStateWhoseSumRoundsUp) {
  // The first draw takes 14 x r = 1.99999988: position 3, not position 2.
  const float chosen[15] = {0, 11, 22, 33, 44, 5, 16, 27, 38, 49, 1, 2, 3, 4, 6};
  TestMachine t;
  GeneratorMode mode = GeneratorMode::FourteenNumbers;
  GeneratorState generator;
  mode = GeneratorMode::FourteenNumbers;
  t.machine.random.setState(10518910);  // the state whose next one is 2396745
  typeFourteen(t, chosen, "n", "1");
  generatorRun(t.machine, mode, generator);
  std::vector<std::string> sets = shownSets(t.transcript());
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0], " 2  4 27 33 38 44");
  // Position 3 holds 33 and position 2 holds 22, so these two checks name the rounding as the
  // cause when the first draw goes wrong.
  EXPECT_NE(sets[0].find("33"), std::string::npos) << sets[0];
  EXPECT_EQ(sets[0].find("22"), std::string::npos) << sets[0];
}

TEST(SetGeneration, BudgetsGiveOneSetPerWholeUnit) {
  struct Case {
    const char* typed;
    size_t sets;
  } cases[] = {{"", 0}, {"0", 0}, {"-4", 0}, {".99", 0}, {"1", 1}, {"2.99", 2}, {"7", 7}, {"1E1", 10}};
  for (const Case& c : cases) {
    // No random state is set here, because the test counts the sets and compares the printer with
    // the screen, whatever the numbers are.
    TestMachine t;
    GeneratorMode mode = GeneratorMode::FourteenNumbers;
    GeneratorState generator;
    mode = GeneratorMode::RandomSets;
    t.type(std::string("Y\n") + c.typed + "\n ");
    generatorRun(t.machine, mode, generator);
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
  GeneratorMode mode = GeneratorMode::FourteenNumbers;
  GeneratorState generator;
  mode = GeneratorMode::RandomSets;
  t.type("n\n40\n ");
  generatorRun(t.machine, mode, generator);
  // The 40 set lines scroll the header away, and the four closing rows must follow directly on the
  // last set, whose 17 characters are checked in row 19.
  EXPECT_EQ(t.row(20), "");
  EXPECT_EQ(t.row(21), kCredit);
  EXPECT_EQ(t.row(22), "");
  EXPECT_EQ(t.row(23), "Press spacebar to continue");
  EXPECT_EQ(t.row(19).size(), 17u);
}

TEST(SetGeneration, HundredThousandSetsScrollPastQuickly) {
  TestMachine t;
  GeneratorMode mode = GeneratorMode::FourteenNumbers;
  GeneratorState generator;
  mode = GeneratorMode::RandomSets;
  t.type("Y\n100000\n ");
  auto start = std::chrono::steady_clock::now();
  generatorRun(t.machine, mode, generator);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(shownSets(t.transcript()).size(), 100000u);
  size_t printedLines = 0;
  for (char c : t.printer.bytes) printedLines += c == '\n';
  // The 8 are four header lines and four line ends of the closing text.
  EXPECT_EQ(printedLines, 100000u + 8u);
  EXPECT_LT(seconds, 5.0);
  // Of these updates one comes from the loop, at set 65536; the next would be due at 131072.
  EXPECT_GE(t.display.updates, 2) << "the display is shown during a long list and at the wait";
}

// A keyboard whose stop signal arrives at its n-th question.
class StoppingKeyboard : public testing::ScriptedKeyboard {
 public:
  // Stays true once the count is reached, so a signal that is asked for again is not lost.
  bool stopRequested() override { return ++asked >= stopAt; }
  int asked = 0;
  int stopAt = 3;
};

TEST(SetGeneration, HugeBudgetStopsAtAStopSignal) {
  for (std::string printer : {"n", "Y"}) {
    TestMachine t;
    StoppingKeyboard keys;
    // The test machine is wired to its own keyboard, so a second machine is built from the same
    // parts around the stopping one, and its transcript has to be switched on separately.
    Machine m(keys, t.display, t.printer, t.clock, t.launcher, t.dir);
    m.screen.keepTranscript(true);
    GeneratorMode mode = GeneratorMode::FourteenNumbers;
    GeneratorState generator;
    mode = GeneratorMode::RandomSets;
    // 1E30 is capped at 2^64 - 1 sets, so without the stop signal this run would not end in any
    // useful time.
    keys.type(printer + "\n1E30\n ");
    EXPECT_THROW(generatorRun(m, mode, generator), ProgramStop);
    // The third question comes at set 12288, before that set is drawn, which leaves 12287 lines on
    // the screen.
    EXPECT_EQ(shownSets(m.screen.transcript()).size(), 3 * kSetsBetweenStopChecks - 1) << printer;
    EXPECT_EQ(keys.asked, 3);
  }
}

TEST(SetGeneration, PrinterFailingAtItsFirstPrintShowsTheErrorScreen) {
  TestMachine t;
  t.dir.write("vidsel.dat", " 0 \r\n");
  t.dir.write("numbers2.dat", "");
  // The first write is the set header, which goes to the screen before the printer. So the
  // transcript shows a whole header, no set line, and then the error screen.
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
  // A stored draw with known values is loaded first, so that a set written over it would show in
  // the fields compared below; the year 92 is read as 1992.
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
  // Searching from the set header onward makes sure the date line found was written after the sets
  // and not on an earlier screen.
  EXPECT_NE(t.transcript().find("Numbers Database Updated to : March 5  1992 \n", sets), std::string::npos);
}

}  // namespace
}  // namespace drawbank
