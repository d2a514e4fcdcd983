/*
 * Loads small draw files from a test directory and checks the count, the rows and the last stored
 * draw that come out. Most tests go through one helper that writes the file and loads it into a
 * table the test owns, so a second call shows what a reload leaves behind. The failing files are
 * written directly, because there the load itself has to throw. Month names are checked on their
 * own, without a file.
 */
#include "draws/draw_table.h"

#include <gtest/gtest.h>

#include <string>

#include "core/failure.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

constexpr const char* kMarch = "  3  5 92  3 12 25 33 41 47  9 \r\n";
constexpr const char* kNovember = " 11 30 93  1  2  3  4  5  6  7 \r\n";

// The same 33-byte line n times, for tests where only the number of draws matters.
std::string lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "  1  2 91  1  2  3  4  5  6  7 \r\n";
  return s;
}

// Returns the very table it was given, not a copy, so a name bound to the result also shows what
// later loads do.
DrawTable& load(TestMachine& t, DrawTable& draws, const std::string& file) {
  t.dir.write("numbers2.dat", file);
  loadDrawTable(t.machine, draws);
  return draws;
}

TEST(DrawTable, AnEmptyFileHoldsNoDraw) {
  TestMachine t;
  DrawTable draws;
  // Stale values put in beforehand, so that the checks below prove the load resets the last stored
  // draw even when the file has none.
  draws.last.monthName = "May";
  draws.last.fields.fill(5);
  DrawTable& table = load(t, draws, "");
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.last.monthName, "");
  EXPECT_EQ(table.last.fields, DrawRecord{});
  EXPECT_EQ(table.field(1, Month), 0.0f);
}

TEST(DrawTable, LinesInFileOrder) {
  struct Case {
    const char* name;
    std::string file;
    int count;
    DrawRecord last;
    const char* monthName;
  };
  // Reading item by item ignores line ends. In the case of eleven numbers, 44 is left over and
  // becomes the month of the second draw; the nine numbers of the next line complete it, so 30
  // lands in the year field and becomes 1930, and month 44 has no name.
  const Case cases[] = {
      {"one line", kMarch, 1, {3, 5, 1992, 3, 12, 25, 33, 41, 47, 9}, "March"},
      {"the last line, not the latest date",
       std::string(kNovember) + kMarch,
       2,
       {3, 5, 1992, 3, 12, 25, 33, 41, 47, 9},
       "March"},
      {"year 0 and year 5",
       std::string(" 12 31  0  1  2  3  4  5  6  7 \r\n") + " 1  1  5  8  9 10 11 12 13 14 \r\n",
       2,
       {1, 1, 1905, 8, 9, 10, 11, 12, 13, 14},
       "January"},
      {"final line without line end",
       std::string(kNovember) + "  3  5 92  3 12 25 33 41 47  9 ",
       2,
       {3, 5, 1992, 3, 12, 25, 33, 41, 47, 9},
       "March"},
      {"ten numbers over two lines",
       "  3  5 92  3 12\r\n 25 33 41 47  9 \r\n",
       1,
       {3, 5, 1992, 3, 12, 25, 33, 41, 47, 9},
       "March"},
      {"commas and CR alone end items too",
       "3,5,92,3,12,25,33,41,47,9\r11 30 93 1 2 3 4 5 6 7",
       2,
       {11, 30, 1993, 1, 2, 3, 4, 5, 6, 7},
       "November"},
      {"eleven numbers shift the next draw",
       " 1  2 91  1  2  3  4  5  6  7 44\r\n 11 30 93  1  2  3  4  5  6 \r\n",
       2,
       {44, 11, 1930, 93, 1, 2, 3, 4, 5, 6},
       ""},
      {"a month beyond the table",
       " 13  1 92  1  2  3  4  5  6  7 \r\n",
       1,
       {13, 1, 1992, 1, 2, 3, 4, 5, 6, 7},
       ""},
  };
  for (const Case& c : cases) {
    TestMachine t;
    DrawTable draws;
    DrawTable& table = load(t, draws, c.file);
    EXPECT_EQ(table.count, c.count) << c.name;
    EXPECT_EQ(table.last.fields, c.last) << c.name;
    EXPECT_EQ(table.last.monthName, c.monthName) << c.name;
    EXPECT_EQ(table.draw(c.count), c.last) << c.name;
  }
}

TEST(DrawTable, FieldsOfDrawsNotInUseReadAsZero) {
  TestMachine t;
  DrawTable draws;
  DrawTable& table = load(t, draws, std::string(kNovember) + kMarch);
  EXPECT_EQ(table.field(1, Month), 11.0f);
  EXPECT_EQ(table.field(1, Year), 1993.0f);
  EXPECT_EQ(table.field(2, Bonus), 9.0f);
  // With two draws loaded, 3 is the first unused row, 1000 the last row there is and 1001 lies
  // past the array; fields 0 and 11 lie just outside the ten.
  for (auto [number, field] : {std::pair{0, 1}, {3, 1}, {-1, 5}, {1000, 10}, {1001, 1}, {1, 0}, {1, 11}})
    EXPECT_EQ(table.field(number, field), 0.0f) << number << "," << field;
}

TEST(DrawTable, FilesThatEndInsideADrawFail) {
  struct Case {
    const char* name;
    std::string file;
  };
  // Each file leaves something over after its last whole draw. The last case holds 10 + 11 + 10 =
  // 31 numbers: three draws and one number of a fourth.
  const Case cases[] = {
      {"an empty line after the last draw", std::string(kMarch) + "\r\n"},
      {"nine numbers", "  3  5 92  3 12 25 33 41 47 \r\n"},
      {"a blank line alone", " \r\n"},
      {"a line of eleven numbers", std::string(kNovember) + " 1  2 91  1  2  3  4  5  6  7 44\r\n" + kMarch},
  };
  for (const Case& c : cases) {
    TestMachine t;
    DrawTable draws;
    t.dir.write("numbers2.dat", c.file);
    EXPECT_THROW(loadDrawTable(t.machine, draws), RuntimeFailure) << c.name;
  }
}

TEST(DrawTable, AMissingFileOrADirectoryFails) {
  TestMachine t;
  DrawTable draws;
  EXPECT_THROW(loadDrawTable(t.machine, draws), RuntimeFailure);
  t.dir.makeFolder("numbers2.dat");
  EXPECT_THROW(loadDrawTable(t.machine, draws), RuntimeFailure);
}

TEST(DrawTable, ThousandDrawsFitAndOneMoreFails) {
  TestMachine t;
  DrawTable draws;
  DrawTable& table = load(t, draws, lines(999) + kMarch);
  EXPECT_EQ(table.count, 1000);
  EXPECT_EQ(table.field(1000, Year), 1992.0f);
  EXPECT_EQ(table.last.monthName, "March");

  t.dir.write("numbers2.dat", lines(1000) + kMarch);
  EXPECT_THROW(loadDrawTable(t.machine, draws), RuntimeFailure);
}

TEST(DrawTable, LoadingAgainClearsEveryRow) {
  TestMachine t;
  DrawTable draws;
  load(t, draws, lines(5));
  DrawTable& table = load(t, draws, kMarch);
  EXPECT_EQ(table.count, 1);
  // Rows 2 to 5 held draws of the first load; they must be zero again, not merely outside the
  // count.
  for (int number = 2; number <= 5; ++number) EXPECT_EQ(table.draw(number), DrawRecord{}) << number;

  load(t, draws, "");
  EXPECT_EQ(table.draw(1), DrawRecord{});
  EXPECT_EQ(table.last.monthName, "");

  // The same file twice gives the same table.
  load(t, draws, std::string(kNovember) + kMarch);
  // A copy, since comparing the reference with the table it refers to would always succeed.
  DrawTable first = table;
  load(t, draws, std::string(kNovember) + kMarch);
  EXPECT_EQ(table.count, first.count);
  EXPECT_TRUE(table == first);
}

TEST(DrawTable, MonthNames) {
  struct Case {
    float month;
    const char* name;
  };
  // Halves go to the even neighbour, so 11.5 and 12.5 both give December and 0.5 gives no name.
  // The huge value must end as the empty name too, not as an index outside the names.
  const Case cases[] = {{0, ""},
                        {1, "January"},
                        {2, "February"},
                        {9, "September"},
                        {12, "December"},
                        {12.5f, "December"},
                        {11.5f, "December"},
                        {0.5f, ""},
                        {0.6f, "January"},
                        {13, ""},
                        {-1, ""},
                        {1e30f, ""}};
  for (const Case& c : cases) EXPECT_EQ(monthName(c.month), c.name) << c.month;
}

}  // namespace
}  // namespace drawbank
