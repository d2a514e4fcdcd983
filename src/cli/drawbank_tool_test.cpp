/*
 * Runs whole drawbank command lines in scratch folders and compares the exit status, both output
 * streams and the files left behind. A test writes a draw file or a result file, runs one or more
 * commands through runTool, runToolLine or runDrawbank, and reads the folder again. Tests that
 * need their own settings, database path, output stream or picture callbacks fill a ToolContext by
 * position, so its members must keep their order. Lines of the draw file have ten columns three
 * wide, a blank and CR LF, 33 bytes in all: month, day, two-digit year, six numbers and the bonus.
 */
#include "cli/drawbank_tool.h"

#include <gtest/gtest.h>

#include "cli/stats_chart.h"
#include "cli/tool_test_support.h"
#include "core/screen.h"
#include "core/text_file.h"

namespace drawbank::cli {
namespace {

// Three draws in date order: 1992-03-05, 1992-03-12 and 1993-04-02. The second starts with 47 and
// the third ends its six with 1, so a command that sorted the numbers within a draw would change
// the bytes.
const std::string kHistory =
    "  3  5 92  3 12 25 33 41 47  9 \r\n"
    "  3 12 92 47  1  2  3  4  5  6 \r\n"
    "  4  2 93 10 20 30 40 49  1 11 \r\n";

// One result row with the numbers `first`, 2 to 6 and the bonus 7. With a four-digit year and a
// one-digit `first` each row has the same 25 bytes, which the test of a thousand draws relies on
// when it cuts rows off.
std::string csvRow(int day, int month, int year, int first = 1) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d,%d,2,3,4,5,6,7\n", year, month, day, first);
  return text;
}

// The bytes can match only because kHistory is already in date order with CR LF ends; import would
// mend anything else on the way.
TEST(DrawbankTool, ExportThenImportIntoAnEmptyFolderGivesTheSameFileByteForByte) {
  for (const char* format : {"csv", "json"}) {
    ToolFolder from, to;
    from.write("numbers2.dat", kHistory);
    ToolRun exported = runTool(from, {"export", "--format", format});
    ASSERT_EQ(exported.status, kFine) << exported.err;
    // The second draw is the one looked for, because its unsorted numbers show that JSON keeps
    // their order too.
    if (std::string(format) == "json") {
      EXPECT_NE(
          exported.out.find("{\"date\": \"1992-03-12\", \"numbers\": [47, 1, 2, 3, 4, 5], \"bonus\": 6}"),
          std::string::npos)
          << exported.out;
      continue;  // JSON is for other programs; import reads CSV
    }
    // rfind with position 0 matches at the very start or not at all, so this pins the header and
    // the first row.
    EXPECT_EQ(
        exported.out.rfind("date,n1,n2,n3,n4,n5,n6,bonus\n1992-03-05,3,12,25,33,41,47,9\n1992-03-12,", 0), 0u)
        << exported.out;
    to.write("results.csv", exported.out);
    ToolRun imported = runTool(to, {"import", (to.path() / "results.csv").string()});
    ASSERT_EQ(imported.status, kFine) << imported.err;
    EXPECT_EQ(imported.out, "imported 3, already there 0, left out 0\n");
    EXPECT_EQ(to.read("numbers2.dat"), kHistory);
    // The target folder had no draw file before the import, so there was nothing to keep as a
    // backup.
    EXPECT_FALSE(to.exists("numbers2.dat.bak"));
  }
}

// The file has 1993 before 1992 on purpose: export must neither sort it nor complain about the
// order.
TEST(DrawbankTool, ExportKeepsFileOrderAndWritesToAFile) {
  ToolFolder dir;
  dir.write("numbers2.dat", "  4  2 93 10 20 30 40 49  1 11 \r\n  3  5 92  3 12 25 33 41 47  9 \r\n");
  ToolRun run = runTool(dir, {"export", "--output", (dir.path() / "out.csv").string()});
  ASSERT_EQ(run.status, kFine);
  // With --output the rows go to the file and standard output stays empty.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.read("out.csv"),
            "date,n1,n2,n3,n4,n5,n6,bonus\n1993-04-02,10,20,30,40,49,1,11\n"
            "1992-03-05,3,12,25,33,41,47,9\n");
  ToolRun empty = runTool(dir, {"export", "--format", "json"});
  dir.write("numbers2.dat", "");
  // An empty draw file is a history of no draws and gives an empty array, unlike a missing file,
  // which is a problem.
  EXPECT_EQ(runTool(dir, {"export", "--format", "json"}).out, "[]\n");
}

// The three rows fall before, inside and after the present draws, so a merge that merely appended
// would fail.
TEST(DrawbankTool, ImportMergesInDateOrderSkipsWhatIsThereAndKeepsABackup) {
  ToolFolder dir;
  dir.write("numbers2.dat", kHistory);
  // Newest first, one draw already there with its numbers in another order.
  dir.write("new.csv",
            "date,n1,n2,n3,n4,n5,n6,bonus\n1993-04-09,1,2,3,4,5,6,7\n"
            "1992-03-12,5,4,3,2,1,47,6\n1992-03-01,8,9,10,11,12,13,14\n");
  ToolRun run = runTool(dir, {"import", (dir.path() / "new.csv").string()});
  ASSERT_EQ(run.status, kFine) << run.err;
  // 1992-03-12 counts as already there: the same six numbers, whatever their order, with the same
  // bonus 6.
  EXPECT_EQ(run.out, "imported 2, already there 1, left out 0\n");
  // The old lines come through unchanged between the two new ones, 1992-03-12 still starting with
  // 47 although the row began with 5.
  EXPECT_EQ(dir.read("numbers2.dat"),
            "  3  1 92  8  9 10 11 12 13 14 \r\n" + kHistory + "  4  9 93  1  2  3  4  5  6  7 \r\n");
  // The backup is the file as it was before the import, not the merged one.
  EXPECT_EQ(dir.read("numbers2.dat.bak"), kHistory);
  // The rewrite goes through a .part file, which must be gone once it has been renamed.
  EXPECT_FALSE(dir.exists("numbers2.dat.part"));
  // Again: nothing new, nothing written.
  ToolRun again = runTool(dir, {"import", (dir.path() / "new.csv").string()});
  EXPECT_EQ(again.out, "imported 0, already there 3, left out 0\n");
  // A second rewrite would have put the merged file here, so the old backup shows that nothing was
  // written.
  EXPECT_EQ(dir.read("numbers2.dat.bak"), kHistory);
}

// Rows 1 and 4 are good, rows 2, 3 and 5 are not. Each bad row must be named in one run, and the
// good ones must not slip in.
TEST(DrawbankTool, OneBadRowOrConflictWritesNothingAndListsEveryOne) {
  ToolFolder dir;
  dir.write("numbers2.dat", kHistory);
  dir.write("bad.csv",
            "1993-05-01,1,2,3,4,5,6,7\n1992-03-05,3,12,25,33,41,47,8\n1993-05-08,1,2,3,4,5,6,6\n"
            "1993-05-15,1,2,3,4,5,6,7\n1993-05-15,1,2,3,4,5,8,7\n");
  const std::string file = (dir.path() / "bad.csv").string();
  ToolRun run = runTool(dir, {"import", file});
  EXPECT_EQ(run.status, kProblems);
  EXPECT_EQ(run.out, "");
  const std::string shown = dir.path().string() + "/numbers2.dat";
  EXPECT_NE(run.err.find(file + ":2: 1992-03-05 is already there with other numbers (" + shown + ":1)"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(file + ":3: the bonus 6 is among the six numbers"), std::string::npos) << run.err;
  // This conflict lies within the result file: row 5 has 8 where row 4 has 6, so the second place
  // named is a line of the same file.
  EXPECT_NE(run.err.find(file + ":5: 1993-05-15 is already there with other numbers (" + file + ":4)"),
            std::string::npos)
      << run.err;
  // The count covers all three kinds of fault together.
  EXPECT_NE(run.err.find("3 rows of " + file + " cannot be imported; nothing written"), std::string::npos);
  EXPECT_EQ(dir.read("numbers2.dat"), kHistory);
  EXPECT_FALSE(dir.exists("numbers2.dat.bak"));
}

TEST(DrawbankTool, TheRewriteHappensUnderTheEntrysLockAndAFaultLeavesTheFileWhole) {
  ToolFolder dir;
  dir.write("numbers2.dat", kHistory);
  dir.write("new.csv", csvRow(9, 4, 1993) + csvRow(16, 4, 1993));
  const std::string file = (dir.path() / "new.csv").string();
  ASSERT_EQ(runTool(dir, {"import", file}).status, kFine);
  // The logged file operations are joined into one text, so that their order can be compared by
  // position.
  std::string log;
  for (const std::string& entry : dir.data.log) log += entry + "\n";
  // Open, lock and read must follow each other directly: a file read before the lock could change
  // before it is rewritten.
  const size_t locked = log.find("open numbers2.dat read\nlock numbers2.dat\nread numbers2.dat");
  const size_t renamed = log.find("rename numbers2.dat.part numbers2.dat");
  const size_t closed = log.rfind("close numbers2.dat\n");
  // A missing entry gives npos, the largest position, so this also fails when the locked read is
  // not in the log at all.
  EXPECT_LT(locked, renamed) << log;
  EXPECT_LT(renamed, closed) << log;  // the lock is given back after the rename

  // A disk that fails at any byte of the rewrite: the draw file stays as it was.
  const std::string before = dir.read("numbers2.dat");
  for (long long at : {0LL, 40LL, 99LL, 133LL, 200LL}) {
    dir.write("numbers2.dat", before);
    dir.data.failAtByte = at;
    // A date not yet in the file; a draw already there would need no rewrite, and the fault would
    // not be met.
    dir.write("more.csv", csvRow(23, 4, 1993));
    ToolRun run = runTool(dir, {"import", (dir.path() / "more.csv").string()});
    EXPECT_EQ(run.status, kProblems) << at;
    EXPECT_NE(run.err.find("drawbank: numbers2.dat"), std::string::npos) << at << run.err;
    EXPECT_EQ(dir.read("numbers2.dat"), before) << at;
    // The half-written .part file must be cleared away after the fault too.
    EXPECT_FALSE(dir.exists("numbers2.dat.part")) << at;
    dir.data.failAtByte = -1;
  }
}

// The counts are those of a real import, with a note behind them. The folder starts without a draw
// file and must still have none.
TEST(DrawbankTool, DryRunSaysTheSameAndWritesNothing) {
  ToolFolder dir;
  dir.write("new.csv", csvRow(1, 3, 1992) + csvRow(8, 3, 1992));
  ToolRun run = runTool(dir, {"import", "--dry-run", (dir.path() / "new.csv").string()});
  EXPECT_EQ(run.status, kFine) << run.err;
  EXPECT_EQ(run.out, "imported 2, already there 0, left out 0 (dry run: nothing written)\n");
  EXPECT_FALSE(dir.exists("numbers2.dat"));
}

TEST(DrawbankTool, PastAThousandDrawsRefusesUnlessTheNewestAreKept) {
  ToolFolder dir;
  std::string csv;
  // Days run from 1 to 28, so each date is real, and a year takes 12 x 28 = 336 rows. Row 1002 is
  // 1902-12-23; the dates rise without repeats.
  for (int i = 0; i < 1003; ++i) csv += csvRow(i % 28 + 1, i / 28 % 12 + 1, 1900 + i / 336);
  dir.write("many.csv", csv);
  dir.write("numbers2.dat", "  1  1 90  1  2  3  4  5  6  7 \r\n");  // newer than all of them
  const std::string file = (dir.path() / "many.csv").string();
  ToolRun refused = runTool(dir, {"import", file});
  EXPECT_EQ(refused.status, kProblems);
  // 1003 rows and the one draw already there make 1004.
  EXPECT_NE(refused.err.find("the history would hold 1004 draws, more than the 1000 that numpick holds"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(dir.read("numbers2.dat"), "  1  1 90  1  2  3  4  5  6  7 \r\n");
  ToolRun kept = runTool(dir, {"import", "--keep-latest", file});
  ASSERT_EQ(kept.status, kFine) << kept.err;
  // Every draw holds 1 to 7: numpick's charts count far past their top, and the import says so.
  const std::string fitHint =
      "numpick's charts count up to 1000 here, past the top of their bars (70); drawbank settings charts=fit "
      "makes them fit\n";
  // The newest 1000 of 1004 are kept: the draw of 1990 and 999 of the rows, which leaves the 4
  // oldest out.
  EXPECT_EQ(kept.out, "imported 999, already there 0, left out 4\n" + fitHint);
  const std::string written = dir.read("numbers2.dat");
  // Counts the draws by size: 1000 lines of 33 bytes.
  EXPECT_EQ(written.size(), 1000u * 33);
  EXPECT_EQ(written.substr(0, 33), "  1  5  0  1  2  3  4  5  6  7 \r\n");  // 1900-01-01 to 04 left out
  // The draw that was there before is the newest, so it must be the last line, at index 999.
  EXPECT_EQ(written.substr(999 * 33), "  1  1 90  1  2  3  4  5  6  7 \r\n");
  // Exactly 1000 is fine.
  ToolFolder full;
  full.write("numbers2.dat", "");
  // The rows are equally long, so taking off three times the length of one drops the last three:
  // 1003 - 3 = 1000 draws, the most that pass without --keep-latest.
  full.write("a.csv", csv.substr(0, csv.size() - 3 * csvRow(1, 1, 1902).size()));
  EXPECT_EQ(runTool(full, {"import", (full.path() / "a.csv").string()}).out,
            "imported 1000, already there 0, left out 0\n" + fitHint);
}

// The draw file has two digits for the year, so a date is accepted only inside the window of a
// hundred years that gives them their meaning.
TEST(DrawbankTool, YearsOutsideTheWindowAreRefusedWithTheSettingThatTakesThem) {
  ToolFolder dir;
  dir.write("numbers2.dat", kHistory);
  dir.write("late.csv", csvRow(24, 12, 2026) + csvRow(31, 12, 2026));
  const std::string file = (dir.path() / "late.csv").string();
  ToolRun refused = runTool(dir, {"import", file});
  EXPECT_EQ(refused.status, kProblems);
  EXPECT_NE(refused.err.find(file + ":1: 2026-12-24 is outside 1900 to 1999"), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find(file + ":2: 2026-12-31 is outside"), std::string::npos);
  // A window from 1990 reaches to 2089, so it holds the draws of 1992 and 1993 as well as the new
  // ones of 2026.
  EXPECT_NE(refused.err.find("NUMPICK_YEARS=1990 takes every date"), std::string::npos) << refused.err;
  ToolRun taken = runTool(dir, {"import", file}, "1990");
  ASSERT_EQ(taken.status, kFine) << taken.err;
  // 2026 is stored as 26, and the old lines stay as they were because 92 and 93 mean the same
  // years in both windows.
  EXPECT_EQ(dir.read("numbers2.dat"),
            kHistory + " 12 24 26  1  2  3  4  5  6  7 \r\n 12 31 26  1  2  3  4  5  6  7 \r\n");
  // Read back with the same window, 26 becomes 2026 again.
  EXPECT_NE(runTool(dir, {"export"}, "1990").out.find("\n2026-12-24,1,2"), std::string::npos);
  // A span no hundred years hold.
  dir.write("wide.csv", csvRow(1, 1, 1880) + csvRow(1, 1, 2026));
  // 1880 to 2026 spans more than a hundred years, so there is no first year to suggest.
  EXPECT_NE(runTool(dir, {"import", (dir.path() / "wide.csv").string()}, "1990")
                .err.find("more than a hundred years"),
            std::string::npos);
}

TEST(DrawbankTool, ImportRefusesADrawFileWithProblemsAndMendsLineEndsAndOrder) {
  ToolFolder dir;
  dir.write("new.csv", csvRow(9, 4, 1993));
  const std::string file = (dir.path() / "new.csv").string();
  // The bonus repeats the sixth number, 47. No rewrite can tell which of the two is wrong, so the
  // import must stop.
  dir.write("numbers2.dat", "  3  5 92  3 12 25 33 41 47 47 \r\n");
  EXPECT_EQ(runTool(dir, {"import", file}).status, kProblems);
  // LF line ends and the order are mended by the rewrite itself.
  dir.write("numbers2.dat", "  4  2 93 10 20 30 40 49  1 11 \n  3  5 92  3 12 25 33 41 47  9 \n");
  ASSERT_EQ(runTool(dir, {"import", file}).status, kFine);
  // Both old lines had LF ends and stood in the wrong order; the import that adds 1993-04-09
  // writes all three in order with CR LF.
  EXPECT_EQ(dir.read("numbers2.dat"),
            "  3  5 92  3 12 25 33 41 47  9 \r\n  4  2 93 10 20 30 40 49  1 11 \r\n"
            "  4  9 93  1  2  3  4  5  6  7 \r\n");
}

TEST(DrawbankTool, ImportReadsStandardInput) {
  ToolFolder dir;
  // Day and month of 05/03/1992 could be swapped, so the order has to be given; as dmy it is 5
  // March. The input also has no header row, and its first line must still count as a draw.
  ToolRun run =
      runTool(dir, {"import", "-", "--date-order", "dmy"}, nullptr, "05/03/1992,3,12,25,33,41,47,9\n");
  ASSERT_EQ(run.status, kFine) << run.err;
  // The month comes first in the draw file, hence 3 before 5.
  EXPECT_EQ(dir.read("numbers2.dat"), "  3  5 92  3 12 25 33 41 47  9 \r\n");
}

TEST(DrawbankTool, CheckListsProblemsAndFixMendsLineEndsAndOrder) {
  ToolFolder dir;
  const std::string shown = dir.path().string() + "/numbers2.dat";
  dir.write("numbers2.dat", kHistory);
  ToolRun clean = runTool(dir, {"check"});
  EXPECT_EQ(clean.status, kFine);
  // A history without problems gives no output at all, so a script can go by the status alone.
  EXPECT_EQ(clean.out, "");
  // Two faults at once: the first line ends with LF alone, and the second line has the earlier
  // date.
  const std::string unordered = "  4  2 93 10 20 30 40 49  1 11 \n  3  5 92  3 12 25 33 41 47  9 \r\n";
  dir.write("numbers2.dat", unordered);
  ToolRun found = runTool(dir, {"check"});
  EXPECT_EQ(found.status, kProblems);
  // The problems are the result of check and go to standard output, each with its file and line.
  EXPECT_EQ(found.out, shown +
                           ":1: the line ends with LF alone, which numpick does not read as a line end\n" +
                           shown + ":2: 1992-03-05 comes after 1993-04-02 of line 1: dates out of order\n");
  ToolRun fixed = runTool(dir, {"check", "--fix"});
  // The status after --fix is that of the mended file, not of the one found.
  EXPECT_EQ(fixed.status, kFine) << fixed.out;
  EXPECT_EQ(dir.read("numbers2.dat"),
            "  3  5 92  3 12 25 33 41 47  9 \r\n  4  2 93 10 20 30 40 49  1 11 \r\n");
  EXPECT_EQ(dir.read("numbers2.dat.bak"), unordered);
  // What a person must mend stops the rewrite.
  const std::string broken = "  4  2 93 10 20 30 40 49  1 11 \n\r\n";
  dir.write("numbers2.dat", broken);
  ToolRun refused = runTool(dir, {"check", "--fix"});
  EXPECT_EQ(refused.status, kProblems);
  EXPECT_NE(refused.err.find("nothing rewritten"), std::string::npos);
  EXPECT_EQ(dir.read("numbers2.dat"), broken);
  // Problems a rewrite does not touch leave the file as it is.
  dir.write("numbers2.dat", "  3  5 92  3 12 25 33 41 47 47 \r\n");
  EXPECT_EQ(runTool(dir, {"check", "--fix"}).status, kProblems);
  // Still the backup of the earlier --fix: a rewrite would have replaced it with the line that has
  // 47 twice.
  EXPECT_EQ(dir.read("numbers2.dat.bak"), unordered);
}

// check's plain command lines are taken without building the whole command line: each gives what
// the same line written another way gives through it (--data=DIR, the words in another order).
TEST(DrawbankTool, APlainCheckLineDoesWhatTheWholeCommandLineDoes) {
  // Has something to list and something to mend, so the plain and the --fix cases cannot agree
  // merely by doing nothing.
  const std::string unordered = "  4  2 93 10 20 30 40 49  1 11 \n  3  5 92  3 12 25 33 41 47  9 \r\n";
  struct Case {
    const char* name;
    std::string file;
    // `plain` gives --data and its folder as two words, which plainCheck takes. `other` has
    // --data=DIR in one word, which it leaves to CLI11.
    std::vector<std::string> plain, other;  // after "drawbank"; DIR stands for the folder
  } cases[] = {
      {"clean", kHistory, {"--data", "DIR", "check"}, {"--data=DIR", "check"}},
      {"problems", unordered, {"--data", "DIR", "check"}, {"check", "--data=DIR"}},
      {"fix", unordered, {"--data", "DIR", "check", "--fix"}, {"--data=DIR", "check", "--fix"}},
      {"view", unordered, {"check", "--view", "--data", "DIR"}, {"check", "--view", "--data=DIR"}},
      {"fix and view",
       unordered,
       {"--data", "DIR", "check", "--fix", "--view"},
       {"--data=DIR", "check", "--view", "--fix"}},
  };
  for (const Case& c : cases) {
    ToolRun runs[2];
    std::string files[2], backups[2];
    // Each way gets a folder of its own, because --fix changes the file that the other way must
    // find untouched.
    for (int way = 0; way < 2; ++way) {
      ToolFolder dir;
      dir.write("numbers2.dat", c.file);
      std::vector<std::string> words = {"drawbank"};
      for (std::string word : way == 0 ? c.plain : c.other) {
        // The folder's path is known only now, so it is put in for the letters DIR, both in a word
        // by itself and inside --data=DIR.
        if (const size_t at = word.find("DIR"); at != std::string::npos)
          word.replace(at, 3, dir.path().string());
        words.push_back(word);
      }
      runs[way] = runToolLine(dir, words);
      // The two folders have different paths, and the messages name them. Turning the paths back
      // into DIR leaves texts that can be compared.
      for (std::string* text : {&runs[way].out, &runs[way].err})
        for (size_t at; (at = text->find(dir.path().string())) != std::string::npos;)
          text->replace(at, dir.path().string().size(), "DIR");
      files[way] = dir.read("numbers2.dat");
      // The backup is compared as well, so a way that mended the file without keeping the old one
      // would show.
      backups[way] = dir.exists("numbers2.dat.bak") ? dir.read("numbers2.dat.bak") : "";
    }
    EXPECT_EQ(runs[0].status, runs[1].status) << c.name;
    EXPECT_EQ(runs[0].out, runs[1].out) << c.name;
    EXPECT_EQ(runs[0].err, runs[1].err) << c.name;
    EXPECT_EQ(files[0], files[1]) << c.name;
    EXPECT_EQ(backups[0], backups[1]) << c.name;
  }
  // A folder that is not there is told by the whole command line.
  ToolFolder dir;
  // plainCheck finds no folder there and gives up, and the check on --data then refuses the line
  // as bad usage, naming the path.
  ToolRun missing = runToolLine(dir, {"drawbank", "--data", (dir.path() / "gone").string(), "check"});
  EXPECT_EQ(missing.status, kBadUsage);
  EXPECT_NE(missing.err.find("gone"), std::string::npos) << missing.err;
}

// A file that numpick refuses as too large is no clean history, however few draws it holds.
TEST(DrawbankTool, ADrawFileTooLargeForNumpickIsAProblemForEveryCommand) {
  ToolFolder dir;
  // One good draw followed by kMostFileBytes blanks: the size alone is over the limit, and a
  // reader that skipped blanks without looking at the size would be content.
  const std::string padded = "  3  5 92  3 12 25 33 41 47  9" + std::string(kMostFileBytes, ' ') + "\r\n";
  dir.write("numbers2.dat", padded);
  dir.write("r.csv", "2000-01-01,1,2,3,4,5,6,7\n");
  // The first entry spells out its type so that the braced list has one; the others follow it.
  for (std::vector<std::string> args : {std::vector<std::string>{"check"},
                                        {"check", "--fix"},
                                        {"export"},
                                        {"stats"},
                                        {"import", (dir.path() / "r.csv").string()}}) {
    std::vector<std::string> words = {"drawbank", "--data", dir.path().string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    std::ostringstream out, err;
    std::istringstream in;
    ToolContext context{out,
                        err,
                        in,
                        settingsFrom({"NUMPICK_YEARS=1950"}),
                        [&dir](const std::string&) -> Files& { return dir.data; },
                        {},
                        {}};
    EXPECT_EQ(runDrawbank(static_cast<int>(argv.size()), argv.data(), context), kProblems) << args[0];
    EXPECT_NE(err.str().find("numbers2.dat: File too large"), std::string::npos)
        << args[0] << ": " << err.str();
    // Not even --fix or import may shorten the file, although a rewrite would bring it under the
    // limit.
    EXPECT_EQ(dir.read("numbers2.dat"), padded) << args[0];
    EXPECT_FALSE(dir.exists("numbers2.dat.bak")) << args[0];
  }
}

TEST(DrawbankTool, ExitStatusesAndMessages) {
  ToolFolder dir;
  // Both texts are looked for as parts of the output, so the rest of CLI11's wording is free to
  // differ.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;  // part of standard error
    const char* out;  // part of standard output
  } cases[] = {
      {{}, kBadUsage, "A subcommand is required", ""},
      {{"frobnicate"}, kBadUsage, "no command frobnicate", ""},
      {{"--data"}, kBadUsage, "--data", ""},
      {{"--version"}, kFine, "", "drawbank (Drawbank Package) 5.01b"},
      {{"--help"}, kFine, "", "import"},
      {{"import", "--help"}, kFine, "", "--date-order"},
      {{"stats", "--help"}, kFine, "", "--with-bonus"},
      {{"import"}, kBadUsage, "FILE is required", ""},
      {{"import", "x.csv", "--date-order", "ydm"}, kBadUsage, "ydm", ""},
      {{"export", "--format", "xml"}, kBadUsage, "xml", ""},
      {{"stats", "--from", "1992-13"}, kBadUsage, "1992-13", ""},
      {{"stats", "--from", "1993-01", "--to", "1992-12"}, kBadUsage, "comes before", ""},
      {{"check"}, kProblems, "numbers2.dat: No such file or directory", ""},
      {{"export"}, kProblems, "numbers2.dat: No such file or directory", ""},
      {{"import", "/nonexistent/x.csv"}, kProblems, "/nonexistent/x.csv: No such file or directory", ""},
  };
  // The refusals come from different places. "frobnicate" stops in namesACommand, a lone "--data"
  // and the month 1992-13 stop in CLI11, and the swapped range stops in the `given` of stats.
  for (const Case& c : cases) {
    std::ostringstream out, err;
    std::istringstream in;
    ToolContext context{
        out, err, in, settingsFrom({}), [&dir](const std::string&) -> Files& { return dir.data; }, {}, {}};
    std::vector<std::string> words = {"drawbank"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    // Commands expected to get as far as the files are pointed at the test's folder. The usage
    // errors end before a folder matters and run without --data.
    if (c.status == kProblems) words.insert(words.begin() + 1, {"--data", dir.path().string()});
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    std::string name;
    for (const std::string& w : c.args) name += w + " ";
    EXPECT_EQ(runDrawbank(static_cast<int>(argv.size()), argv.data(), context), c.status)
        << name << err.str();
    EXPECT_NE(err.str().find(c.err), std::string::npos) << name << err.str();
    EXPECT_NE(out.str().find(c.out), std::string::npos) << name << out.str();
  }
}

// Usage and version to an output that takes nothing (a full disk, a closed pipe) are not fine.
TEST(DrawbankTool, UsageThatCannotBeWrittenIsAProblem) {
  // Refuses single characters through overflow and whole runs through xsputn, so the stream fails
  // whichever way it is written to.
  struct TakesNothing : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
  } full;
  // The three take different ways: --version alone is answered before CLI11, --help comes from the
  // top app, and the last from a subcommand.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--help"}, {"--version"}, {"import", "--help"}}) {
    std::ostream out(&full);
    std::ostringstream err;
    std::istringstream in;
    ToolFolder dir;
    ToolContext context{
        out, err, in, settingsFrom({}), [&dir](const std::string&) -> Files& { return dir.data; }, {}, {}};
    args.insert(args.begin(), "drawbank");
    std::vector<const char*> argv;
    for (const std::string& w : args) argv.push_back(w.c_str());
    EXPECT_EQ(runDrawbank(static_cast<int>(argv.size()), argv.data(), context), kProblems) << args[1];
    // The text must be the same from both places in runDrawbank that write it, with nothing else
    // on standard error.
    EXPECT_EQ(err.str(), "drawbank: standard output: cannot write\n") << args[1];
  }
}

}  // namespace
}  // namespace drawbank::cli

namespace drawbank::cli {
namespace {

TEST(DrawbankStats, TheTableMarksWhatLiesOutsideTheBandAndEndsWithTheSentence) {
  ToolFolder dir;
  // 1992-03-05 and 1992-03-12 as in the worked-out figures; 1993-04-02 outside --to.
  dir.write("numbers2.dat",
            "  3  5 92  1  2  3  4  5  6  7 \r\n  3 12 92  1  2  3  4  5  7  8 \r\n"
            "  4  2 93 10 20 30 40 49  1 11 \r\n");
  ToolRun run = runTool(dir, {"stats", "--from", "1992-01", "--to", "1992-12"});
  ASSERT_EQ(run.status, kFine) << run.err;
  // Two draws of six over 49 numbers: 12/49 = 0.24 times each.
  EXPECT_EQ(
      run.out.rfind("2 draws from 1992-03-05 to 1992-03-12, six numbers each, the bonus not counted; each "
                    "number expected 0.24 times\n"
                    "number  count  expected  95% band          since  chance  longest  chance\n",
                    0),
      0u)
      << run.out;
  // Number 1 in both draws; 6 only in the first (one draw since, 43/49 = 87.8 %; a run of 1 or
  // more in 2 draws: 1 - (6/49)^2 = 98.5 %); 49 in neither (2 and 2: (43/49)^2 = 77.0 %).
  EXPECT_NE(run.out.find("\n     1      2      0.24    0 to 1   above      0  100.0%        0  100.0%\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\n     6      1      0.24    0 to 1              1   87.8%        1   98.5%\n"),
            std::string::npos)
      << run.out;
  // Without the bonus, 7 comes only in the second draw: none since, and a longest run of one draw,
  // the first, where it was just the bonus.
  EXPECT_NE(run.out.find("\n     7      1      0.24    0 to 1              0  100.0%        1   98.5%\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\n    49      0      0.24    0 to 1              2   77.0%        2   77.0%\n"),
            std::string::npos)
      << run.out;
  // Five numbers above; chance puts 49 x 36/2401 = 0.73 there. Each number is expected 0.24
  // times, far below 5: no p-value. Over 2 draws chance gives 43/49 + (43/49)^2 = 1.65 draws
  // since, and a longest run of 1 - (6/49)^2 + (43/49)^2 = 1.76.
  EXPECT_NE(
      run.out.find("5 of 49 numbers outside the band, where chance puts 0.7 on average.\n"
                   "No p-value: each number is expected 0.24 times, and the chi-square test of the counts "
                   "means\nsomething only where each is expected 5 times or more (41 draws or more).\n"),
      std::string::npos)
      << run.out;
  // Between two draws of one number chance gives 49/6 = 8.17 draws, shown as 8.2.
  EXPECT_NE(run.out.find(
                "Over 2 draws chance gives 1.6 on average; from one of its draws to the next, 8.2 (49/6)."),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Over 2 draws chance gives 1.8 on average, and\nat most 2 in 95 of 100 histories"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("A number that is \"due\" is not more likely to come"), std::string::npos)
      << run.out;
  // Looks for the p-value itself, so the sentence that explains its absence must not contain this
  // text.
  EXPECT_EQ(run.out.find("p ="), std::string::npos) << run.out;
  ToolRun bonus = runTool(dir, {"stats", "--to", "1992-03", "--with-bonus"});
  // With the bonus a draw has seven numbers: 14/49 = 0.29.
  EXPECT_NE(bonus.out.find("six numbers and the bonus each; each number expected 0.29 times"),
            std::string::npos)
      << bonus.out;
  // 7 now counts twice, once as the bonus of the first draw and once among the six of the second.
  EXPECT_NE(bonus.out.find("\n     7      2      0.29    0 to 1   above      0  100.0%        0  100.0%\n"),
            std::string::npos)
      << bonus.out;
  // The least number of draws falls with the bonus: 5 x 49/7 = 35, against 5 x 49/6 = 40.8, so 41,
  // without it.
  EXPECT_NE(bonus.out.find("(35 draws or more)"), std::string::npos) << bonus.out;
  EXPECT_NE(bonus.out.find("(49/7)"), std::string::npos) << bonus.out;

  // Leaves one draw, which must give the singular "1 draw on" a date instead of a range.
  ToolRun one = runTool(dir, {"stats", "--from", "1993-01"});
  EXPECT_EQ(one.out.rfind("1 draw on 1993-04-02, six numbers each", 0), 0u) << one.out;
  // Over a single draw the mean is 43/49 = 0.88, shown as 0.9.
  EXPECT_NE(one.out.find("Over 1 draw chance gives 0.9 on average;"), std::string::npos) << one.out;

  // A range without draws names the months asked for.
  auto noDraws = [](const ToolRun& none, const std::string& says) {
    EXPECT_EQ(none.status, kProblems) << says;
    EXPECT_NE(none.err.find(says), std::string::npos) << none.err;
  };
  noDraws(runTool(dir, {"stats", "--from", "1995-01"}), "drawbank: no draws from 1995-01\n");
  noDraws(runTool(dir, {"stats", "--to", "1991-12"}), "drawbank: no draws up to 1991-12\n");
  noDraws(runTool(dir, {"stats", "--from", "1992-04", "--to", "1992-05"}),
          "drawbank: no draws from 1992-04 to 1992-05\n");
  // The bonus repeats the sixth number; stats must refuse such a file instead of counting it.
  dir.write("numbers2.dat", "  3  5 92  1  2  3  4  5  6  6 \r\n");
  EXPECT_EQ(runTool(dir, {"stats"}).status, kProblems);
}

// The chi-square test only where each number is expected 5 times or more: 41 draws of six
// numbers (5.02 times), not 40 (4.90); with the bonus 35 (exactly 5).
TEST(DrawbankStats, APValueOnlyWhereEachNumberIsExpectedFiveTimes) {
  struct Case {
    int draws;
    bool bonus;
    bool pValue;
  } cases[] = {{40, false, false}, {41, false, true}, {34, true, false}, {35, true, true}};
  // Pairs of draw counts on either side of the limit, for six numbers and for seven.
  for (const Case& c : cases) {
    ToolFolder dir;
    std::string file;
    for (int i = 0; i < c.draws; ++i) {
      char line[64];  // room for any int the compiler can imagine here
      // Each draw takes seven numbers in a row, starting seven further on than the last: 1 to 7,
      // then 8 to 14. Seven draws go once through 1 to 49, so no number repeats within a draw. The
      // dates rise from 1 January by 28-day months: i = 40 is 13 February.
      std::snprintf(line, sizeof line, " %2d %2d 92 %2d %2d %2d %2d %2d %2d %2d \r\n", i / 28 + 1, i % 28 + 1,
                    (i * 7) % 49 + 1, (i * 7 + 1) % 49 + 1, (i * 7 + 2) % 49 + 1, (i * 7 + 3) % 49 + 1,
                    (i * 7 + 4) % 49 + 1, (i * 7 + 5) % 49 + 1, (i * 7 + 6) % 49 + 1);
      file += line;
    }
    dir.write("numbers2.dat", file);
    ToolRun run = c.bonus ? runTool(dir, {"stats", "--with-bonus"}) : runTool(dir, {"stats"});
    const std::string name = std::to_string(c.draws) + (c.bonus ? " with the bonus" : "");
    ASSERT_EQ(run.status, kFine) << name << run.err;
    // The p-value and its explanation come together, and the sentence "No p-value" stands exactly
    // where they do not.
    EXPECT_EQ(run.out.find(", p = ") != std::string::npos, c.pValue) << name << "\n" << run.out;
    EXPECT_EQ(run.out.find("chance gives counts at least as uneven as these in ") != std::string::npos,
              c.pValue)
        << name;
    EXPECT_EQ(run.out.find("No p-value: ") != std::string::npos, !c.pValue) << name;
  }
}

// An import after which numpick's charts would pass the top of their bars (a count above 70, the
// bonus numbers counted) says that the charts can be made to fit; not where they fit, nor where
// the charts fit already; into the draw file alone and into a database alike.
TEST(DrawbankImport, SaysThatChartsCanFitWhereTheCountsPassTheTop) {
  // 70 and 71 draws lie on either side of the top of the bars. Each is tried with the draw file
  // and with a database, and 71 also with charts that fit.
  struct Case {
    int draws;
    bool fit;
    bool database;
    bool said;
  } cases[] = {{70, false, false, false}, {71, false, false, true}, {71, true, false, false},
               {70, false, true, false},  {71, false, true, true},  {71, true, true, false}};
  for (const Case& c : cases) {
    const std::string name =
        std::to_string(c.draws) + (c.fit ? ", charts=fit" : "") + (c.database ? ", database" : ", draw file");
    ToolFolder dir;
    dir.write("numbers2.dat", "");
    std::string csv = "date,n1,n2,n3,n4,n5,n6,bonus\n";
    const std::chrono::sys_days first = std::chrono::year{1990} / 1 / 3;
    // Weekly draws that all hold 1 to 6, so these counts equal the number of draws. The bonus runs
    // from 7 to 46: it is not among the six, and no bonus number comes near 70.
    for (int i = 0; i < c.draws; ++i)
      csv += isoDate(year_month_day{first + std::chrono::days{7 * i}}) + ",1,2,3,4,5,6," +
             std::to_string(7 + i % 40) + "\n";
    dir.write("results.csv", csv);
    std::ostringstream out, err;
    std::istringstream in;
    ToolContext context{
        out,
        err,
        in,
        settingsFrom(c.fit ? std::vector<std::string>{"NUMPICK_CHARTS=fit"} : std::vector<std::string>{}),
        [&dir](const std::string&) -> Files& { return dir.data; },
        {},
        {}};
    // Left unset, the context has no database and the import goes to the draw file alone.
    if (c.database)
      context.database = [&dir](const std::string&) { return (dir.path() / "drawbank.db").string(); };
    const std::string source = (dir.path() / "results.csv").string();
    // Without --data the folder is "."; the callback above hands out the test's files for whatever
    // folder it is asked for.
    const char* argv[] = {"drawbank", "import", source.c_str()};
    ASSERT_EQ(runDrawbank(3, argv, context), kFine) << name << err.str();
    const std::string hint =
        "numpick's charts count up to " + std::to_string(c.draws) +
        " here, past the top of their bars (70); drawbank settings charts=fit makes them fit\n";
    EXPECT_EQ(out.str().find(hint) != std::string::npos, c.said) << name << "\n" << out.str();
    // Makes sure that the database cases really took the database way, since the hint reads the
    // same in both.
    EXPECT_EQ(
        out.str().find("drawbank.db") != std::string::npos || out.str().find("kept") != std::string::npos,
        c.database)
        << name << "\n"
        << out.str();
  }
}

// The command does not write or show a picture itself but goes through the two callbacks, which
// the test replaces to look at the screen.
TEST(DrawbankStats, ThePictureGoesThroughThePictureCode) {
  ToolFolder dir;
  dir.write("numbers2.dat", "  3  5 92  1  2  3  4  5  6  7 \r\n");
  std::ostringstream out, err;
  std::istringstream in;
  std::string written;
  int pixelsOfBar1 = 0;
  ToolContext context{out,
                      err,
                      in,
                      settingsFrom({}),
                      [&dir](const std::string&) -> Files& { return dir.data; },
                      [&](const Screen& screen, const std::string& file) {
                        written = file;
                        // Counts the lit pixels in one column of number 1's bar, three to the
                        // right of its left edge, over 480 rows: roughly the height of the bar.
                        for (int y = 0; y < 480; ++y) pixelsOfBar1 += screen.pixel(barLeft(1) + 3, y) != 0;
                      },
                      [](const Screen&, std::string& why) {
                        // The reason given here must come back in the command's message.
                        why = "no pictures here";
                        return false;
                      }};
  const std::string folder = dir.path().string();
  const char* png[] = {"drawbank", "--data", folder.c_str(), "stats", "--png", "chart.png"};
  EXPECT_EQ(runDrawbank(6, png, context), kFine) << err.str();
  EXPECT_EQ(written, "chart.png");
  // Number 1 came once and no number came more often, so its bar should be about as high as bars
  // get.
  EXPECT_GT(pixelsOfBar1, kTallest - 5);
  const char* show[] = {"drawbank", "--data", folder.c_str(), "stats", "--show"};
  // A terminal that cannot show the picture makes the whole command a problem.
  EXPECT_EQ(runDrawbank(5, show, context), kProblems);
  EXPECT_NE(err.str().find("drawbank: --show: no pictures here"), std::string::npos) << err.str();
}

TEST(DrawbankTool, ANumpickYearsThatIsNoYearIsSaidAndLeftAside) {
  ToolFolder dir;
  dir.write("numbers2.dat", "  3  5 92  1  2  3  4  5  6  7 \r\n");
  // The faulty setting is told on standard error but does not fail the command.
  ToolRun run = runTool(dir, {"export"}, "nineteen");
  EXPECT_EQ(run.status, kFine);
  EXPECT_NE(run.err.find("NUMPICK_YEARS=nineteen is not a year from 1000 to 9900"), std::string::npos)
      << run.err;
  // 92 is read as 1992, as it is without the setting.
  EXPECT_NE(run.out.find("\n1992-03-05,"), std::string::npos);
  // A file that holds no draws with real dates is not exported.
  dir.write("numbers2.dat", "  3 35 92  1  2  3  4  5  6  7 \r\n");
  ToolRun broken = runTool(dir, {"export"});
  EXPECT_EQ(broken.status, kProblems);
  // Export does not list the problems itself; it sends the reader to the command that does.
  EXPECT_NE(broken.err.find("drawbank check lists them"), std::string::npos);
}

}  // namespace
}  // namespace drawbank::cli
