// The import of result files as a player meets them: every fault told at once, the years a
// person mistypes, the draw days, the formats drawbank writes, and files that are no result file.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "cli/tool_test_support.h"

namespace drawbank::cli {
namespace {

using namespace std::chrono;

// Indexed by the month less one.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

struct Shape {
  std::string csv;
  int misspelt = 0, mistyped = 0, thursday = 0, firstOf2000 = 0, last = 0;
  int rows = 0;
};

// The shape of a public results file: quoted "Month Day, Year" dates, oldest first, draws on
// Wednesdays and Saturdays from 1998 to 2001, extra columns; one month misspelt, one year
// mistyped (2010 among the 2001 draws), one special draw on a Thursday.
Shape realShape() {
  Shape s;
  s.csv =
      "\"PRODUCT\",\"DRAW NUMBER\",\"SEQUENCE NUMBER\",\"DRAW DATE\",\"NUMBER DRAWN 1\",\"NUMBER DRAWN 2\","
      "\"NUMBER DRAWN 3\",\"NUMBER DRAWN 4\",\"NUMBER DRAWN 5\",\"NUMBER DRAWN 6\",\"BONUS NUMBER\"\r\n";
  int line = 1, draw = 0;
  for (sys_days day = sys_days(year{1998} / January / 3); day <= sys_days(year{2001} / December / 29);
       ++day) {
    const weekday wd{day};
    const year_month_day ymd{day};
    // Let through by name, since the test for the weekday would skip it.
    const bool special = ymd == year{1999} / June / 17;  // a Thursday
    if (wd != Wednesday && wd != Saturday && !special) continue;
    ++line;
    ++draw;
    std::string month = kMonths[static_cast<unsigned>(ymd.month()) - 1];
    int y = static_cast<int>(ymd.year());
    // This day and the mistyped one below are both Wednesdays. On a day without a draw the loop
    // would pass them by and leave their line numbers at 0.
    if (ymd == year{1998} / September / 9) {
      month = "Setpember";
      s.misspelt = line;
    }
    // Only the written year changes; the row keeps its place between the draws of 12 and 19 May
    // 2001, which is what makes it stand out.
    if (ymd == year{2001} / May / 16) {
      y = 2010;
      s.mistyped = line;
    }
    if (special) s.thursday = line;
    // The mistyped 2010 would pass this test too, but draws of 2000 come before it, so the line is
    // already set.
    if (y >= 2000 && !s.firstOf2000) s.firstOf2000 = line;
    // Seven numbers in a row, the last at most 49: draw 42 gives 43 to 49, and draw 43 starts
    // again at 1. No row is refused for its numbers.
    const int first = draw % 43 + 1;
    char row[160];
    std::snprintf(row, sizeof row,
                  "\"649\",\"%d\",\"0\",\"%s %u, %d\",\"%d\",\"%d\",\"%d\",\"%d\",\"%d\",\"%d\",\"%d\"\r\n",
                  draw, month.c_str(), static_cast<unsigned>(ymd.day()), y, first, first + 1, first + 2,
                  first + 3, first + 4, first + 5, first + 6);
    s.csv += row;
  }
  s.last = line;
  s.rows = draw;
  return s;
}

// Runs the same file three times: as it is, with the month mended under a window that holds its
// years, and with the odd year accepted. Each run removes a cause of refusal, until the last one
// writes.
TEST(Import, ARealResultFileTellsEveryFaultAtOnceAndWritesNothing) {
  ToolFolder dir;
  const Shape shape = realShape();
  dir.write("results.csv", shape.csv);
  const std::string file = (dir.path() / "results.csv").string();
  ToolRun run = runTool(dir, {"import", file});
  EXPECT_EQ(run.status, kProblems);
  // The lock creates a missing draw file, so this also checks that the empty file is removed
  // again.
  EXPECT_FALSE(dir.exists("numbers2.dat"));
  const int outside = shape.last - shape.firstOf2000 + 1 - 1;  // the mistyped row is refused on its own
  const std::string expected =
      file + ":" + std::to_string(shape.firstOf2000) + "-" + std::to_string(shape.mistyped - 1) + "," +
      std::to_string(shape.mistyped + 1) + "-" + std::to_string(shape.last) + ": " + std::to_string(outside) +
      " dates from 2000 to 2001 are outside 1900 to 1999; NUMPICK_YEARS=1990 takes every date of " + file +
      " and " + dir.path().string() + "/numbers2.dat, and numpick then shows them as they are\n" + file +
      ":" + std::to_string(shape.misspelt) + ": \"Setpember 9, 1998\" is not a date\n" + file + ":" +
      std::to_string(shape.thursday) +
      ": warning: 1999-06-17 is a Thursday; this history is drawn on Wednesdays and Saturdays\n" + file +
      ":" + std::to_string(shape.mistyped) +
      ": 2010-05-16 is out of step with the dates around it (2001-05-12 on line " +
      std::to_string(shape.mistyped - 1) + " and 2001-05-19 on line " + std::to_string(shape.mistyped + 1) +
      "): a mistyped year? --trust-dates imports it by its date\n"
      "drawbank: " +
      std::to_string(outside + 2) + " rows of " + file + " cannot be imported; nothing written\n";
  // The whole text is compared, so the order counts as well: the grouped dates come first, as they
  // begin on the line of the first fault told there, and the total adds the misspelt and the
  // mistyped row but not the Thursday, which is only a warning.
  EXPECT_EQ(run.err, expected);
  // Guards the test's own data: the grouped message should stand for a long run of rows, not for a
  // handful.
  ASSERT_GT(outside, 100);

  // The window that takes them, the month mended: the mistyped year alone stops it.
  std::string mended = shape.csv;
  // Both spellings have nine letters, and no line moves, so the line numbers in `shape` still
  // hold.
  mended.replace(mended.find("Setpember"), 9, "September");
  dir.write("results.csv", mended);
  // The last argument sets the years window, here 1990 to 2089. It holds 2010 as well, so that row
  // is now refused only for being out of step.
  ToolRun again = runTool(dir, {"import", file}, "1990");
  EXPECT_EQ(again.status, kProblems);
  EXPECT_NE(again.err.find("1 row of " + file + " cannot be imported"), std::string::npos) << again.err;
  ToolRun trusted = runTool(dir, {"import", file, "--trust-dates"}, "1990");
  EXPECT_EQ(trusted.status, kFine) << trusted.err;
  EXPECT_EQ(trusted.out, "imported " + std::to_string(shape.rows) + ", already there 0, left out 0\n");
  // With --trust-dates the same finding is still told, as a warning that does not stop the import.
  EXPECT_NE(trusted.err.find(":" + std::to_string(shape.mistyped) + ": warning: 2010-05-16 is out of step"),
            std::string::npos)
      << trusted.err;
  // The draw file puts the month first and keeps two digits of the year, so the trusted 2010-05-16
  // begins with 5, 16 and 10.
  EXPECT_NE(dir.read("numbers2.dat").find("  5 16 10 "), std::string::npos);
}

TEST(Import, ReadsWhatExportWritesAndGermanHeaders) {
  // The second draw starts with 47, so its numbers are not in rising order: a round trip that
  // sorted them would not give the same bytes.
  const std::string history = "  3  5 92  3 12 25 33 41 47  9 \r\n  3 12 92 47  1  2  3  4  5  6 \r\n";
  for (const char* format : {"csv", "json"}) {
    ToolFolder from, to;
    from.write("numbers2.dat", history);
    ToolRun exported = runTool(from, {"export", "--format", format});
    ASSERT_EQ(exported.status, kFine) << exported.err;
    // The name has no extension and the command names no format, so the reader has to tell CSV
    // from JSON by the content.
    to.write("back", exported.out);
    ToolRun imported = runTool(to, {"import", (to.path() / "back").string()});
    EXPECT_EQ(imported.status, kFine) << format << ": " << imported.err;
    EXPECT_EQ(to.read("numbers2.dat"), history) << format;
  }
  // The same draw of 5 March 1992 in several spellings: semicolons or commas, day-first or ISO
  // dates, other column names, and JSON with its keys in another order. Each must come out as the
  // one line expected below.
  struct Case {
    const char* name;
    const char* csv;
  } cases[] = {
      {"Z1 and Zusatzzahl", "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl\n05.03.1992;3;12;25;33;41;47;9\n"},
      {"1. Zahl and ZZ",
       "Ziehungsdatum;1. Zahl;2. Zahl;3. Zahl;4. Zahl;5. Zahl;6. Zahl;ZZ\n05.03.1992;3;12;25;33;41;47;9\n"},
      {"Gewinnzahl and Zusatz",
       "Ziehung,Gewinnzahl 1,Gewinnzahl 2,Gewinnzahl 3,Gewinnzahl 4,Gewinnzahl 5,"
       "Gewinnzahl 6,Zusatz\n1992-03-05,3,12,25,33,41,47,9\n"},
      {"JSON with blanks of its own",
       "[{\"bonus\":9,\"numbers\":[3,12,25,33,41,47],\"date\":\"1992-03-05\"}]"},
  };
  for (const Case& c : cases) {
    ToolFolder dir;
    dir.write("in", c.csv);
    ToolRun run = runTool(dir, {"import", (dir.path() / "in").string()});
    EXPECT_EQ(run.status, kFine) << c.name << ": " << run.err;
    EXPECT_EQ(dir.read("numbers2.dat"), "  3  5 92  3 12 25 33 41 47  9 \r\n") << c.name;
  }
}

// A source that is no regular file is refused with its reason; so is what no result file holds.
TEST(Import, RefusesWhatIsNoResultFileWithItsReason) {
  // `make` puts the unfit source at the path it is given, and `says` is the part of the message
  // that has to name the reason.
  struct Case {
    const char* name;
    std::function<void(ToolFolder&, const std::string&)> make;
    const char* says;
  } cases[] = {
      {"a folder", [](ToolFolder& d, const std::string& p) { d.data.makeFolder(p); }, "Is a directory"},
      {"a device", [](ToolFolder& d, const std::string& p) { d.data.makeSpecial(p); }, "not a regular file"},
      {"unreadable",
       [](ToolFolder& d, const std::string& p) {
         // Written first, so that the refusal comes from opening a file that is there and not from
         // a missing one.
         d.data.write(p, "x");
         d.data.refuseOpen(p, EACCES);
       },
       "Permission denied"},
      {"UTF-16",
       [](ToolFolder& d, const std::string& p) {
         // The length is given because the text holds zero bytes, at which a plain literal would
         // end. The literal is split after \xFE since the digit 1 would otherwise be read as part
         // of that escape.
         d.data.write(p, std::string("\xFF\xFE"
                                     "1\0"
                                     "9\0",
                                     6));
       },
       "UTF-16"},
      {"a quote open to the end",
       [](ToolFolder& d, const std::string& p) {
         d.data.write(p, "1992-03-05,1,2,3,4,5,6,7\n\"1992-03-09,1,2,3,4,5,6,7\n" + std::string(100000, 'x'));
       },
       ":2: a quote opens a field on line 2 that the file never closes"},
  };
  for (const Case& c : cases) {
    ToolFolder dir;
    dir.write("numbers2.dat", "  3  5 92  3 12 25 33 41 47  9 \r\n");
    const std::string path = (dir.path() / "in.csv").string();
    c.make(dir, path);
    ToolRun run = runTool(dir, {"import", path});
    EXPECT_EQ(run.status, kProblems) << c.name;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    // A reason that brought its own line end would show up as an empty line.
    EXPECT_EQ(run.err.find("\n\n"), std::string::npos) << c.name;
    // The draw file was there before the import, and a refused source must leave it byte for byte.
    EXPECT_EQ(dir.read("numbers2.dat"), "  3  5 92  3 12 25 33 41 47  9 \r\n") << c.name;
  }
}

// Covers both ends of the rewrite: with nothing to change no write is tried, and when the write
// fails midway the draw file and its older backup are both still there.
TEST(Import, WritesOnlyWhenSomethingChangesAndKeepsTheOldBackupUntilTheNewFileIsIn) {
  ToolFolder dir;
  const std::string history = "  3  5 92  3 12 25 33 41 47  9 \r\n";
  dir.write("numbers2.dat", history);
  dir.write("numbers2.dat.bak", "the backup before\r\n");
  dir.write("same.csv", "1992-03-05,3,12,25,33,41,47,9\n");
  // The same numbers on another date, which makes it a new draw and forces a rewrite.
  dir.write("new.csv", "1992-03-09,3,12,25,33,41,47,9\n");
  // A draw file that cannot be written: nothing new, and a clean check --fix, still succeed.
  dir.data.makeReadOnly("numbers2.dat");
  // The merged text equals what was read, so the import never reaches the replacing that the
  // read-only file would make fail.
  ToolRun same = runTool(dir, {"import", (dir.path() / "same.csv").string()});
  EXPECT_EQ(same.status, kFine) << same.err;
  EXPECT_EQ(same.out, "imported 0, already there 1, left out 0\n");
  ToolRun fix = runTool(dir, {"check", "--fix"});
  EXPECT_EQ(fix.status, kFine) << fix.err;
  // A disk that fails while the new file is written keeps the backup there was.
  ToolFolder full;
  full.write("numbers2.dat", history);
  full.write("numbers2.dat.bak", "the backup before\r\n");
  full.write("new.csv", "1992-03-09,3,12,25,33,41,47,9\n");
  // The history is 33 bytes long, so the fault comes at byte 43: the first 33 go to the fresh
  // backup, and ten bytes of the new file are written before the disk fails.
  full.data.failAtByte =
      static_cast<long long>(history.size()) + 10;  // past the fresh backup, in the new file
  ToolRun failed = runTool(full, {"import", (full.path() / "new.csv").string()});
  EXPECT_EQ(failed.status, kProblems);
  EXPECT_EQ(full.read("numbers2.dat"), history);
  EXPECT_EQ(full.read("numbers2.dat.bak"), "the backup before\r\n");
  // The half-made files are cleared away as well, both the new draw file and the new backup.
  EXPECT_FALSE(full.exists("numbers2.dat.part"));
  EXPECT_FALSE(full.exists("numbers2.dat.bak.part"));
}

TEST(Export, RefusesTheDrawFileAndItsBackup) {
  ToolFolder dir;
  const std::string history = "  3  5 92  3 12 25 33 41 47  9 \r\n";
  dir.write("numbers2.dat", history);
  dir.write("numbers2.dat.bak", history);
  for (const std::string& name : {std::string("numbers2.dat"), std::string("numbers2.dat.bak")}) {
    // The second spelling has "/./" in it, so comparing the paths as plain text would let it
    // through.
    for (const std::string& output : {(dir.path() / name).string(), (dir.path() / "." / name).string()}) {
      ToolRun run = runTool(dir, {"export", "--output", output});
      EXPECT_EQ(run.status, kProblems) << output;
      EXPECT_NE(run.err.find("that is the draw file " + name), std::string::npos) << run.err;
    }
  }
  // Neither file may have been opened for writing in a way that cut it short before the refusal.
  EXPECT_EQ(dir.read("numbers2.dat"), history);
  EXPECT_EQ(dir.read("numbers2.dat.bak"), history);
}

// Bytes of the file reach the terminal escaped, in check as in import.
TEST(Check, ItemsOfTheDrawFileAreShownEscaped) {
  ToolFolder dir;
  // In the place of the first number stand sequences that would set a terminal's title and clear
  // its screen.
  dir.write("numbers2.dat", "  3  5 92 \x1b]0;owned\x07\x1b[2J 12 25 33 41 47  9 \r\n");
  ToolRun run = runTool(dir, {"check"});
  EXPECT_EQ(run.status, kProblems);
  // The doubled backslashes make this look for the escape spelled out in visible characters, and
  // the next check makes sure that no raw escape byte came through beside it.
  EXPECT_NE(run.out.find("the first number is \"\\x1b]0;owned\\x07\\x1b[2J\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace drawbank::cli

namespace drawbank::cli {
namespace {

// A year that no window holds is told so, not given a window that does not take it.
TEST(Import, AYearNoWindowHoldsGetsNoWindow) {
  // Under the default window of 1900 to 1999 both years are outside. For 2026 there is a window to
  // offer, starting at 2020; for 99 there is none, as the earliest that can be set starts at 1000.
  // The year is told as a number, so 0099 shows as 99.
  struct Case {
    const char* year;
    const char* says;
  } cases[] = {
      {"0099", "the years 99 to 99 lie outside every window"},
      {"2026", "NUMPICK_YEARS=2020 takes every date"},
  };
  for (const Case& c : cases) {
    ToolFolder dir;
    dir.write("r.csv", std::string(c.year) + "-03-05,1,2,3,4,5,6,7\n");
    ToolRun run = runTool(dir, {"import", (dir.path() / "r.csv").string()});
    EXPECT_EQ(run.status, kProblems) << c.year;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.year << ": " << run.err;
    // 1000 is the window nearest to the year 99 but does not hold it, so offering it would send
    // the user round in a circle.
    EXPECT_EQ(run.err.find("NUMPICK_YEARS=1000"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace drawbank::cli
