#include "search/winning_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/failure.h"
#include "draws/date_range.h"
#include "draws/draw_table.h"
#include "draws/draw_table_test_support.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::addDraw;
using testing::countOf;
using testing::TestMachine;

const std::string kHeadings =
    "\n"
    "List of Drawbank Winning Numbers\n"
    "---------------------------------\n"
    "\n"
    "Month | Day | Year |  1st | 2nd | 3rd | 4th | 5th | 6th | Bonus\n"
    "----- | --- | ---- |  --- | --- | --- | --- | --- | --- | -----\n"
    "\n";
const std::string kPause = "\nPress the spacebar to continue ... \n\n";

// The screen output of the last list, from its headings to its pause.
std::string listedPart(const TestMachine& t) {
  const std::string& out = t.transcript();
  size_t at = out.rfind(kHeadings);
  if (at == std::string::npos) return std::string();
  size_t end = out.find(kPause, at);
  return end == std::string::npos ? out.substr(at) : out.substr(at, end + kPause.size() - at);
}

TEST(WinningList, PrinterThenScreenForASmallList) {
  TestMachine t;
  DrawTable draws;
  DateRange range;
  addDraw(draws, {3, 15, 1991, 1, 2, 3, 4, 5, 6, 7});
  addDraw(draws, {12, 31, 1992, 10, 20, 30, 40, 45, 49, 11});
  range = DateRange{.startYear = 1991, .startMonth = 4, .endYear = 1991, .endMonth = 5};
  t.type("y\nA\n c\n");
  const std::string row1 = "    3 |  15 | 1991 |    1 |   2 |   3 |   4 |   5 |   6 |     7";
  const std::string row2 = "   12 |  31 | 1992 |   10 |  20 |  30 |  40 |  45 |  49 |    11";
  // Every byte of the paper goes out before the first row reaches the screen.
  int printerWritesAfterScreenRows = 0;
  t.printer.afterWrite = [&] {
    printerWritesAfterScreenRows += t.transcript().find(row1) != std::string::npos;
  };
  winningNumbersList(t.machine, draws, range);
  EXPECT_GT(t.printer.writes, 0);
  EXPECT_EQ(printerWritesAfterScreenRows, 0) << "the printer's list comes before the screen's";
  EXPECT_EQ(row1.size(), 63u);
  std::string paper = kHeadings + row1 + "\n" + row2 + "\n\f\n";
  std::string crlf;
  for (char c : paper) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(t.printer.bytes, crlf);

  // On the screen the list follows the menu answer without a clear.
  EXPECT_NE(t.transcript().find("Your choice is: ? A\n" + kHeadings + row1 + "\n" + row2 + "\n" + kPause),
            std::string::npos);
  // The entire list uses no range and leaves the one that stood.
  EXPECT_EQ(range.startYear, 1991);
  EXPECT_EQ(range.startMonth, 4);
  EXPECT_EQ(range.endYear, 1991);
  EXPECT_EQ(range.endMonth, 5);
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST(WinningList, OnlyTheListedAnswersMeanAPrinter) {
  struct Case {
    const char* answer;
    bool printed;
  } cases[] = {{"y", true}, {"Yes", true}, {"yes", true}, {"YES", true}, {"yES", true},  {"  yes  ", true},
               {"Y", true}, {"N", false},  {"no", false}, {"", false},   {"yeS", false}, {"ye", false}};
  for (const Case& c : cases) {
    TestMachine t;
    DrawTable draws;
    DateRange range;
    addDraw(draws, {6, 1, 1991, 1, 2, 3, 4, 5, 6, 7});
    t.type(std::string(c.answer) + "\nA\n C\n");
    winningNumbersList(t.machine, draws, range);
    EXPECT_EQ(!t.printer.bytes.empty(), c.printed) << "answer [" << c.answer << "]";
    EXPECT_EQ(countOf(t.transcript(), "    6 |   1 | 1991 |"), 1u) << "answer [" << c.answer << "]";
  }
}

TEST(WinningList, EntireListIsEveryDrawInTableOrder) {
  TestMachine t;
  DrawTable draws;
  DateRange range;
  addDraw(draws, {1, 5, 1993, 1, 2, 3, 4, 5, 6, 7});
  addDraw(draws, {6, 8, 1991, 11, 12, 13, 14, 15, 16, 17});
  addDraw(draws, {12, 30, 1989, 1, 2, 3, 4, 5, 6, 7});
  addDraw(draws, {1, 1, 1990, 21, 22, 23, 24, 25, 26, 27});
  addDraw(draws, {12, 31, 1992, 31, 32, 33, 34, 35, 36, 37});
  addDraw(draws, {3, 2, 2006, 41, 42, 43, 44, 45, 46, 47});
  // A range that would leave out every draw: the entire list does not look at it.
  range = DateRange{.startYear = 1995, .startMonth = 1, .endYear = 1994, .endMonth = 12};
  t.type("n\na\n C\n");
  winningNumbersList(t.machine, draws, range);
  EXPECT_EQ(listedPart(t), kHeadings +
                               "    1 |   5 | 1993 |    1 |   2 |   3 |   4 |   5 |   6 |     7\n"
                               "    6 |   8 | 1991 |   11 |  12 |  13 |  14 |  15 |  16 |    17\n"
                               "   12 |  30 | 1989 |    1 |   2 |   3 |   4 |   5 |   6 |     7\n"
                               "    1 |   1 | 1990 |   21 |  22 |  23 |  24 |  25 |  26 |    27\n"
                               "   12 |  31 | 1992 |   31 |  32 |  33 |  34 |  35 |  36 |    37\n"
                               "    3 |   2 | 2006 |   41 |  42 |  43 |  44 |  45 |  46 |    47\n" +
                               kPause);
  EXPECT_TRUE(t.printer.bytes.empty());
  EXPECT_EQ(range.startYear, 1995);
  EXPECT_EQ(range.endYear, 1994);
}

TEST(WinningList, PartialListIsWholeMonthsWhateverTheDay) {
  TestMachine t;
  DrawTable draws;
  DateRange range;
  addDraw(draws, {5, 31, 1991, 1, 2, 3, 4, 5, 6, 7});
  addDraw(draws, {2, 28, 1991, 9, 9, 9, 9, 9, 9, 9});
  addDraw(draws, {3, 1, 1991, 1, 2, 3, 4, 5, 6, 8});
  addDraw(draws, {6, 1, 1991, 9, 9, 9, 9, 9, 9, 9});
  addDraw(draws, {4, 17, 1991, 1, 2, 3, 4, 5, 6, 9});
  addDraw(draws, {4, 17, 1990, 9, 9, 9, 9, 9, 9, 9});
  t.type("n\nB\n3\n91\n5\n91\n c\n");
  winningNumbersList(t.machine, draws, range);
  EXPECT_EQ(listedPart(t), kHeadings +
                               "    5 |  31 | 1991 |    1 |   2 |   3 |   4 |   5 |   6 |     7\n"
                               "    3 |   1 | 1991 |    1 |   2 |   3 |   4 |   5 |   6 |     8\n"
                               "    4 |  17 | 1991 |    1 |   2 |   3 |   4 |   5 |   6 |     9\n" +
                               kPause);
  EXPECT_NE(t.transcript().find("\fStart  Month: ? 3\nStart  Year [last two digits] : ? 91\n"
                                "Finish Month: ? 5\nEnding Year [last two digits] : ? 91\n" +
                                kHeadings),
            std::string::npos);
}

TEST(WinningList, PartialListPrompts) {
  struct Case {
    const char* name;
    const char* keys;     // after the printer answer and the menu answer "B"
    bool listed;          // false: back to the main menu
    size_t promptRounds;  // times the prompts start on a cleared screen
    DateRange range;      // the range afterwards
  };
  const DateRange before{.startYear = 1111, .startMonth = 1, .endYear = 2222, .endMonth = 2};
  Case cases[] = {
      {"plain range", "3\n91\n5\n91\n", true, 1, {1991, 3, 1991, 5}},
      {"start month 13 asks again", "13\n3\n91\n5\n91\n", true, 2, {1991, 3, 1991, 5}},
      {"start month -1 asks again", "-1\n3\n91\n5\n91\n", true, 2, {1991, 3, 1991, 5}},
      {"finish month 13 asks all four again", "3\n91\n13\n4\n90\n6\n92\n", true, 2, {1990, 4, 1992, 6}},
      {"finish month 0.5 asks all four again", "3\n91\n.5\n4\n90\n6\n92\n", true, 2, {1990, 4, 1992, 6}},
      {"fractional month is taken as typed", "2.5\n91\n12\n91\n", true, 1, {1991, 2.5f, 1991, 12}},
      {"four-digit year is 3891", "1\n1991\n12\n1991\n", true, 1, {3891, 1, 3891, 12}},
      {"negative year", "1\n-5\n12\n91\n", true, 1, {1895, 1, 1991, 12}},
      {"start month 0", "0\n", false, 1, before},
      {"start year 0", "3\n0\n", false, 1, before},
      {"finish month 0", "3\n91\n0\n", false, 1, before},
      {"ending year 0", "3\n91\n5\n0\n", false, 1, before},
      {"empty answer is 0", "3\n91\n5\n\n", false, 1, before},
      {"0 after a restart", "13\n0\n", false, 2, before},
  };
  for (const Case& c : cases) {
    TestMachine t;
    DrawTable draws;
    DateRange range;
    range = before;
    t.type(std::string("n\nB\n") + c.keys);
    if (c.listed) t.type(" C\n");
    winningNumbersList(t.machine, draws, range);
    const std::string& out = t.transcript();
    EXPECT_EQ(out.find("List of Drawbank Winning Numbers") != std::string::npos, c.listed) << c.name;
    EXPECT_EQ(countOf(out, "\fStart  Month: ? "), c.promptRounds) << c.name;
    EXPECT_EQ(countOf(out, "Drawbank Print Menu"), c.listed ? 2u : 1u) << c.name;
    EXPECT_EQ(range.startYear, c.range.startYear) << c.name;
    EXPECT_EQ(range.startMonth, c.range.startMonth) << c.name;
    EXPECT_EQ(range.endYear, c.range.endYear) << c.name;
    EXPECT_EQ(range.endMonth, c.range.endMonth) << c.name;
    EXPECT_TRUE(t.keyboard.keys.empty()) << c.name;
  }
}

TEST(WinningList, EmptyListShowsHeadingsAndThePause) {
  TestMachine t;
  DrawTable draws;
  DateRange range;
  addDraw(draws, {6, 1, 1991, 1, 2, 3, 4, 5, 6, 7});
  addDraw(draws, {6, 1, 1992, 1, 2, 3, 4, 5, 6, 7});
  t.type("yes\nB\n1\n92\n12\n91\n");
  t.keyboard.press('\r');  // only the space bar ends the pause
  t.type(" C\n");
  winningNumbersList(t.machine, draws, range);
  EXPECT_EQ(listedPart(t), kHeadings + kPause);
  std::string paper =
      "\r\nList of Drawbank Winning Numbers\r\n---------------------------------\r\n\r\n"
      "Month | Day | Year |  1st | 2nd | 3rd | 4th | 5th | 6th | Bonus\r\n"
      "----- | --- | ---- |  --- | --- | --- | --- | --- | --- | -----\r\n\r\n\f\r\n";
  EXPECT_EQ(t.printer.bytes, paper);
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST(WinningList, PauseLeadsToThePrintMenuWithoutThePrinterQuestion) {
  TestMachine t;
  DrawTable draws;
  DateRange range;
  addDraw(draws, {6, 1, 1991, 1, 2, 3, 4, 5, 6, 7});
  t.type("y\nx\n6\n91\n6\n91\n A\n \n");
  winningNumbersList(t.machine, draws, range);
  const std::string& out = t.transcript();
  EXPECT_EQ(countOf(out, "Do you have a printer on-line [Y] or [N] : ? "), 1u);
  EXPECT_EQ(countOf(out,
                    "\f\nDrawbank Print Menu\n--------------------\n\n[A] Print entire list\n"
                    "[B] Print partial list\n[C] Goto Main Menu\n\nYour choice is: ? "),
            3u);
  // "x" led to the partial prompts; both lists went to the printer, each with its form feed.
  EXPECT_NE(out.find("Your choice is: ? x\n\fStart  Month: ? "), std::string::npos);
  EXPECT_EQ(countOf(t.printer.bytes, "    6 |   1 | 1991 |"), 2u);
  EXPECT_EQ(countOf(t.printer.bytes, "\f\r\n"), 2u);
  EXPECT_EQ(t.printer.closes, 2);
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST(WinningList, IntroductionScreen) {
  TestMachine t;
  DrawTable draws;
  DateRange range;
  t.type("n\nc\n");
  winningNumbersList(t.machine, draws, range);
  const std::string expected =
      "\f\nThis section prints out the list of Drawbank numbers that\n"
      "is stored in the file 'numbers2.dat'\n\n"
      "Do you have a printer on-line [Y] or [N] : ? n\n\f\nDrawbank Print Menu\n";
  EXPECT_EQ(t.transcript().substr(0, expected.size()), expected);
}

TEST(WinningList, ThousandDrawsGoOutWithoutAPausePerRow) {
  TestMachine t;
  DrawTable draws;
  DateRange range;
  for (int i = 0; i < DrawTable::kCapacity; ++i)
    addDraw(draws, {static_cast<float>(i % 12 + 1), static_cast<float>(i % 28 + 1),
                    static_cast<float>(1990 + i % 3), 1, 2, 3, 4, 5, 6, static_cast<float>(i % 49 + 1)});
  draws.draw(1000)[Day] = 9;
  t.type("y\nA\n");
  EXPECT_THROW(winningNumbersList(t.machine, draws, range),
               ProgramStop);                               // stopped at the pause
  EXPECT_EQ(countOf(t.printer.bytes, "\r\n") - 8, 1000u);  // 7 heading lines and the form feed line
  EXPECT_EQ(countOf(t.transcript(), " |    1 |   2 |   3 |   4 |   5 |   6 | "), 1000u);
  // The screen was brought up to date only when a key was awaited (the last wait found none),
  // and the end of the list stays visible.
  EXPECT_EQ(t.display.updates, t.keyboard.taken + 1);
  EXPECT_EQ(t.row(20), "    4 |   9 | 1990 |    1 |   2 |   3 |   4 |   5 |   6 |    20");
  EXPECT_EQ(t.row(22), "Press the spacebar to continue ...");
}

// A row of the list for draw i of the paged fixture: i / 1 / 1991, numbers 1 to 6, bonus i.
std::string pagedRow(int i) {
  char text[80];
  std::snprintf(text, sizeof text, "   %2d |   1 | 1991 |    1 |   2 |   3 |   4 |   5 |   6 |    %2d",
                i % 12 + 1, i);
  return text;
}

struct PagedList {
  TestMachine t;
  DrawTable draws;
  DateRange range;
  std::vector<std::vector<std::string>> pauses;  // the rows 1 to 25 at each wait for the space bar
  PagedList(int count, int pageLength, const std::string& printer, int spaces) {
    t.machine.settings.list = ListPaging::Paged;
    t.machine.settings.pageLength = pageLength;
    for (int i = 1; i <= count; ++i)
      addDraw(draws, {static_cast<float>(i % 12 + 1), 1, 1991, 1, 2, 3, 4, 5, 6, static_cast<float>(i)});
    const std::string before = printer + "\nA\n";
    t.type(before + std::string(static_cast<size_t>(spaces), ' ') + "C\n");
    for (int k = 0; k < spaces; ++k)
      t.keyboard.before(static_cast<int>(before.size()) + k, [this] {
        std::vector<std::string> rows;
        for (int r = 1; r <= 25; ++r) rows.push_back(t.row(r));
        pauses.push_back(rows);
      });
    winningNumbersList(t.machine, draws, range);
  }
};

// list=paged: the screen list stops every screenful with its own prompt, each screenful twenty
// lines of the list (the headings count), so that a long list can be read from its first row.
TEST(WinningList, APagedListStopsEveryScreenful) {
  PagedList list(40, 66, "n", 3);  // 7 heading lines and 13 rows, then 20 rows, then the last 7
  ASSERT_EQ(list.pauses.size(), 3u);
  struct Page {
    int firstRow, lastRow;  // draws on the page
  } pages[] = {{1, 13}, {14, 33}, {34, 40}};
  for (size_t p = 0; p < 2; ++p) {
    const std::vector<std::string>& rows = list.pauses[p];
    int top = p == 0 ? 8 : 1;  // the screen row of the page's first draw
    if (p == 0) {
      EXPECT_EQ(rows[1], "List of Drawbank Winning Numbers");
    }
    for (int i = pages[p].firstRow; i <= pages[p].lastRow; ++i)
      EXPECT_EQ(rows[static_cast<size_t>(top - 1 + i - pages[p].firstRow)], pagedRow(i))
          << "page " << p << " draw " << i;
    EXPECT_EQ(rows[20], "") << "page " << p;
    EXPECT_EQ(rows[21], "Press the spacebar to continue ...") << "page " << p;
  }
  // The last page ends as the whole list always has.
  EXPECT_EQ(list.pauses[2][13], pagedRow(34));
  EXPECT_EQ(list.pauses[2][19], pagedRow(40));
  EXPECT_EQ(list.pauses[2][21], "Press the spacebar to continue ...");
  EXPECT_EQ(countOf(list.t.transcript(), "Press the spacebar to continue ... \n"), 3u);
  EXPECT_TRUE(list.t.keyboard.keys.empty());
  for (int i = 1; i <= 40; ++i)
    EXPECT_EQ(countOf(list.t.transcript(), pagedRow(i) + "\n"), 1u) << "draw " << i;
}

// list=paged: a list that fills one screenful or less is the list as it always was, with its one
// prompt; one more row makes a second screenful.
TEST(WinningList, APagedListOfOneScreenfulIsTheSameList) {
  for (int count : {0, 13}) {
    PagedList paged(count, 66, "y", 1);
    TestMachine plain;
    DrawTable draws;
    DateRange range;
    for (int i = 1; i <= count; ++i)
      addDraw(draws, {static_cast<float>(i % 12 + 1), 1, 1991, 1, 2, 3, 4, 5, 6, static_cast<float>(i)});
    plain.type("y\nA\n C\n");
    winningNumbersList(plain.machine, draws, range);
    EXPECT_EQ(paged.t.transcript(), plain.transcript()) << count << " draws";
    EXPECT_EQ(paged.t.printer.bytes, plain.printer.bytes) << count << " draws";
  }
  PagedList fourteen(14, 66, "n", 2);
  EXPECT_EQ(fourteen.pauses.size(), 2u);
  EXPECT_EQ(fourteen.pauses[1][19], pagedRow(14));
  EXPECT_EQ(fourteen.pauses[1][17], "Press the spacebar to continue ...");  // the first screenful's
  EXPECT_EQ(fourteen.pauses[1][21], "Press the spacebar to continue ...");
}

// list=paged: the printed list starts a new page, a form feed and the headings, every page
// length: with 20 lines a page, 13 rows under the first headings and 12 under each later one
// (the form feed's line end is the first line of its page).
TEST(WinningList, APagedListOnPaperStartsAPageEveryPageLength) {
  PagedList list(40, 20, "y", 3);
  std::string paper = kHeadings;
  for (int i = 1; i <= 40; ++i) {
    if (i == 14 || i == 26 || i == 38) paper += "\f\n" + kHeadings;
    paper += pagedRow(i) + "\n";
  }
  paper += "\f\n";
  std::string crlf;
  for (char c : paper) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(list.t.printer.bytes, crlf);
  EXPECT_EQ(list.t.printer.closes, 4);

  // The page length as set by default: 66 lines, 59 rows on the first page.
  PagedList long66(60, 66, "y", 4);
  EXPECT_EQ(countOf(long66.t.printer.bytes, "\f\r\n"), 2u);
  const size_t second = long66.t.printer.bytes.find("\f\r\n");
  EXPECT_EQ(countOf(long66.t.printer.bytes.substr(0, second), "\r\n"), 66u);
  EXPECT_EQ(long66.t.printer.bytes.substr(second + 3, kHeadings.size() + 7).substr(0, 2), "\r\n");
  EXPECT_NE(long66.t.printer.bytes.find(pagedRow(59) + "\r\n\f\r\n\r\nList of"), std::string::npos);

  // A page length shorter than the headings still puts one row on each page.
  PagedList tiny(3, 2, "y", 1);
  EXPECT_EQ(countOf(tiny.t.printer.bytes, "\f\r\n"), 3u);
  EXPECT_EQ(countOf(tiny.t.printer.bytes, "List of Drawbank Winning Numbers"), 3u);
}

}  // namespace
}  // namespace drawbank
