/*
 * Checks how draws are written as fixed-column lines, which problems a scan of such lines reports,
 * and how a scan is written back in date order. Each scanning test hands over its whole file as
 * one string. The three sample lines below serve as input and as expected output, which ties
 * reading and writing to one layout. Most problem texts are matched only in part, so the wording
 * around them may change, while two tests compare the full text.
 */
#include "cli/draw_file.h"

#include <gtest/gtest.h>

namespace drawbank::cli {
namespace {

// Month, day, two-digit year, six numbers and the bonus, each right-aligned in three columns, then
// a blank and CR LF. The three lines are in date order (1992-03-05, 1992-03-12, 1993-04-02), and
// the tests of order and rewriting depend on that.
const std::string kLine1 = "  3  5 92  3 12 25 33 41 47  9 \r\n";
const std::string kLine2 = "  3 12 92  1  2  3  4  5  6  7 \r\n";
const std::string kLine3 = "  4  2 93 10 20 30 40 49  1 11 \r\n";

TEST(DrawLine, IsTheEntrysTemplateWithItsLineEnd) {
  Draw d{std::chrono::year{1992} / 3 / 5, {3, 12, 25, 33, 41, 47}, 9};
  EXPECT_EQ(drawLine(drawRecord(d, YearWindow{})), kLine1);
  // The year 2005 is written as a 5 padded with blanks, not as 05.
  Draw late{std::chrono::year{2005} / 12 / 24, {1, 2, 3, 4, 5, 6}, 7};
  EXPECT_EQ(drawLine(drawRecord(late, YearWindow{1950})), " 12 24  5  1  2  3  4  5  6  7 \r\n");
}

TEST(CheckDrawFile, ASoundFileHasNoProblem) {
  DrawFileScan scan = scanDrawFile(kLine1 + kLine2 + kLine3, YearWindow{});
  EXPECT_TRUE(scan.problems.empty());
  ASSERT_EQ(scan.draws.size(), 3u);
  // The month comes before the day: 4 2 93 is 2 April, not 4 February.
  EXPECT_EQ(isoDate(scan.draws[2].draw.date), "1993-04-02");
  EXPECT_FALSE(scan.lineEndsOrOrder || scan.othersToMend);
  // A file of no bytes has no lines and so no problem, unlike an empty line between draws.
  EXPECT_TRUE(scanDrawFile("", YearWindow{}).problems.empty());
  // The last line without its line end loads like the others.
  EXPECT_TRUE(scanDrawFile(kLine1 + "  3 12 92  1  2  3  4  5  6  7 ", YearWindow{}).problems.empty());
  // A CR between two items separates them, as a blank does.
  EXPECT_TRUE(scanDrawFile("  3\r12 92  1  2  3  4  5  6  7 \r\n", YearWindow{}).problems.empty());
}

// Each kind of problem, the line it is on, and whether a rewrite mends it.
TEST(CheckDrawFile, EveryKindOfProblem) {
  struct Case {
    const char* name;
    std::string file;
    int line;
    std::string what;
    bool mendedByRewrite;
  } cases[] = {
      {"LF alone", kLine1 + "  3 12 92  1  2  3  4  5  6  7 \n" + kLine3, 2, "LF alone", true},
      {"out of order", kLine2 + kLine1, 2, "1992-03-05 comes after 1992-03-12 of line 1: dates out of order",
       true},
      {"date twice", kLine1 + kLine2 + "  3  5 92  1  2  3  4  5  6  7 \r\n", 3,
       "1992-03-05 is on line 1 too", false},
      {"empty line", kLine1 + "\r\n" + kLine2, 2, "an empty line, not a draw", false},
      {"nine items", kLine1 + "  3 12 92  1  2  3  4  5  6 \r\n", 2, "not a draw: 9 items instead of 10",
       false},
      {"eleven items", "  3 12 92  1  2  3  4  5  6  7  8 \r\n", 1, "11 items instead of 10", false},
      {"a word", "  3 12 92  1  2 xx  4  5  6  7 \r\n", 1, "not a draw: the third number is \"xx\"", false},
      {"a fraction", "  3 12 92  1  2 3.5  4  5  6  7 \r\n", 1, "the third number is 3.5, not a whole number",
       false},
      {"number 0", "  3 12 92  0  2  3  4  5  6  7 \r\n", 1, "the first number is 0, outside 1 to 49", false},
      {"number 50", "  3 12 92  1  2  3  4  5 50  7 \r\n", 1, "the sixth number is 50, outside 1 to 49",
       false},
      {"twice", "  3 12 92  1  2  3  4  2  6  7 \r\n", 1, "2 is twice among the six numbers", false},
      {"bonus 0", "  3 12 92  1  2  3  4  5  6  0 \r\n", 1, "the bonus is 0, outside 1 to 49", false},
      {"bonus among", "  3 12 92  1  2  3  4  5  6  6 \r\n", 1, "the bonus 6 is among the six numbers",
       false},
      {"30 February", "  2 30 92  1  2  3  4  5  6  7 \r\n", 1,
       "an impossible date: month 2, day 30, year 92", false},
      {"29 February 1993", "  2 29 93  1  2  3  4  5  6  7 \r\n", 1, "an impossible date", false},
      {"month 13", " 13  1 92  1  2  3  4  5  6  7 \r\n", 1, "an impossible date: month 13", false},
      {"a huge number", "  3 12 92  1  2  3  4  5 4E28  7 \r\n", 1,
       "the sixth number is 4E+28, outside 1 to 49", false},
      {"a huge month", " 3E30 12 92  1  2  3  4  5  6  7 \r\n", 1, "an impossible date: month 3E+30", false},
      {"year 1992", "  3 12 1992  1  2  3  4  5  6  7 \r\n", 1,
       "an impossible date: month 3, day 12, year 1992", false},
      {"commas", " 3, 12, 92, 1, 2, 3, 4, 5, 6, 7\r\n 3 12 92 1 2 3 4 5 6 7\r\n", 2,
       "1992-03-12 is on line 1 too", false},
      // As numpick reads them: a CR ends an item, and one where an item would start is an empty
      // item; after a comma or such a CR, the line end is one more.
      {"a CR of its own", "  3 12 92  1  2\r\r  3  4  5  6  7 \r\n", 1, "11 items instead of 10", false},
      {"a comma at the end", "  3 12 92  1  2  3  4  5  6  7,\r\n", 1, "11 items instead of 10", false},
      {"a CR at the end", "  3 12 92  1  2  3  4  5  6  7\r\r\n", 1, "11 items instead of 10", false},
  };
  // A case passes once one problem has both the line and the text, even if the file has others.
  // othersToMend speaks for the whole file, though, so a file meant to be mended by a rewrite must
  // not hold a second problem of the other kind.
  for (const Case& c : cases) {
    DrawFileScan scan = scanDrawFile(c.file, YearWindow{});
    bool found = false;
    for (const Problem& p : scan.problems)
      found = found || (p.line == c.line && p.what.find(c.what) != std::string::npos);
    EXPECT_TRUE(found) << c.name << ": " << (scan.problems.empty() ? "no problem" : scan.problems[0].what);
    EXPECT_EQ(scan.othersToMend, !c.mendedByRewrite) << c.name;
  }
}

// A line of one wrong kind still has the others told: an impossible date hides nothing else.
TEST(CheckDrawFile, ALineWithAnImpossibleDateHasItsNumbersCheckedToo) {
  // The second line has four problems at once: 30 February, 1 given twice, 60 above 49, and a
  // bonus equal to the third number. Comparing the whole list below fixes their number and order
  // as well as their text.
  DrawFileScan scan = scanDrawFile(kLine1 + "  2 30 92  1  1  3  4  5 60  3 \r\n", YearWindow{});
  std::vector<std::string> said;
  for (const Problem& p : scan.problems) said.push_back(std::to_string(p.line) + ": " + p.what);
  EXPECT_EQ(said,
            (std::vector<std::string>{
                "2: an impossible date: month 2, day 30, year 92", "2: 1 is twice among the six numbers",
                "2: the sixth number is 60, outside 1 to 49", "2: the bonus 3 is among the six numbers"}));
  EXPECT_EQ(scan.draws.size(), 1u);  // only the line with a real date takes part in the order
}

TEST(CheckDrawFile, OneItemIsOneItem) {
  DrawFileScan scan = scanDrawFile(kLine1 + " 7 \r\n", YearWindow{});
  // ASSERT rather than EXPECT, so that the test ends here instead of reading the first entry of an
  // empty list.
  ASSERT_EQ(scan.problems.size(), 1u);
  EXPECT_EQ(scan.problems[0].what, "not a draw: 1 item instead of 10");
}

TEST(CheckDrawFile, MoreThanAThousandDrawsIsNamedAtTheFirstOneTooMany) {
  std::string file;
  for (int i = 0; i < 1001; ++i) {
    // One draw a month from 1900-01-01: i = 1000 is 83 years and 4 months later, 1983-05-01. Below
    // i = 1200 the day stays 1 and the year does not wrap, so the dates rise without a repeat and
    // the number of draws is the only problem.
    Draw d{std::chrono::year{1900 + i / 12 % 100} / (i % 12 + 1) / (i / 1200 + 1), {1, 2, 3, 4, 5, 6}, 7};
    file += drawLine(drawRecord(d, YearWindow{}));
  }
  DrawFileScan scan = scanDrawFile(file, YearWindow{});
  ASSERT_EQ(scan.problems.size(), 1u) << scan.problems[0].what;
  EXPECT_EQ(scan.problems[0].line, 1001);
  EXPECT_NE(scan.problems[0].what.find("more than 1000 draws"), std::string::npos);
}

TEST(CheckDrawFile, TheYearWindowGivesTheDates) {
  // With this window the year 5 is 2005 while 92 is still 1992, so the second line holds the
  // earlier date.
  DrawFileScan scan = scanDrawFile("  1  4  5  1  2  3  4  5  6  7 \r\n" + kLine1, YearWindow{1950});
  ASSERT_EQ(scan.draws.size(), 2u);
  EXPECT_EQ(isoDate(scan.draws[0].draw.date), "2005-01-04");
  ASSERT_EQ(scan.problems.size(), 1u);
  EXPECT_NE(scan.problems[0].what.find("1992-03-05 comes after 2005-01-04"), std::string::npos);
}

TEST(CheckDrawFile, TheRewriteKeepsEveryValueInDateOrderWithCrLf) {
  // One file with everything a rewrite evens out: LF line ends, commas in place of columns, and 12
  // March ahead of 5 March.
  const std::string mixed = "  3 12 92  1  2  3  4  5  6  7 \n" + kLine1 + " 4,2,93,10,20,30,40,49,1,11\n";
  DrawFileScan scan = scanDrawFile(mixed, YearWindow{});
  EXPECT_TRUE(scan.rewritable);
  EXPECT_EQ(rewrittenInDateOrder(scan), kLine1 + kLine2 + kLine3);
  // An empty line holds no draw to carry over, so one is enough to make the whole file not
  // rewritable.
  EXPECT_FALSE(scanDrawFile(kLine1 + "\r\n", YearWindow{}).rewritable);
}

}  // namespace
}  // namespace drawbank::cli
