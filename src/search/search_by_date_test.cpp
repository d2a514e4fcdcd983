/*
 * Drives the search by date alone, with typed keys and a table filled by hand, and checks what it
 * writes. The keys must be queued before the call, since the search runs through to its last wait
 * in one go. The screen rows show the final picture, while the transcript also keeps screens
 * already cleared and trailing blanks. An empty key queue at the end proves that the search read
 * all the answers it was given.
 */
#include "search/search_by_date.h"

#include <gtest/gtest.h>

#include "draws/draw_table.h"
#include "draws/draw_table_test_support.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::addDraw;
using testing::countOf;
using testing::TestMachine;

// A draw as the table holds it: month, day, four-digit year, six numbers, bonus.
TEST(SearchByDate, RefusesMonthsAndDaysOutsideTheirRanges) {
  TestMachine t;
  DrawTable draws;
  // Three refused months and a good one, two refused days and a good one, the year, and the space
  // for the final wait.
  t.type("0\n13\n-1\n4\n0\n32\n31\n91\n ");
  searchByDate(t.machine, draws);
  // Months are refused with a message, days silently; no screen is cleared in between.
  EXPECT_EQ(t.row(2), "Search for Winning Numbers by Date");
  EXPECT_EQ(t.row(3), "----------------------------------");
  EXPECT_EQ(t.row(5), "Enter Month: ? 0");
  EXPECT_EQ(t.row(6), "Invalid Month !");
  EXPECT_EQ(t.row(7), "Enter Month: ? 13");
  EXPECT_EQ(t.row(8), "Invalid Month !");
  EXPECT_EQ(t.row(9), "Enter Month: ? -1");
  EXPECT_EQ(t.row(10), "Invalid Month !");
  EXPECT_EQ(t.row(11), "Enter Month: ? 4");
  EXPECT_EQ(t.row(12), "Enter Day: ? 0");
  EXPECT_EQ(t.row(13), "Enter Day: ? 32");
  EXPECT_EQ(t.row(14), "Enter Day: ? 31");
  EXPECT_EQ(t.row(15), "Enter Year [Last 2 digits] : ? 91");
  // 31 April is not refused: it simply matches no draw.
  EXPECT_EQ(t.row(17), "There was no draw on :  4  31  1991");
  // Clearing the screen writes a form feed, so a single one means that only the opening clear took
  // place.
  EXPECT_EQ(countOf(t.transcript(), "\f"), 1u);
  EXPECT_TRUE(t.keyboard.keys.empty());
}

// A year typed outside the two digits is still added to 1900: 1991 becomes 3891 and -5 becomes
// 1895. The line therefore shows the year that was searched for, not the digits typed.
TEST(SearchByDate, NoDrawLineShowsTheDateAsTyped) {
  struct Case {
    const char* name;
    const char* keys;
    std::string line;
  } cases[] = {
      {"two-digit year", "3\n15\n91\n", "There was no draw on :  3  15  1991 "},
      {"four-digit year is 3891", "3\n15\n1991\n", "There was no draw on :  3  15  3891 "},
      {"fractional month", "2.5\n15\n91\n", "There was no draw on :  2.5  15  1991 "},
      {"year 0", "3\n15\n0\n", "There was no draw on :  3  15  1900 "},
      {"negative year", "3\n15\n-5\n", "There was no draw on :  3  15  1895 "},
  };
  for (const Case& c : cases) {
    TestMachine t;
    DrawTable draws;
    addDraw(draws, {3, 15, 1992, 1, 2, 3, 4, 5, 6, 7});
    // These two draws are near misses. The first differs from March 15, 1991 only in the year, the
    // second only in the month, and it would be found if 2.5 were cut down to 2.
    addDraw(draws, {2, 15, 1991, 1, 2, 3, 4, 5, 6, 7});
    t.type(c.keys);
    t.type(" ");
    searchByDate(t.machine, draws);
    std::string expected = "\n" + c.line + "\n\nPress spacebar to continue ....\n";
    const std::string& out = t.transcript();
    // The subtraction below is unsigned and would wrap on a shorter transcript, so the test has to
    // stop here first.
    ASSERT_GE(out.size(), expected.size()) << c.name;
    EXPECT_EQ(out.substr(out.size() - expected.size()), expected) << c.name;
    EXPECT_EQ(out.find("Winning Numbers List"), std::string::npos) << c.name;
    EXPECT_TRUE(t.keyboard.keys.empty()) << c.name;
  }
}

TEST(SearchByDate, EmptyTableEndsWithTheNoDrawMessage) {
  TestMachine t;
  DrawTable draws;
  t.type("1\n1\n90\n ");
  searchByDate(t.machine, draws);
  // With no refused answers the three prompts fill rows 5 to 7, and a blank row comes before the
  // message.
  EXPECT_EQ(t.row(9), "There was no draw on :  1  1  1990");
  EXPECT_EQ(t.row(11), "Press spacebar to continue ....");
}

TEST(SearchByDate, ResultScreenPutsEveryValueAtColumn15) {
  TestMachine t;
  DrawTable draws;
  // A draw of the same year on another date comes first, so showing simply the first row of the
  // table would fail.
  addDraw(draws, {1, 2, 1991, 9, 9, 9, 9, 9, 9, 9});
  addDraw(draws, {3, 15, 1991, 3, 12, 25, 33, 41, 47, 9});
  t.type("3\n15\n91\n");
  t.keyboard.press('x');  // only the space bar ends the result screen
  t.type(" ");
  searchByDate(t.machine, draws);
  std::string expected =
      "\n"
      "Winning Numbers List\n"
      "--------------------\n"
      "\n"
      "Month :        3\n"
      "Day   :        15\n"
      "Year  :        1991\n"
      "\n"
      "1st   :        3\n"
      "2nd   :        12\n"
      "3rd   :        25\n"
      "4th   :        33\n"
      "5th   :        41\n"
      "6th   :        47\n"
      "Bonus :        9\n"
      "\n"
      "Press Spacebar to continue ...\n"
      "\n"
      "\n"
      "\n"
      "\n"
      "\n"
      "\n"
      "\n";
  // The grid is the full 24 rows without trailing blanks, so blanks at the ends of lines need the
  // transcript checks below.
  EXPECT_EQ(t.grid(), expected);
  // Offset 14 counts from zero and is column 15: a blank for the sign, the digit, then the
  // trailing blank.
  EXPECT_EQ(t.machine.screen.rowText(5).substr(14, 3), " 3 ");  // sign position in column 15
  // The exact bytes: the zone step writes six blanks after each label, the value its trailing blank.
  EXPECT_NE(t.transcript().find("\nMonth :        3 \n"), std::string::npos);
  EXPECT_NE(t.transcript().find("Year  :        1991 \n"), std::string::npos);
  EXPECT_NE(t.transcript().find("Press Spacebar to continue ... \n\n"), std::string::npos);
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST(SearchByDate, TwoDrawsOfTheSameDateShowTwoScreensInTableOrder) {
  TestMachine t;
  DrawTable draws;
  addDraw(draws, {3, 15, 1991, 1, 2, 3, 4, 5, 6, 7});
  addDraw(draws, {3, 15, 1992, 40, 41, 42, 43, 44, 45, 46});  // another year
  addDraw(draws, {3, 16, 1991, 40, 41, 42, 43, 44, 45, 46});  // another day
  addDraw(draws, {4, 15, 1991, 40, 41, 42, 43, 44, 45, 46});  // another month
  addDraw(draws, {3, 15, 1991, 11, 12, 13, 14, 15, 16, 17});
  // Two spaces, one for each result screen; with only one the keys would run out at the second.
  t.type("3\n15\n91\n  ");
  searchByDate(t.machine, draws);
  const std::string& out = t.transcript();
  // The form feed in the pattern shows that each result starts on a cleared screen.
  EXPECT_EQ(countOf(out, "\f\nWinning Numbers List\n"), 2u);
  size_t first = out.find("1st   :        1 \n");
  size_t second = out.find("1st   :        11 \n");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  // The three draws that differ in year, day or month all start with 40, and the matching ones do
  // not contain it.
  EXPECT_EQ(out.find(" 40 "), std::string::npos);
  EXPECT_EQ(out.find("There was no draw"), std::string::npos);
  // The second match is the one left on the screen, with its bonus of 17.
  EXPECT_EQ(t.row(15), "Bonus :        17");
  EXPECT_TRUE(t.keyboard.keys.empty());
}

}  // namespace
}  // namespace drawbank
