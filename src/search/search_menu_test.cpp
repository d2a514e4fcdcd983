/*
 * Tests the search and print menu twice over: called directly, to see where each answer leads, and
 * as part of whole program runs that start at the main menu and return to the title screen. The
 * direct tests count menus and headings in the transcript. The whole runs share a fixture with two
 * draws on file and follow the order of screens by starting one text search where the last one
 * matched. The last group makes the printer fail and expects the error screen.
 */
#include "search/search_menu.h"

#include <gtest/gtest.h>

#include "draws/draw_table_test_support.h"
#include "numpick/numpick_test_support.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::addDraw;
using testing::countOf;
using testing::TestMachine;

// The text starts with the form feed of the cleared screen, so counting it counts complete, fresh
// displays of the menu.
const std::string kMenu =
    "\f\nSearch and Print Menu\n---------------------\n\n"
    "[A]  Search for Winning Numbers by date\n"
    "[B]  Print out list of Winning Numbers\n"
    "[C]  Return to Main Menu\n\n"
    "Your Choice Is: ? ";

// Only the search comes back to this menu, so those cases show it twice and need one more answer
// to leave, either c, C or nothing. The table is empty, so a search ends with the no-draw message
// and one space. In the list cases n declines the printed copy and the next answer leaves the
// list's own menu.
TEST(SearchMenu, AnswersLeadToSearchListOrBack) {
  struct Case {
    const char* name;
    const char* keys;
    size_t menus;     // times the search and print menu is shown
    size_t searches;  // times the search by date starts
    bool list;        // the list's introduction is reached
  } cases[] = {
      {"empty answer goes back", "\n", 1, 0, false},
      {"C goes back", "C\n", 1, 0, false},
      {"c goes back", "c\n", 1, 0, false},
      {"A searches, then the menu again", "A\n1\n1\n90\n c\n", 2, 1, false},
      {"a searches", "a\n1\n1\n90\n C\n", 2, 1, false},
      {"x searches as A does", "x\n1\n1\n90\n \n", 2, 1, false},
      {"lower-case search word", "search\n1\n1\n90\n \n", 2, 1, false},
      {"B opens the list, which never comes back here", "B\nn\nC\n", 1, 0, true},
      {"b opens the list", "b\nn\n\n", 1, 0, true},
  };
  for (const Case& c : cases) {
    TestMachine t;
    Numpick state;
    t.type(c.keys);
    searchAndPrintMenu(t.machine, state.draws, state.frequency.range);
    const std::string& out = t.transcript();
    EXPECT_EQ(out.substr(0, kMenu.size()), kMenu) << c.name;
    EXPECT_EQ(countOf(out, kMenu), c.menus) << c.name;
    // The heading of the search has a capital D in "Date" while the menu line has a small one, so
    // the menu itself is not counted.
    EXPECT_EQ(countOf(out, "Search for Winning Numbers by Date"), c.searches) << c.name;
    EXPECT_EQ(out.find("This section prints out") != std::string::npos, c.list) << c.name;
    EXPECT_TRUE(t.keyboard.keys.empty()) << c.name;
  }
}

TEST(SearchMenu, FoundSearchThenMissingSearch) {
  TestMachine t;
  Numpick state;
  addDraw(state.draws, {3, 15, 1991, 1, 2, 3, 4, 5, 6, 7});
  // One search that finds the draw, one for the day after it, then C to leave.
  t.type("A\n3\n15\n91\n A\n3\n16\n91\n C\n");
  searchAndPrintMenu(t.machine, state.draws, state.frequency.range);
  const std::string& out = t.transcript();
  EXPECT_EQ(countOf(out, "Winning Numbers List"), 1u);
  EXPECT_EQ(countOf(out, "There was no draw on :  3  16  1991 \n"), 1u);
  // Counting the bare message as well shows that the first, successful search did not print it.
  EXPECT_EQ(countOf(out, "There was no draw"), 1u);
  EXPECT_TRUE(t.keyboard.keys.empty());
}

// The whole program: main menu B, a search and the list, back to the title screen.
struct SearchWholeProgram : ::testing::Test {
  // The files are written before the test body runs, because the program loads them when it
  // starts. They hold March 15, 1991 and June 1, 1992, which are also the ends of the period a
  // chart of all draws names.
  void SetUp() override {
    t.dir.write("vidsel.dat", " 0 \r\n");
    t.dir.write("numbers2.dat",
                "  3 15 91  3 12 25 33 41 47  9 \r\n"
                "  6  1 92  1  2  3  4  5  6  7 \r\n");
  }
  TestMachine t;
  Numpick state;
};

TEST_F(SearchWholeProgram, SearchResultThenBackToTheTitle) {
  t.type("B\nA\n3\n15\n91\n C\nH\n ");
  auto run = testing::runNumpickWith(t, state);
  EXPECT_EQ(run.status, 0);
  const std::string& out = t.transcript();
  size_t result = out.find("Month :        3 \nDay   :        15 \nYear  :        1991 \n");
  // The search for the title starts at the result screen, since the title was already shown once
  // at the start of the program.
  size_t title = out.find("Drawbank Package   Version 5.01b", result);
  EXPECT_NE(result, std::string::npos);
  EXPECT_NE(title, std::string::npos);
  EXPECT_EQ(t.row(2), "Program Guarantee");
}

TEST_F(SearchWholeProgram, ListLeavesForTheTitleScreen) {
  // The answer yES asks for the printed copy, so its mixed case is accepted. A chooses the entire
  // list, and C leaves the list.
  t.type("b\nB\nyES\nA\n C\nH\n ");
  auto run = testing::runNumpickWith(t, state);
  EXPECT_EQ(run.status, 0);
  // The printed copy ends its lines with a carriage return and line feed and closes with a form
  // feed, unlike the screen, which has line feeds alone.
  EXPECT_NE(t.printer.bytes.find("    6 |   1 | 1992 |    1 |   2 |   3 |   4 |   5 |   6 |     7\r\n\f\r\n"),
            std::string::npos);
  const std::string& out = t.transcript();
  size_t leave = out.find("Your choice is: ? C\n\f\n");
  ASSERT_NE(leave, std::string::npos);
  // The pattern is 22 characters long, so the title stands directly after the cleared screen with
  // no other menu in between.
  EXPECT_EQ(out.find("Drawbank Package   Version 5.01b", leave), leave + 22);
  EXPECT_EQ(countOf(out, "\nSearch and Print Menu\n"), 1u);
}

TEST_F(SearchWholeProgram, AfterTheEntireListTheChartsNameTheirOwnPeriod) {
  // The entire list, then a chart of all draws, then one of a typed range.
  t.type("B\nB\nn\nA\n C\nF\nA\n M\nG\n91\n3\n91\n5\nA\n M\nH\n ");
  // List and charts share one date range in the state, so a range left by the list could show up
  // in a chart. The chart of all draws must name March 1991 to June 1992, and the typed one March
  // to May 1991.
  auto run = testing::runNumpickWith(t, state);
  EXPECT_EQ(run.status, 0);
  const std::string& out = t.transcript();
  size_t list = out.find("    6 |   1 | 1992 |    1 |   2 |   3 |   4 |   5 |   6 |     7\n");
  ASSERT_NE(list, std::string::npos);
  size_t all = out.find("Covering the period from March 1991  to June 1992 \n", list);
  ASSERT_NE(all, std::string::npos);
  EXPECT_NE(out.find("Covering the period from March 1991  to May 1991 \n", all), std::string::npos);
  // The range typed last is what stays in the shared state.
  EXPECT_EQ(state.frequency.range.endMonth, 5);
}

TEST_F(SearchWholeProgram, PartialPromptZeroLeavesForTheTitleScreen) {
  // The 0 answers the start year and leaves at once, so no end month or year follows and H already
  // goes to the main menu. In the search by date, by contrast, 0 is taken as a year.
  t.type("B\nB\nn\nB\n3\n0\nH\n ");
  auto run = testing::runNumpickWith(t, state);
  EXPECT_EQ(run.status, 0);
  const std::string& out = t.transcript();
  size_t leave = out.find("Start  Year [last two digits] : ? 0\n\f\n");
  ASSERT_NE(leave, std::string::npos);
  EXPECT_NE(out.find("Drawbank Package   Version 5.01b", leave), std::string::npos);
}

// A printer that fails at its first write, or takes the lines into its buffer and fails when
// the job is handed on at its end: the error screen either way, nothing printed.
struct SearchPrinterFailure : SearchWholeProgram, ::testing::WithParamInterface<bool> {};

TEST_P(SearchPrinterFailure, ShowsTheErrorScreen) {
  const bool atHandOn = GetParam();
  if (atHandOn)
    t.printer.failAtHandOn = true;
  else
    t.printer.failAtWrite = 1;
  // Here y asks for the printed copy, which is what brings the failing printer into play; the two
  // spaces are for the screens after the failure.
  t.type("B\nB\ny\nA\n  ");
  auto run = testing::runNumpickWith(t, state);
  // Status 1 shows that the program ended by itself on the error, not because a prompt found no
  // more keys.
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.keysRanOut);
  const std::string& out = t.transcript();
  size_t error = out.find("There is something wrong with what you have input.");
  ASSERT_NE(error, std::string::npos);
  // Nothing of the list reached the screen: the printed copy comes first and failed.
  EXPECT_EQ(out.find("List of Drawbank Winning Numbers"), std::string::npos);
  EXPECT_NE(out.find("Program Guarantee", error), std::string::npos);
  EXPECT_TRUE(t.printer.bytes.empty());
  if (atHandOn) {
    // More than five writes prove that the failure came late, after lines had been accepted, and
    // still no bytes came out.
    EXPECT_GT(t.printer.writes, 5) << "the job's lines are written, the failure comes at its end";
  }
}

INSTANTIATE_TEST_SUITE_P(SearchWholeProgram, SearchPrinterFailure, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& way) {
                           // The parameter picks the ending of the test name, so a failed run says
                           // which of the two printer faults it was.
                           return way.param ? "WhenTheJobIsHandedOn" : "AtTheFirstWrite";
                         });

}  // namespace
}  // namespace drawbank
