// Draw files that are damaged, odd or not files at all: each loads as the item rules say or
// is refused with the error screen, and a program that loaded one survives every feature.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <functional>
#include <random>
#include <string>

#include "core/failure.h"
#include "draws/draw_table.h"
#include "numpick/numpick.h"
#include "numpick/numpick_test_support.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;
using namespace std::string_literals;

// One good draw in 33 bytes: month 3, day 5, year 92, the six numbers 3 to 47, the bonus 9, then a
// blank and the line end.
constexpr const char* kLine = "  3  5 92  3 12 25 33 41 47  9 \r\n";
// The tests search the transcript for this text to tell a refused file from a loaded one.
constexpr const char* kErrorText = "There is something wrong with what you have input.";

std::string draws(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kLine;
  return s;
}

std::string repeated(char c, size_t n) { return std::string(n, c); }

// Random bytes from a fixed seed; `without` lists bytes left out.
std::string randomBytes(size_t n, std::string_view without) {
  // The seed is fixed and the standard lays down this generator's output, so a failing case can be
  // repeated.
  std::mt19937 rng(1992);
  std::string s;
  // Runs until the length is reached, not n times, because left-out bytes add nothing.
  while (s.size() < n) {
    char c = static_cast<char>(rng() & 0xFF);
    if (without.find(c) == std::string_view::npos) s += c;
  }
  return s;
}

std::string everyByte() {
  std::string s;
  // The counter is an int: an unsigned char could never reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

// One damaged or odd file and what loading it must give. `count` and `check` matter only where
// `loads` is true.
struct Case {
  const char* name;
  std::string bytes;
  bool loads;  // false: the error screen at start-up
  int count = 0;
  // Further checks of the loaded table.
  std::function<void(const DrawTable&, const std::string& name)> check = nullptr;
};

// Contents with NUL bytes are built with a length or the s suffix; from a plain literal the string
// would end at the first NUL. Both tests that use the list build it anew.
std::vector<Case> cases() {
  return {
      {"empty", "", true, 0},
      {"one blank", " ", false},
      {"one digit", "7", false},
      {"one CR", "\r", false},
      {"one LF", "\n", false},
      {"one NUL", std::string(1, '\0'), false},
      {"a line of 10,000 digits", repeated('1', 10000) + "\r\n", false},
      {"10,000 digits as the month", repeated('1', 10000) + " 5 92 3 12 25 33 41 47 9\r\n", true, 1,
       [](const DrawTable& t, const std::string& n) {
         // A number too large for a float stops at FLT_MAX instead of becoming infinity, and such
         // a month has no name.
         EXPECT_EQ(t.field(1, Month), FLT_MAX) << n;
         EXPECT_EQ(t.last.monthName, "") << n;
       }},
      {"10,000 zeros before a 5", repeated('0', 10000) + "5 5 92 3 12 25 33 41 47 9\r\n", true, 1,
       [](const DrawTable& t, const std::string& n) { EXPECT_EQ(t.field(1, Month), 5.0f) << n; }},
      {"a long mantissa before its exponent", "1." + repeated('0', 100) + "E1 5 92 3 12 25 33 41 47 9\r\n",
       true, 1, [](const DrawTable& t, const std::string& n) { EXPECT_EQ(t.field(1, Month), 10.0f) << n; }},
      {"1e39, -1e39 and NaN-like words", "1e39 -1e39 NaN nan inf -inf Infinity 1D1 -.5 +7\r\n", true, 1,
       [](const DrawTable& t, const std::string& n) {
         // Words that are not numbers read as 0, and 1D1 is 10 because D marks an exponent as E
         // does. The third item is the year, to which 1900 is added, so "NaN" there gives 1900.
         const float want[10] = {FLT_MAX, -FLT_MAX, 1900, 0, 0, 0, 0, 10, -0.5f, 7};
         for (int f = 1; f <= 10; ++f) EXPECT_EQ(t.field(1, f), want[f - 1]) << n << " field " << f;
       }},
      {"NUL bytes inside the items", "  3\0 5 92  3 12 25 33 41 47\0\0  9 \r\n"s, true, 1,
       [](const DrawTable& t, const std::string& n) {
         // The NULs drop out of their items: "3" with a NUL behind it still reads as 3, and "47"
         // with two as 47.
         EXPECT_EQ(t.field(1, Month), 3.0f) << n;
         EXPECT_EQ(t.field(1, Sixth), 47.0f) << n;
       }},
      {"a file of NUL bytes", std::string(100, '\0'), false},
      {"every byte value once", everyByte(), false},
      {"random bytes without blanks, commas or CR", randomBytes(4096, std::string_view(" ,\r", 3)), false},
      {"CR without LF", "  3  5 92  3 12 25 33 41 47  9 \r 11 30 93  1  2  3  4  5  6  7 \r", true, 2,
       [](const DrawTable& t, const std::string& n) {
         // A CR alone ends a line, so the 11 after it starts the second draw.
         EXPECT_EQ(t.field(2, Month), 11.0f) << n;
         EXPECT_EQ(t.last.monthName, "November") << n;
       }},
      // LF alone is an ordinary character: after the blank that ends a draw line it is an
      // item of its own (reading 0), so each line holds eleven items.
      {"LF without CR", "  3  5 92  3 12 25 33 41 47  9 \n 11 30 93  1  2  3  4  5  6  7 \n", false},
      {"LF without CR, ten LF items", "\n \n \n \n \n \n \n \n \n \n", true, 1,
       [](const DrawTable& t, const std::string& n) { EXPECT_EQ(t.field(1, Year), 1900.0f) << n; }},
      {"a trailing empty line", draws(2) + "\r\n", false},
      {"blanks after the last line", draws(2) + "   ", false},
      {"the last line without its line end", draws(1) + " 11 30 93  1  2  3  4  5  6  7 ", true, 2},
      {"ten numbers over two lines", "  3  5 92  3 12\r\n 25 33 41 47  9 \r\n", true, 1},
      {"commas between the items", "3,5,92,3,12,25,33,41,47,9\r\n", true, 1},
      {"999 draws", draws(999), true, 999},
      {"1000 draws", draws(1000), true, 1000},
      {"1001 draws", draws(1001), false},
      {"numbers outside 1 to 49", "  1  2 91  0 50 -3 99 49 1e9 -0 \r\n 12 31 99 49 48 47 46 45 44 43 \r\n",
       true, 2,
       [](const DrawTable& t, const std::string& n) {
         // Loading does not judge the numbers: 50 and -3 are kept as they stand, though no draw
         // may hold them. The -0 of the bonus passes because it compares equal to 0.
         EXPECT_EQ(t.field(1, Second), 50.0f) << n;
         EXPECT_EQ(t.field(1, Third), -3.0f) << n;
         EXPECT_EQ(t.field(1, Bonus), 0.0f) << n;
       }},
      {"month 13 last", draws(1) + " 13  5 92  3 12 25 33 41 47  9 \r\n", true, 2,
       [](const DrawTable& t, const std::string& n) { EXPECT_EQ(t.last.monthName, "") << n; }},
      {"month -1 last", draws(1) + " -1  5 92  3 12 25 33 41 47  9 \r\n", true, 2,
       [](const DrawTable& t, const std::string& n) { EXPECT_EQ(t.last.monthName, "") << n; }},
      {"month 12.5 last (ties to even: 12)", "12.5 5 92 3 12 25 33 41 47 9\r\n", true, 1,
       [](const DrawTable& t, const std::string& n) { EXPECT_EQ(t.last.monthName, "December") << n; }},
      {"month 0.5 last (ties to even: 0)", "0.5 5 92 3 12 25 33 41 47 9\r\n", true, 1,
       [](const DrawTable& t, const std::string& n) { EXPECT_EQ(t.last.monthName, "") << n; }},
      {"month 1e30 last", "1e30 5 92 3 12 25 33 41 47 9\r\n", true, 1,
       [](const DrawTable& t, const std::string& n) { EXPECT_EQ(t.last.monthName, "") << n; }},
  };
}

// The whole program over the file: the entry screen, the charts (a text chart and the pattern
// chart), the list of all draws, then the end. The display mode picks text or bar charts.
constexpr const char* kEveryFeature =
    "A\n0\n"
    "F\nD\n J\nN\n \n"
    "G\n90\n1\n99\n12\nI\n \n"
    "B\nB\nN\nA\n \n"
    "H\n ";

// What loadFile saw: whether the load went through, and the table's count afterwards in either
// case.
struct Outcome {
  bool loaded;
  int count;
};

// The machine lives only for this call, while the table belongs to the caller, who can inspect it
// after a refusal too. Only a RuntimeFailure counts as a refusal; any other exception fails the
// test.
Outcome loadFile(const std::string& bytes, DrawTable& table) {
  TestMachine t;
  t.dir.write("numbers2.dat", bytes);
  try {
    loadDrawTable(t.machine, table);
    return {true, table.count};
  } catch (const RuntimeFailure&) {
    return {false, table.count};
  }
}

TEST(BadFiles, EachLoadsByTheItemRulesOrIsRefused) {
  for (const Case& c : cases()) {
    // A new table for each case, so no draws of the case before can hide a fault.
    auto table = std::make_unique<DrawTable>();
    Outcome got = loadFile(c.bytes, *table);
    EXPECT_EQ(got.loaded, c.loads) << c.name;
    // Where the outcome is the wrong one, the line above has reported it, and the contents would
    // only add noise.
    if (got.loaded && c.loads) {
      EXPECT_EQ(got.count, c.count) << c.name;
      if (c.check) c.check(*table, c.name);
    }
    // Checked for refused files as well: with 1001 draws the count must not run past the table
    // before the load gives up.
    EXPECT_LE(table->count, DrawTable::kCapacity) << c.name;
  }
}

TEST(BadFiles, NumpickShowsTheErrorScreenOrRunsEveryFeature) {
  // Each display mode meets each file on a fresh machine, since the mode decides how the charts
  // are drawn.
  for (const char* mode : {" 0 \r\n", " 1 \r\n", " 3 \r\n"}) {
    for (const Case& c : cases()) {
      std::string name = std::string(c.name) + ", display mode" + mode;
      TestMachine t;
      t.machine.screen.keepTranscript(true);
      t.dir.write("vidsel.dat", mode);
      t.dir.write("numbers2.dat", c.bytes);
      // All keys are queued before the run. A refused file leaves some of them unread, so the
      // check for an empty queue below applies only to loaded ones.
      t.type(kEveryFeature);
      auto state = std::make_unique<Numpick>();
      auto run = testing::runNumpickWith(t, *state);
      // The program must not ask for a key beyond those queued, whether it ends normally or at the
      // error screen.
      EXPECT_FALSE(run.keysRanOut) << name;
      EXPECT_EQ(run.status, c.loads ? 0 : 1) << name;
      const std::string& seen = t.transcript();
      // This check and the next are a pair: a refused file shows the error text and no menu
      // prompt, a loaded one the prompt and no error text.
      EXPECT_EQ(seen.find(kErrorText) != std::string::npos, !c.loads) << name;
      EXPECT_EQ(seen.find("Your choice is : ") != std::string::npos, c.loads) << name;
      // Expected for refused files too, so the error screen does not take the place of this text.
      EXPECT_NE(seen.find("Program Guarantee"), std::string::npos) << name;
      if (c.loads) {
        // Every feature was reached and left: the keys end exactly at the last pause.
        for (const char* part : {"Enter Month: ? 0", "Your choice is: D", "Your choice is: J",
                                 "Number Chart Without Bonus Numbers", "Your choice is: I",
                                 "List of Drawbank Winning Numbers", "Your choice is : H"})
          EXPECT_NE(seen.find(part), std::string::npos) << name << ": " << part;
        // Together with keysRanOut being false, this shows that the script fits exactly: no key
        // too few and none left over.
        EXPECT_TRUE(t.keyboard.keys.empty()) << name;
      }
      // Nothing was confirmed: the file is as it was.
      EXPECT_EQ(t.dir.read("numbers2.dat"), c.bytes) << name;
    }
  }
}

// Here the trouble lies in what stands under the name, or in its size. A missing file is refused,
// whereas the empty file of the cases above loads with no draws.
TEST(BadFiles, NotAReadableFile) {
  struct Place {
    const char* name;
    std::function<void(testing::MemoryFiles&)> make;
  };
  // The dangling link is played by an open that fails with ENOENT. The last place holds two good
  // draws of 33 bytes each and then kMostFileBytes blanks, so it is 66 bytes longer than
  // kMostFileBytes.
  const Place places[] = {
      {"missing", [](testing::MemoryFiles&) {}},
      {"a directory", [](testing::MemoryFiles& d) { d.makeFolder("numbers2.dat"); }},
      {"a dangling link", [](testing::MemoryFiles& d) { d.refuseOpen("numbers2.dat", ENOENT); }},
      {"a FIFO or a device", [](testing::MemoryFiles& d) { d.makeSpecial("numbers2.dat"); }},
      {"longer than any draw file",
       [](testing::MemoryFiles& d) { d.write("numbers2.dat", draws(2) + std::string(kMostFileBytes, ' ')); }},
  };
  for (const Place& place : places) {
    TestMachine t;
    t.dir.write("vidsel.dat", " 0 \r\n");
    // Done before the run, so the program meets the odd entry at its first attempt to load.
    place.make(t.dir);
    // The opening and closing keys of kEveryFeature, so a program that accepted the file would
    // find answers at its prompts and the checks below would show it.
    t.type("A\n0\nH\n  ");
    Numpick state;
    auto run = testing::runNumpickWith(t, state);
    EXPECT_EQ(run.status, 1) << place.name;
    EXPECT_NE(t.transcript().find(kErrorText), std::string::npos) << place.name;
    // The menu must not appear: the run ends without offering any feature on a table that was not
    // loaded.
    EXPECT_EQ(t.transcript().find("Your choice is : "), std::string::npos) << place.name;
  }
}

TEST(BadFiles, WithoutReadPermission) {
  TestMachine t;
  t.dir.write("vidsel.dat", " 0 \r\n");
  // The contents are good, so the refused open is the only thing that can bring up the error
  // screen.
  t.dir.write("numbers2.dat", draws(2));
  t.dir.refuseOpen("numbers2.dat", EACCES);
  t.type("H\n  ");
  Numpick state;
  auto run = testing::runNumpickWith(t, state);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(t.transcript().find(kErrorText), std::string::npos);
}

}  // namespace
}  // namespace drawbank
