/*
 * Feeds small result files, held as strings, through the reader and compares the rows, the refusal
 * of the whole file and the exact fault text with what is expected. The cases are mostly tables
 * run by one loop, and an ASSERT that fails ends its test there, before a missing row is indexed.
 * The last two tests pass the reader by: they build rows from fixed seeds, so a failure repeats,
 * and hand them straight to the sort and to the pass that keeps one row a date. No test leaves
 * state for another.
 */
#include "cli/result_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace drawbank::cli {
namespace {

// Fills ReadOptions by position, so the order of its two fields matters here. Without further
// arguments the rows decide the date order and rows out of step are refused.
ResultRead read(const std::string& csv, DateOrder order = DateOrder::Unknown, YearWindow w = YearWindow{},
                bool trustDates = false) {
  return readResultBytes(csv, w, ReadOptions{order, trustDates});
}

// Gives the report as one string, each fault behind the name "in.csv" that the expected texts
// begin with. A comparison with a single line therefore also proves that nothing else was told.
std::string told(const ResultRead& r) {
  std::ostringstream text;
  r.faults.tell(text, "in.csv");
  return text.str();
}

// Header styles, separators, quoting, line ends and the byte order mark: each reads as the
// same draw of 1992-03-05.
TEST(ResultFile, HeaderStylesAndLayouts) {
  // The byte order mark stands in a literal of its own: joined to "date", the escape \xBF would
  // take the d and the a as further hex digits. The case with its columns in another order lists
  // the numbers from 47 down to 3 and still expects 3 first, so columns must be found by their
  // names.
  struct Case {
    const char* name;
    std::string csv;
  } cases[] = {
      {"no header", "1992-03-05,3,12,25,33,41,47,9\n"},
      {"export header", "date,n1,n2,n3,n4,n5,n6,bonus\n1992-03-05,3,12,25,33,41,47,9\n"},
      {"ball names, extra columns, CR LF",
       "DrawDate,Day,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,Machine\r\n"
       "05-Mar-1992,Thu,3,12,25,33,41,47,9,4,Lancelot\r\n"},
      {"columns in another order",
       "Bonus,Number 6,Number 5,Number 4,Number 3,Number 2,Number 1,Draw Date\n"
       "9,47,41,33,25,12,3,1992-03-05\n"},
      {"numbers named by their place", "Date,1,2,3,4,5,6,Bonus\n1992-03-05,3,12,25,33,41,47,9\n"},
      {"semicolons", "Datum;Zahl1;Zahl2;Zahl3;Zahl4;Zahl5;Zahl6;Zusatzzahl\n05.03.1992;3;12;25;33;41;47;9\n"},
      {"quoted fields",
       "\"date\",\"n1\",\"n2\",\"n3\",\"n4\",\"n5\",\"n6\",\"bonus\"\n"
       "\"March 5, 1992\",\"3\",\"12\",\"25\",\"33\",\"41\",\"47\",\"9\"\n"},
      {"byte order mark",
       "\xEF\xBB\xBF"
       "date,n1,n2,n3,n4,n5,n6,bonus\r\n1992-03-05,3,12,25,33,41,47,9\r\n"},
      {"blanks and leading zeros", "1992-03-05, 03, 12 ,25,33,41,47,09\n"},
      {"no line end at the end", "1992-03-05,3,12,25,33,41,47,9"},
      {"blank lines", "\n1992-03-05,3,12,25,33,41,47,9\n\n"},
  };
  for (const Case& c : cases) {
    ResultRead r = read(c.csv);
    ASSERT_TRUE(r.refused.empty()) << c.name << ": " << r.refused;
    ASSERT_EQ(r.faults.refusals(), 0u) << c.name << ": " << told(r);
    ASSERT_EQ(r.rows.size(), 1u) << c.name;
    EXPECT_EQ(isoDate(r.rows[0].draw().date), "1992-03-05") << c.name;
    EXPECT_EQ(r.rows[0].draw().numbers, (std::array<int, 6>{3, 12, 25, 33, 41, 47})) << c.name;
    EXPECT_EQ(r.rows[0].draw().bonus, 9) << c.name;
  }
}

// With the order Unknown, 24/12/2026 and 12/24/2026 both read as 24 December, since 24 can be no
// month and one row is enough to decide. 03/04/2026 fits both ways, so those cases name an order
// and expect another day for each. 26/04/03 has a two-digit year as well, which the window started
// at 1950 places in 2026.
TEST(ResultFile, EachDateForm) {
  struct Case {
    const char* text;
    DateOrder order;
    const char* date;
  } cases[] = {
      {"2026-12-24", DateOrder::Unknown, "2026-12-24"},
      {"24.12.2026", DateOrder::Unknown, "2026-12-24"},
      {"24/12/2026", DateOrder::Unknown, "2026-12-24"},
      {"12/24/2026", DateOrder::Unknown, "2026-12-24"},
      {"December 24, 2026", DateOrder::Unknown, "2026-12-24"},
      {"Dec 24 2026", DateOrder::Unknown, "2026-12-24"},
      {"24 Dec 2026", DateOrder::Unknown, "2026-12-24"},
      {"24 december 2026", DateOrder::Unknown, "2026-12-24"},
      {"Thursday, 24 Dec 2026", DateOrder::Unknown, "2026-12-24"},
      {"24-Dec-2026", DateOrder::Unknown, "2026-12-24"},
      {"Sept 3, 2026", DateOrder::Unknown, "2026-09-03"},
      {"2026/1/2", DateOrder::Unknown, "2026-01-02"},
      {"03/04/2026", DateOrder::DayMonthYear, "2026-04-03"},
      {"03/04/2026", DateOrder::MonthDayYear, "2026-03-04"},
      {"03.04.2026", DateOrder::MonthDayYear, "2026-03-04"},
      {"03/04/26", DateOrder::DayMonthYear, "2026-04-03"},
      {"26/04/03", DateOrder::YearMonthDay, "2026-04-03"},
  };
  for (const Case& c : cases) {
    // The date is quoted because some forms, such as "December 24, 2026", hold a comma that would
    // otherwise split the field.
    ResultRead r = read(std::string("\"") + c.text + "\",1,2,3,4,5,6,7\n", c.order, YearWindow{1950});
    ASSERT_TRUE(r.refused.empty()) << c.text << ": " << r.refused;
    ASSERT_EQ(r.rows.size(), 1u) << c.text << ": " << told(r);
    EXPECT_EQ(isoDate(r.rows[0].draw().date), c.date) << c.text;
  }
}

TEST(ResultFile, TheRowsDecideWhetherDayOrMonthComesFirst) {
  // The second row settles the first: 24 can only be a day, so 05/03 above it becomes 5 March.
  // Below, 03/24 turns the same first row into 3 May. A date that could be swapped can thus not be
  // fixed until later rows are seen.
  ResultRead dayFirst = read("05/03/1992,1,2,3,4,5,6,7\n24/03/1992,1,2,3,4,5,6,7\n");
  ASSERT_EQ(dayFirst.rows.size(), 2u) << dayFirst.refused;
  EXPECT_EQ(isoDate(dayFirst.rows[0].draw().date), "1992-03-05");
  ResultRead monthFirst = read("05/03/1992,1,2,3,4,5,6,7\n03/24/1992,1,2,3,4,5,6,7\n");
  ASSERT_EQ(monthFirst.rows.size(), 2u) << monthFirst.refused;
  EXPECT_EQ(isoDate(monthFirst.rows[0].draw().date), "1992-05-03");

  // Each of these refuses the whole file, not a row. The UTF-16 cases give their length, 6 and 4
  // bytes, because a string built from a plain literal would end at the first zero byte.
  struct Case {
    const char* name;
    std::string csv;
    const char* says;
  } refused[] = {
      {"no row decides", "05/03/1992,1,2,3,4,5,6,7\n06/03/1992,1,2,3,4,5,6,7\n",
       "could be swapped in every date"},
      {"rows disagree", "24/03/1992,1,2,3,4,5,6,7\n03/24/1992,1,2,3,4,5,6,7\n",
       "the day comes first on line 1 and the month on line 2"},
      {"two-digit year", "05/03/92,1,2,3,4,5,6,7\n", "line 1: a two-digit year"},
      {"header without a bonus", "date,n1,n2,n3,n4,n5,n6\n1992-03-05,1,2,3,4,5,6\n",
       "no column for the bonus"},
      {"a column named twice", "date,n1,n2,n3,n4,n5,n6,n2,bonus\n1992-03-05,1,2,3,4,5,6,7,8\n",
       "line 1: the header row names the second number twice (columns 3 and 8)"},
      {"UTF-16 with its mark",
       std::string("\xFF\xFE"
                   "d\0a\0",
                   6),
       "UTF-16"},
      {"UTF-16 without a mark",
       std::string("1\0"
                   "9\0",
                   4),
       "UTF-16"},
  };
  // Looks for a part of the message only, so its other words may change. No row may come back with
  // a refusal, even where a row by itself would be sound.
  for (const Case& c : refused) {
    ResultRead r = read(c.csv);
    EXPECT_NE(r.refused.find(c.says), std::string::npos) << c.name << ": " << r.refused;
    EXPECT_TRUE(r.rows.empty()) << c.name;
  }
  // --date-order settles it.
  EXPECT_EQ(read("05/03/1992,1,2,3,4,5,6,7\n", DateOrder::MonthDayYear).rows.size(), 1u);
}

TEST(ResultFile, EveryKindOfBadRowIsListedWithItsLine) {
  // Near cases give different faults: a row ending in "6," has eight fields with the last empty,
  // so the bonus is missing, while the same row without that comma has seven columns. Control
  // bytes in a field must come out as escapes such as \x1b, so that telling a fault does not send
  // them to the terminal. The field of 200 nines is over the limit of 64 and is quoted by its
  // first 40 bytes.
  struct Case {
    std::string row;
    std::string what;
  } cases[] = {
      {"1992-02-30,1,2,3,4,5,6,7", "\"1992-02-30\" is not a real calendar date"},
      {"1993-02-29,1,2,3,4,5,6,7", "\"1993-02-29\" is not a real calendar date"},
      {"yesterday,1,2,3,4,5,6,7", "\"yesterday\" is not a date"},
      {",1,2,3,4,5,6,7", "\"\" is not a date"},
      {"1992-03-05,0,2,3,4,5,6,7", "the first number is 0, outside 1 to 49"},
      {"1992-03-05,1,2,3,4,5,50,7", "the sixth number is 50, outside 1 to 49"},
      {"1992-03-05,1,2,x,4,5,6,7", "the third number is \"x\", not a whole number"},
      {"1992-03-05,1,2,3.5,4,5,6,7", "the third number is \"3.5\", not a whole number"},
      {"1992-03-05,1,2,3,4,5,6,", "the bonus is missing"},
      {"1992-03-05,1,2,3,4,5,6,99", "the bonus is 99, outside 1 to 49"},
      {"1992-03-05,1,2,3,4,2,6,7", "2 is twice among the six numbers"},
      {"1992-03-05,1,2,3,4,5,6,6", "the bonus 6 is among the six numbers"},
      {"1992-03-05,1,2,3,4,5,6", "7 columns, not 8 (a date, six numbers, a bonus)"},
      {"1992-03-05,1,2,3,4,5,6,7,8", "9 columns, not 8 (a date, six numbers, a bonus)"},
      {"1992-03-05,3\"1,12,25,33,41,47,9", "a quote inside a field that does not start with one"},
      {"1992-03-05,\"3\"1,12,25,33,41,47,9", "a quote ends a quoted field before the field ends"},
      {"\"\x1b]0;owned\x07\x1b[2J\xff\",1,2,3,4,5,6,7", "\"\\x1b]0;owned\\x07\\x1b[2J\\xff\" is not a date"},
      {std::string(200, '9') + ",1,2,3,4,5,6,7",
       "a field of more than 64 bytes, longer than any date or number: \"" + std::string(40, '9') + "...\""},
  };
  for (const Case& c : cases) {
    ResultRead r = read("1992-03-01,1,2,3,4,5,6,7\n" + c.row + "\n1992-03-09,1,2,3,4,5,6,7\n");
    EXPECT_EQ(told(r), "in.csv:2: " + c.what + "\n") << c.row;
    EXPECT_EQ(r.rows.size(), 2u) << c.row;
  }
  // A trailing empty column is no extra column.
  EXPECT_EQ(read("1992-03-05,1,2,3,4,5,6,7,\n").faults.refusals(), 0u);
}

// Every line-end form counts a line; an open quote names the line it opens on.
TEST(ResultFile, LinesAreCountedInEveryLineEndForm) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    std::string csv;
    for (const char* row :
         {"1992-03-01,1,2,3,4,5,6,7", "1992-03-04,1,2,3,4,5,6,7", "1992-03-32,1,2,3,4,5,6,7"})
      csv += std::string(row) + end;
    EXPECT_EQ(told(read(csv)), "in.csv:3: \"1992-03-32\" is not a real calendar date\n") << end[0];
  }
  ResultRead open = read("1992-03-01,1,2,3,4,5,6,7\r1992-03-04,\"1,2,3,4,5,6,7\r1992-03-08,1,2,3,4,5,6,7\r");
  EXPECT_EQ(told(open), "in.csv:2: a quote opens a field on line 2 that the file never closes\n");
}

TEST(ResultFile, AQuotedFieldOverSeveralLinesKeepsTheLinesAfterItCounted) {
  ResultRead r = read(
      "date,n1,n2,n3,n4,n5,n6,bonus,note\n1992-03-01,1,2,3,4,5,6,7,\"two\nlines\"\n"
      "1992-03-32,1,2,3,4,5,6,7,\n");
  EXPECT_EQ(told(r), "in.csv:4: \"1992-03-32\" is not a real calendar date\n");
}

TEST(ResultFile, DatesOutOfStepWithTheFileAreRefusedUnlessTrusted) {
  // `lines` holds the rows expected to be out of step. It is empty for a file in either direction,
  // as newest first is as regular as oldest first.
  struct Case {
    const char* name;
    std::vector<const char*> dates;
    std::vector<int> lines;
  } cases[] = {
      {"oldest first", {"1992-03-01", "1992-03-04", "1992-03-08"}, {}},
      {"newest first", {"1992-03-08", "1992-03-04", "1992-03-01"}, {}},
      {"a mistyped year", {"1992-03-01", "1992-03-04", "1929-03-08", "1992-03-11", "1992-03-15"}, {3}},
      {"newest first, one out", {"1992-03-15", "1992-03-11", "1999-03-08", "1992-03-04", "1992-03-01"}, {3}},
  };
  for (const Case& c : cases) {
    std::string csv;
    for (const char* d : c.dates) csv += std::string(d) + ",1,2,3,4,5,6,7\n";
    ResultRead r = read(csv);
    EXPECT_EQ(r.faults.refusedRows(), c.lines.size()) << c.name;
    EXPECT_EQ(r.rows.size(), c.dates.size() - c.lines.size()) << c.name;
    for (int line : c.lines)
      EXPECT_NE(told(r).find("in.csv:" + std::to_string(line) + ": "), std::string::npos)
          << c.name << told(r);
    // The same file read again with its dates trusted: each row refused before must now be kept
    // and give one warning, and a file in step must give none.
    ResultRead trusted = read(csv, DateOrder::Unknown, YearWindow{}, true);
    EXPECT_EQ(trusted.faults.refusals(), 0u) << c.name;
    EXPECT_EQ(trusted.faults.warnings(), c.lines.size()) << c.name;
    EXPECT_EQ(trusted.rows.size(), c.dates.size()) << c.name;
  }
}

// Rows without blanks are taken whole; with blanks, field by field: both read alike, sound rows
// and faulty ones, faults and lines told the same, in each line end and with either separator.
TEST(ResultFile, PlainRowsReadAsTheSameRowsWithBlanks) {
  // What each row should give is not written down, only that both spellings agree. The rows mix
  // sound ones with faults of date, range, repeats and column count, so that a quick path for
  // plain rows cannot take one that the slower path refuses.
  const std::vector<std::string> rows = {
      "1992-03-05,3,12,25,33,41,47,9", "1992-03-07,03,1,2,4,5,6,49", "1992-02-30,1,2,3,4,5,6,7",
      "1992-03-09,0,2,3,4,5,6,7",      "1992-03-10,1,2,3,4,5,6,50",  "1992-03-11,1,2,3,4,5,1,7",
      "1992-03-12,1,2,3,4,5,6,6",      "1992-03-13,1,2,3,4,5,049,7", "1992-3-14,1,2,3,4,5,6,7",
      "1992-03-15,1,2,3,4,5,x,7",      "1992-03-16,1,2,3,4,5,6",     "1992-03-17,1,2,3,4,5,6,7,8",
      "0999-03-18,1,2,3,4,5,6,7",      "1992-13-18,1,2,3,4,5,6,7",   "1992-03-19,,2,3,4,5,6,7",
      "1992-03-20,1,2,3,4,5,6,7,",     "1992-03-21,1,2,3,4,5,6,7x",  "1992-03-22,1,2,3,4,5,6,7"};
  struct Layout {
    const char* header;
    const char* lineEnd;
    char separator;
  } layouts[] = {
      {"", "\n", ','},
      {"date,n1,n2,n3,n4,n5,n6,bonus", "\r\n", ','},
      {"bonus,n6,n5,n4,n3,n2,n1,date", "\n", ','},
      {"Datum;Zahl1;Zahl2;Zahl3;Zahl4;Zahl5;Zahl6;Zusatzzahl", "\r", ';'},
  };
  for (const Layout& layout : layouts) {
    // Both "\r\n" and "\r" are named CR here; the header in the name tells those layouts apart.
    const std::string name = std::string(layout.header) + " " + (layout.lineEnd[0] == '\n' ? "LF" : "CR");
    std::string plain, blanks;
    if (*layout.header) plain = blanks = std::string(layout.header) + layout.lineEnd;
    const bool reversed = std::string(layout.header).rfind("bonus", 0) == 0;
    for (const std::string& row : rows) {
      std::vector<std::string> fields;
      // Runs while `at` is no more than the size, so that a comma at the end still yields a last
      // empty field. For "a,b," the fields start at 0, 2 and 4, the last being empty, and the next
      // start, 5, ends the loop. The min turns "not found" into the end of the row.
      for (size_t at = 0, next; at <= row.size(); at = next + 1) {
        next = std::min(row.find(',', at), row.size());
        fields.push_back(row.substr(at, next - at));
      }
      if (reversed) std::reverse(fields.begin(), fields.end());  // the same fields the other way round
      std::string r, spaced;
      for (size_t i = 0; i < fields.size(); ++i) {
        r += (i ? std::string(1, layout.separator) : std::string()) + fields[i];
        // The blank goes before every field, the first one too, while the header is the same in
        // both texts, so only the rows differ.
        spaced += (i ? std::string(1, layout.separator) : std::string()) + " " + fields[i];
      }
      plain += r + layout.lineEnd;
      blanks += spaced + layout.lineEnd;
    }
    const ResultRead a = read(plain), b = read(blanks);
    ASSERT_EQ(a.rows.size(), b.rows.size()) << name;
    for (size_t i = 0; i < a.rows.size(); ++i) {
      EXPECT_EQ(a.rows[i].line, b.rows[i].line) << name << i;
      EXPECT_EQ(a.rows[i].day, b.rows[i].day) << name << i;
      EXPECT_EQ(a.rows[i].numbers, b.rows[i].numbers) << name << i;
      EXPECT_EQ(a.rows[i].bonus, b.rows[i].bonus) << name << i;
    }
    // Faults quote the field they refuse, so equal texts also show that the blanks are left out of
    // the messages.
    EXPECT_EQ(told(a), told(b)) << name;
    // Two empty results would agree as well; these two checks make sure that both sound and
    // refused rows were compared.
    EXPECT_GE(a.rows.size(), 3u) << name;
    EXPECT_GT(a.faults.refusals(), 0u) << name;
  }
}

// By date and then the given order, as a sort of the whole rows would put them: days that span
// a few years (counted) or thousands (compared), with many rows on a day and their lines mixed.
TEST(ResultFile, RowsSortedByDateThenTheGivenOrder) {
  // Neither lambda captures anything, which is what lets it convert to the plain function pointer
  // that sortByDate takes.
  const auto byLine = [](const ResultRow& a, const ResultRow& b) { return a.line < b.line; };
  const auto historyFirst = [](const ResultRow& a, const ResultRow& b) {
    if ((a.line < 0) != (b.line < 0)) return a.line < 0;
    return a.line < b.line;
  };
  struct Case {
    const char* name;
    size_t rows;
    std::int32_t span;  // days
    bool (*before)(const ResultRow&, const ResultRow&);
  } cases[] = {
      {"few rows", 10, 30, byLine},
      {"many rows on each day", 5000, 40, byLine},
      {"a long history", 20000, 36500, historyFirst},
      {"days far apart", 3000, 3000000, byLine},
  };
  std::uint32_t seed = 12345;
  // The product wraps modulo 2^32, as unsigned arithmetic does, and the comma returns the new seed
  // without its low 8 bits, which vary least in such a generator. Values stay below 16777216,
  // above the widest span of 3000000. The seed runs on from case to case, so a case put in between
  // changes the rows of those after it.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (const Case& c : cases) {
    std::vector<ResultRow> rows(c.rows);
    for (size_t i = 0; i < rows.size(); ++i) {
      // Days start at -9000, so dates before 1970 are sorted too: a span of 30 gives -9000 to
      // -8971. The remainder is made signed before the subtraction, which would wrap otherwise.
      rows[i].day = static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(c.span)) - 9000;
      // For historyFirst the lines are moved to -50000 to 49999, so that both signs occur; the
      // other cases have 0 to 99999.
      rows[i].line = static_cast<std::int32_t>(next() % 100000) - (c.before == historyFirst ? 50000 : 0);
      rows[i].bonus = static_cast<std::uint8_t>(i % 200);
    }
    std::vector<ResultRow> expected = rows;
    std::sort(expected.begin(), expected.end(), [&](const ResultRow& a, const ResultRow& b) {
      return a.day != b.day ? a.day < b.day : c.before(a, b);
    });
    sortByDate(rows, c.before);
    ASSERT_EQ(rows.size(), expected.size()) << c.name;
    for (size_t i = 0; i < rows.size(); ++i) {
      // Only day and line are compared. Two rows may share both, and std::sort promises no order
      // between them, so their bonuses could differ rightly.
      ASSERT_EQ(rows[i].day, expected[i].day) << c.name << " at " << i;
      ASSERT_EQ(rows[i].line, expected[i].line) << c.name << " at " << i;
    }
  }
}

// The first row of each date kept, and every later one told with it, alike whether the rows come
// in line order (one pass) or not (a sort), and over dates that span thousands of years.
TEST(ResultFile, TheFirstRowOfEachDateIsKept) {
  // Days are 0 to 699 times `apart`. With 1 the span fits the table of first rows; with 400000 it
  // is far over the limit of 65536 plus twice the 3000 rows, so the rows are sorted. As reversed
  // rows are sorted too, one run of the four takes the table.
  for (const std::int32_t apart : {1, 400000}) {
    std::vector<ResultRow> rows(3000);
    std::uint32_t seed = 7;
    for (size_t i = 0; i < rows.size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      // Lines rise by one from 2, so no two rows tie and the first of a date is certain.
      rows[i].line = static_cast<std::int32_t>(i + 2);
      rows[i].day = static_cast<std::int32_t>(seed >> 8) % 700 * apart;
      rows[i].bonus = static_cast<std::uint8_t>(i % 250);
    }
    // What each date keeps: its row of the lowest line.
    std::map<std::int32_t, std::int32_t> firstLine;
    for (const ResultRow& r : rows)
      if (!firstLine.count(r.day) || r.line < firstLine[r.day]) firstLine[r.day] = r.line;
    // Copied before the loop below, which cuts `rows` down in place on its first round.
    std::vector<ResultRow> shuffled = rows;
    std::reverse(shuffled.begin(), shuffled.end());
    for (std::vector<ResultRow>* given : {&rows, &shuffled}) {
      // Values are copied out because the references lead into the vector being rewritten: in the
      // sorted branch a slot may be filled with another row after the call.
      std::vector<std::array<std::int32_t, 3>> told;  // the row's date and line, its first's line
      keepFirstOfEachDate(*given, [&](const ResultRow& first, const ResultRow& row) {
        EXPECT_EQ(first.day, row.day);
        told.push_back({row.day, row.line, first.line});
      });
      const std::string name = std::to_string(apart) + (given == &rows ? " in line order" : " reversed");
      ASSERT_EQ(given->size(), firstLine.size()) << name;
      size_t i = 0;
      // The map goes through its dates in rising order, the order the kept rows must have, so the
      // two can be walked side by side.
      for (const auto& [day, line] : firstLine) {
        EXPECT_EQ((*given)[i].day, day) << name;
        EXPECT_EQ((*given)[i].line, line) << name;
        ++i;
      }
      // Every row is either kept or told once: 3000 less the number of dates.
      EXPECT_EQ(told.size(), 3000 - firstLine.size()) << name;
      for (const auto& [day, line, first] : told) {
        EXPECT_EQ(first, firstLine[day]) << name << " line " << line;
        EXPECT_GT(line, first) << name;
      }
    }
  }
}

}  // namespace
}  // namespace drawbank::cli
