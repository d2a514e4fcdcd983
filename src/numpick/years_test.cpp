// Whole runs of numpick with a chosen year window: every place where the two digits of a year
// become a four-digit year, and the draw file keeping its two digits.
#include <gtest/gtest.h>

#include <string>

#include "numpick/numpick_state.h"
#include "numpick/numpick_test_support.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

// The constructor does the whole run, so a test builds one of these and then only inspects what is
// left: the files in the folder, the transcript, the final state and the way the run ended.
struct WindowRun {
  TestMachine t;
  Numpick state;
  testing::NumpickRun result;
  WindowRun(int firstYear, const std::string& draws, const std::string& keys) {
    // The window, both data files and the keys must be in place before the run starts, since the
    // program reads them as it goes and nothing can be supplied afterwards.
    t.machine.settings.years.first = firstYear;
    t.dir.write("vidsel.dat", " 0 \r\n");
    t.dir.write("numbers2.dat", draws);
    t.type(keys);
    result = testing::runNumpickWith(t, state);
  }
  std::string file() const { return t.dir.read("numbers2.dat"); }
  bool shows(const std::string& text) const { return t.transcript().find(text) != std::string::npos; }
  // Line 6 of the last title screen shown.
  std::string lastTitleDate() const {
    // The title screen can appear more than once in a run, so the search goes backwards from the
    // end. The cut stops before the line feed but keeps the trailing blank, which is why the
    // expected texts end in a blank. Without a title screen the result is empty and the comparison
    // fails.
    const std::string& out = t.transcript();
    size_t at = out.rfind("Numbers Database Updated to : ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  }
};

// A draw line of the file: month, day, the two digits of the year; numbers n to n + 5, bonus n + 6.
std::string line(int month, int day, int year, int n) {
  // Ten fields of a blank and two digits make 30 characters, and the blank, carriage return, line
  // feed and closing null bring it to 34, which fits in 40. Year 0 is padded to " 0", so it stays
  // one digit in the file.
  char buf[40];
  std::snprintf(buf, sizeof buf, " %2d %2d %2d %2d %2d %2d %2d %2d %2d %2d \r\n", month, day, year, n, n + 1,
                n + 2, n + 3, n + 4, n + 5, n + 6);
  return buf;
}

// A window is the hundred years that begin with its first year, and two digits have exactly one
// place in it. From 1950 it runs to 2049, so 49 gives 2049 and 50 gives 1950; from 1999 it runs to
// 2098, so 98 gives 2098 and 99 gives 1999.
TEST(Years, TheLoadAndTheTitleScreen) {
  struct Case {
    int first;
    int stored;
    const char* shown;
  } cases[] = {
      {1950, 49, "2049"}, {1950, 50, "1950"}, {1950, 99, "1999"}, {1950, 0, "2000"},  {1900, 0, "1900"},
      {1900, 49, "1949"}, {1900, 99, "1999"}, {2000, 99, "2099"}, {1999, 98, "2098"}, {1999, 99, "1999"},
  };
  for (const Case& c : cases) {
    // The draw under test is the last line of the file because the title screen names the last
    // draw. H and the space then end the program without touching the file.
    WindowRun run(c.first, line(1, 2, 90, 1) + line(12, 31, c.stored, 1), "H\n ");
    std::string name = std::to_string(c.first) + " / " + std::to_string(c.stored);
    EXPECT_EQ(run.lastTitleDate(), std::string("Numbers Database Updated to : December 31  ") + c.shown + " ")
        << name;
    EXPECT_EQ(run.state.draws.field(2, Year), std::stof(c.shown)) << name;
    // The fixed first draw shows that the window applies to all lines loaded: 90 is 1990 in the
    // windows of 1950 and 1900, but 2090 in those of 1999 and 2000.
    EXPECT_EQ(run.state.draws.field(1, Year), c.first == 1950 || c.first == 1900 ? 1990.0f : 2090.0f) << name;
  }
}

// A full year is accepted only inside the window, and the window of 1900 accepts none, so there
// 1992 is refused and 92 is taken. Fractions are rounded before the check: 2049.5 falls outside
// the window of 1950 and is refused, while 1999.6 becomes 2000 and is stored as 0.
TEST(Years, TheEntryTakesTwoDigitsOrAFullYearOfTheWindow) {
  struct Case {
    int first;
    const char* typed;  // the year answers, refused ones first
    int refusals;
    const char* stored;  // the year field of the draw line
    const char* shown;
  } cases[] = {
      {1950, "24\n", 0, "24", "2024"},
      {1950, "2024\n", 0, "24", "2024"},
      {1950, "1950\n", 0, "50", "1950"},
      {1950, "2049\n", 0, "49", "2049"},
      {1950, "2000\n", 0, " 0", "2000"},
      {1950, "0\n", 0, " 0", "2000"},
      {1950, "1949\n2050\n49\n", 2, "49", "2049"},
      {1950, "2049.5\n1999.6\n", 1, " 0", "2000"},
      {1900, "1992\n92\n", 1, "92", "1992"},
      {1900, "2024\n24\n", 1, "24", "1924"},
  };
  for (const Case& c : cases) {
    // After the year come six numbers and the bonus. The empty answer and Y lead to the next entry
    // screen, where 0 leaves the entry; H and the space end the run.
    std::string keys = std::string("A\n12\n24\n") + c.typed + "1\n2\n3\n4\n5\n6\n7\n\nY\n0\nH\n ";
    WindowRun run(c.first, line(3, 5, 92, 3), keys);
    std::string name = std::to_string(c.first) + " / " + c.typed;
    // The older line must survive unchanged and the new one follow it, with two digits even when
    // the year was typed in full: 2024 is stored as 24.
    EXPECT_EQ(run.file(), line(3, 5, 92, 3) + " 12 24 " + c.stored + "  1  2  3  4  5  6  7 \r\n") << name;
    // Counting the message proves that the expected number of answers was refused, which the
    // stored year alone would not show.
    EXPECT_EQ(testing::countOf(run.t.transcript(), "Year must be the last two digits !\n"),
              static_cast<size_t>(c.refusals))
        << name;
    // The header of the next entry screen, then the title screen, show the draw just stored.
    EXPECT_TRUE(run.shows(std::string("Date last updated    : December 24  ") + c.shown + " \n")) << name;
    EXPECT_EQ(run.lastTitleDate(), std::string("Numbers Database Updated to : December 24  ") + c.shown + " ")
        << name;
    EXPECT_EQ(run.result.status, 0) << name;
  }
}

// Here N ends the entry instead of leading to another one. The draw must be both in the file, as
// year 0, and in the table, as 2000.
TEST(Years, TheEntryLeftThroughItsLastQuestionLoadsTheWindowsYear) {
  WindowRun run(1950, "", "A\n1\n1\n2000\n1\n2\n3\n4\n5\n6\n7\n\nN\nH\n ");
  EXPECT_EQ(run.file(), line(1, 1, 0, 1));
  EXPECT_EQ(run.state.draws.count, 1);
  EXPECT_EQ(run.state.draws.field(1, Year), 2000.0f);
  EXPECT_EQ(run.lastTitleDate(), "Numbers Database Updated to : January 1  2000 ");
}

// A draw is found only if the stored and the typed digits pass through the same window. The window
// of 2027 is the edge case: it ends with 2126, so 26 means 2126 on both sides.
TEST(Years, TheSearchByDate) {
  const std::string draws = line(12, 24, 26, 1) + line(12, 24, 99, 11) + line(1, 1, 0, 21);
  struct Case {
    int first;
    const char* date;
    const char* found;  // the year of the result screen, or the no-draw line
  } cases[] = {
      {1950, "12\n24\n26\n", "Year  :        2026 \n"}, {1950, "12\n24\n99\n", "Year  :        1999 \n"},
      {1950, "1\n1\n0\n", "Year  :        2000 \n"},    {1950, "1\n1\n2000\n", "Year  :        2000 \n"},
      {1900, "12\n24\n26\n", "Year  :        1926 \n"}, {1900, "1\n1\n0\n", "Year  :        1900 \n"},
      {2027, "12\n24\n26\n", "Year  :        2126 \n"},
  };
  for (const Case& c : cases) {
    // The space closes the result screen, C leaves the search menu, and H with the last space ends
    // the program.
    WindowRun run(c.first, draws, std::string("B\nA\n") + c.date + " C\nH\n ");
    std::string name = std::to_string(c.first) + " / " + c.date;
    EXPECT_TRUE(run.shows(c.found)) << name;
    EXPECT_EQ(run.result.status, 0) << name;
  }
}

// Every prompt for the last two digits of a year also takes a full year of a window of its own,
// as the entry does; the window of 1900 reads every answer as two digits.
TEST(Years, AFullYearAtEveryYearPrompt) {
  // The window of 1950 reads these draws as 1999 and 2025, that of 1900 as 1999 and 1925. A typed
  // year that is not a full year of the window gets 1900 added, so 2050 becomes 3950 and, in the
  // window of 1900, 1925 becomes 3825 and matches nothing.
  const std::string draws = line(3, 1, 99, 11) + line(10, 25, 25, 1);
  // The expected text runs from the rule above the rows to the prompt below them, so a surplus or
  // missing row breaks the match.
  const std::string list2025 =
      "-----\n\n   10 |  25 | 2025 |    1 |   2 |   3 |   4 |   5 |   6 |     7\n\nPress";
  const std::string listBoth =
      "-----\n\n    3 |   1 | 1999 |   11 |  12 |  13 |  14 |  15 |  16 |    17\n"
      "   10 |  25 | 2025 |    1 |   2 |   3 |   4 |   5 |   6 |     7\n\nPress";
  const std::string listNone = "-----\n\n\nPress";
  struct Case {
    const char* prompt;
    int first;
    // The order of the answers differs by prompt: the list asks the month before the year, the
    // special range asks the year before the month.
    std::string keys;
    std::string shown;
    float startYear, endYear;  // the date range afterwards; 0 where the prompt does not set it
  } cases[] = {
      {"search", 1950, "B\nA\n10\n25\n2025\n C\nH\n ", "Year  :        2025 \n", 0, 0},
      {"search", 1950, "B\nA\n10\n25\n25\n C\nH\n ", "Year  :        2025 \n", 0, 0},
      {"search outside the window", 1950, "B\nA\n10\n25\n2050\n C\nH\n ",
       "There was no draw on :  10  25  3950 \n", 0, 0},
      {"search, window 1900", 1900, "B\nA\n10\n25\n1925\n C\nH\n ", "There was no draw on :  10  25  3825 \n",
       0, 0},
      {"list start", 1950, "B\nB\nn\nB\n10\n2025\n12\n25\n C\nH\n ", list2025, 2025, 2025},
      {"list end", 1950, "B\nB\nn\nB\n1\n99\n12\n2025\n C\nH\n ", listBoth, 1999, 2025},
      {"list, rounded as the field", 1950, "B\nB\nn\nB\n1\n1998.6\n12\n2025.4\n C\nH\n ", listBoth, 1999,
       2025},
      {"list, window 1900", 1900, "B\nB\nn\nB\n1\n1925\n12\n1925\n C\nH\n ", listNone, 3825, 3825},
      {"special range", 1950, "G\n2025\n10\n2025\n10\nD\n M\nH\n ",
       "Covering the period from October 2025  to October 2025 \n", 2025, 2025},
      {"special range, window 1900", 1900, "G\n1925\n10\n1925\n10\nD\n M\nH\n ",
       "Covering the period from October 3825  to October 3825 \n", 3825, 3825},
  };
  for (const Case& c : cases) {
    WindowRun run(c.first, draws, c.keys);
    std::string name = std::string(c.prompt) + " / " + std::to_string(c.first);
    EXPECT_TRUE(run.shows(c.shown)) << name;
    EXPECT_EQ(run.state.frequency.range.startYear, c.startYear) << name;
    EXPECT_EQ(run.state.frequency.range.endYear, c.endYear) << name;
    EXPECT_EQ(run.result.status, 0) << name;
    // Typing a full year in a search, list or chart must leave the draw file as it was.
    EXPECT_EQ(run.file(), draws) << name;
  }
}

// The range runs from December 1995 to January 2005, although its end digits, 5, are smaller than
// its start digits, 95. The draws of November 30, 1995 and February 1, 2005 lie one day outside.
// The one of June 1994 stands last in the file, so a filter that went by position would let it in.
TEST(Years, APartialListAcross2000) {
  const std::string draws = line(11, 30, 95, 1) + line(12, 1, 95, 2) + line(12, 31, 99, 3) +
                            line(1, 1, 0, 4) + line(1, 31, 5, 5) + line(2, 1, 5, 6) + line(6, 1, 94, 7);
  WindowRun run(1950, draws, "B\nB\nn\nB\n12\n95\n1\n5\n C\nH\n ");
  EXPECT_TRUE(
      run.shows("-----\n\n"
                "   12 |   1 | 1995 |    2 |   3 |   4 |   5 |   6 |   7 |     8\n"
                "   12 |  31 | 1999 |    3 |   4 |   5 |   6 |   7 |   8 |     9\n"
                "    1 |   1 | 2000 |    4 |   5 |   6 |   7 |   8 |   9 |    10\n"
                "    1 |  31 | 2005 |    5 |   6 |   7 |   8 |   9 |  10 |    11\n"
                "\nPress the spacebar to continue ... \n"));
  // The range keeps four-digit years, so start and end compare in the right order across 2000.
  EXPECT_EQ(run.state.frequency.range.startYear, 1995.0f);
  EXPECT_EQ(run.state.frequency.range.endYear, 2005.0f);
  // The file keeps its two digits.
  EXPECT_EQ(run.file(), draws);
}

TEST(Years, ASpecialDateChartFrom95To05) {
  // The numbers of each draw are its own: draw n holds n to n + 5 and the bonus n + 6.
  const std::string draws = line(12, 31, 94, 1) + line(1, 1, 95, 10) + line(6, 1, 99, 20) +
                            line(1, 1, 0, 30) + line(12, 31, 5, 40) + line(1, 1, 6, 2);
  struct Case {
    int first;
    bool across;  // the window puts 00 and 05 after 99
  } cases[] = {{1950, true}, {1995, true}, {1900, false}};
  // The window of 1995 turns 94 into 2094, which still lies outside the range. In the window of
  // 1900 the range runs from 1995 back to 1905, so no draw can fall in it and the counts stay
  // zero.
  for (const Case& c : cases) {
    WindowRun run(c.first, draws, "G\n95\n1\n05\n12\nD\n M\nH\n ");
    std::string name = std::to_string(c.first);
    const FrequencyState& f = run.state.frequency;
    EXPECT_EQ(f.mainCounts[1], 0.0f) << name;  // December 1994
    // Number 2 is in both the first and the last draw, so a zero here rules out the two together.
    EXPECT_EQ(f.mainCounts[2], 0.0f) << name;  // January 2006 (or 1906)
    EXPECT_EQ(f.mainCounts[10], c.across ? 1.0f : 0.0f) << name;
    EXPECT_EQ(f.mainCounts[20], c.across ? 1.0f : 0.0f) << name;
    EXPECT_EQ(f.mainCounts[30], c.across ? 1.0f : 0.0f) << name;
    // 46 occurs only as the bonus of the draw of December 31, 05, so this checks the last day of
    // the range and the separate bonus count at once.
    EXPECT_EQ(f.bonusCounts[46], c.across ? 1.0f : 0.0f) << name;
    // The period is named even when it runs backwards and holds no draws.
    EXPECT_EQ(run.shows(c.across ? "Covering the period from January 1995  to December 2005 \n"
                                 : "Covering the period from January 1995  to December 1905 \n"),
              true)
        << name;
  }
}

// No range is typed here: the period comes from the first and last draws, so the years 99 and 0
// have to pass through the window to read 1999 and 2000.
TEST(Years, AllDrawsNameTheirPeriodInTheWindow) {
  WindowRun run(1950, line(12, 31, 99, 1) + line(1, 1, 0, 2), "F\nD\n M\nH\n ");
  EXPECT_TRUE(run.shows("Covering the period from December 1999  to January 2000 \n"));
}

}  // namespace
}  // namespace drawbank
