/*
 * Exercises the commands that keep a folder's whole draw history in a database beside
 * numbers2.dat, the fixed-width view of the newest thousand draws. Apart from the first test,
 * which drives the draw file's lock directly, the tests set up a ToolFolder, run commands on it in
 * order, then compare status, output, view and database. State carries from one command to the
 * next through that folder, so the order of the runs within a test matters. Two tests build the
 * ToolContext by hand, to run tables of argument lists. Refusals are checked by what must stay
 * unchanged as well as by the message.
 */
#include "cli/history_commands.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "cli/history_file.h"
#include "cli/tool_test_support.h"
#include "core/failure.h"
#include "history/draw_history.h"

namespace drawbank::cli {
namespace {

// 1998 to 2000 as the draw file's two-digit years hold them: 98, 99, 00.
const std::string kAcrossTheCentury =
    "  3  5 98  3 12 25 33 41 47  9 \r\n"
    " 12 30 99 47  1  2  3  4  5  6 \r\n"
    "  1  2  0 10 20 30 40 49  1 11 \r\n";

// A result file of `count` draws four days apart from `start`, oldest first.
std::string longHistory(int count, std::chrono::sys_days start, int firstNumber = 1) {
  // firstNumber is the first draw's first number and i % 40 adds 0 to 39, so the default gives 1
  // to 40 and never meets the fixed 42 to 46 or the bonus 47. A firstNumber of 3 would reach 42
  // and put a number twice in a draw.
  std::string text = "date,n1,n2,n3,n4,n5,n6,bonus\n";
  for (int i = 0; i < count; ++i) {
    // The step is taken on a count of days and only then turned into a calendar date, so month
    // ends and leap years come out right: from 1982-06-12, i = 2622 adds 10,488 days and gives
    // 2011-02-28.
    const std::chrono::year_month_day d{start + std::chrono::days{4 * i}};
    text += isoDate(d) + "," + std::to_string(firstNumber + i % 40) + ",42,43,44,45,46,47\n";
  }
  return text;
}

// The conversion counts on from the first of the month, so a day the month lacks rolls over
// instead of failing: day(2025, 2, 30) would be 2 March. Pass real dates.
constexpr std::chrono::sys_days day(int y, unsigned m, unsigned d) {
  return std::chrono::sys_days{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}};
}

// Counts line ends, so a last line without one is not counted, and an export counts one more than
// its draws because of the header.
int linesOf(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// A draw file that the lock created goes again when nothing replaced it, but a new text that a
// replacing put in place before a later step failed stays, in one step or two.
TEST(LockedDrawFileTest, ANewTextInPlaceStaysWhenALaterStepFails) {
  const std::string text = "  3  5 92  3 12 25 33 41 47  9 \r\n";
  for (const bool inTwoSteps : {false, true}) {
    SCOPED_TRACE(inTwoSteps ? "prepared, then put in place" : "replaced at once");
    testing::MemoryFiles files;
    { LockedDrawFile unused(files); }
    EXPECT_FALSE(files.exists("numbers2.dat")) << "the lock's own empty file goes";
    {
      LockedDrawFile lock(files);
      if (inTwoSteps) {
        EXPECT_TRUE(lock.prepare(text));
      }
      // The failure is switched on only after prepare, so that it strikes while the text is put in
      // place, and off again before the scope ends, so that the lock's destructor runs without it.
      // What the file holds is read after that destructor, which is where a wrong removal would
      // show.
      files.failFolderSync = true;
      EXPECT_THROW(inTwoSteps ? lock.replacePrepared() : lock.replace(text), RuntimeFailure);
      files.failFolderSync = false;
    }
    EXPECT_EQ(files.read("numbers2.dat"), text);
  }
}

TEST(History, YearsThatWrapAreNeverReorderedNorCountedInAnotherCentury) {
  // Without a years window of the folder, with and without a database.
  for (bool keepsHistory : {false, true}) {
    ToolFolder dir;
    dir.keepsHistory = keepsHistory;
    dir.write("numbers2.dat", kAcrossTheCentury);
    const std::string shown = (dir.path() / "numbers2.dat").string();
    const std::string wrap = "the years wrap from 99 to 00 at " + shown + ":3: set the years window";

    ToolRun fixed = runTool(dir, {"check", "--fix"});
    EXPECT_EQ(fixed.status, kProblems) << keepsHistory;
    EXPECT_NE(fixed.out.find(wrap), std::string::npos) << fixed.out;
    EXPECT_EQ(fixed.out.find("out of order"), std::string::npos) << fixed.out;
    EXPECT_EQ(dir.read("numbers2.dat"), kAcrossTheCentury) << "rewritten across the wrap";
    EXPECT_FALSE(dir.exists("numbers2.dat.bak"));
    EXPECT_FALSE(std::filesystem::exists(dir.database())) << "nothing created";

    ToolRun exported = runTool(dir, {"export"});
    EXPECT_EQ(exported.status, kProblems);
    EXPECT_EQ(exported.out, "") << "no 1900 written for 2000";
    EXPECT_NE(exported.err.find(wrap), std::string::npos) << exported.err;
    // 2000-01 is itself outside the default window, yet the message must name the wrap in the
    // file.
    ToolRun counted = runTool(dir, {"stats", "--view", "--from", "2000-01"});
    EXPECT_EQ(counted.status, kProblems);
    EXPECT_NE(counted.err.find(wrap), std::string::npos) << counted.err;
  }
}

TEST(History, MonthsOutsideTheWindowAreRefusedNamingTheSetting) {
  ToolFolder dir;
  // A single 98 has no wrap, so the refusal can come only from the month asked for: 2013-12 lies
  // past 1999, while 1998-01 below is accepted.
  dir.write("numbers2.dat", "  3  5 98  3 12 25 33 41 47  9 \r\n");
  for (const char* option : {"--from", "--to"}) {
    ToolRun run = runTool(dir, {"stats", option, "2013-12"});
    EXPECT_EQ(run.status, kProblems) << option;
    EXPECT_NE(run.err.find(std::string(option) + " 2013-12 is outside the years window 1900 to 1999"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("drawbank years"), std::string::npos) << run.err;
  }
  EXPECT_EQ(runTool(dir, {"stats", "--from", "1998-01"}).status, kFine);
}

TEST(History, SettingTheWindowMendsTheWrapAndThenEveryCommandReadsIt) {
  ToolFolder dir;
  dir.keepsHistory = true;
  dir.write("numbers2.dat", kAcrossTheCentury);
  // The first command to need the database creates it, and the view's draws go in under the window
  // being set: 98 and 99 become 1998 and 1999, and 00 becomes 2000.
  ToolRun set = runTool(dir, {"years", "1950"});
  ASSERT_EQ(set.status, kFine) << set.err;
  EXPECT_EQ(set.out, "drawbank: " + dir.database() + " created, from the 3 draws of " +
                         (dir.path() / "numbers2.dat").string() +
                         "\nyears=1950: two-digit years name 1950 to 2049\n");
  EXPECT_EQ(runTool(dir, {"years"}).out, "1950: two-digit years name 1950 to 2049\n");
  ToolRun exported = runTool(dir, {"export"});
  // The second draw keeps 47 in front: numbers are exported in the order the file holds them, not
  // sorted.
  EXPECT_EQ(exported.out,
            "date,n1,n2,n3,n4,n5,n6,bonus\n1998-03-05,3,12,25,33,41,47,9\n1999-12-30,47,1,2,3,4,5,6\n"
            "2000-01-02,10,20,30,40,49,1,11\n");
  EXPECT_EQ(runTool(dir, {"check"}).status, kFine);
  // The stored window holds over NUMPICK_YEARS, said once.
  ToolRun overridden = runTool(dir, {"export", "--view"}, "1900");
  EXPECT_EQ(overridden.out, exported.out);
  // The whole of err is compared, so a second copy of the notice or any other warning would fail
  // here.
  EXPECT_EQ(overridden.err,
            "drawbank: NUMPICK_YEARS=1900 left aside: this folder's years window is 1950 (drawbank years)\n");
  // A window that would read the view's years as other dates is refused.
  ToolRun moved = runTool(dir, {"years", "1999"});
  EXPECT_EQ(moved.status, kProblems);
  // A window starting at 1999 runs to 2098, so 99 would still be 1999 but 98 would become 2098.
  // The refusal must also leave 1950 stored, as the next run of years shows.
  EXPECT_NE(moved.err.find("would read 2098-03-05, not 1998-03-05"), std::string::npos) << moved.err;
  EXPECT_EQ(runTool(dir, {"years"}).out, "1950: two-digit years name 1950 to 2049\n");
  EXPECT_EQ(runTool(dir, {"years", "900"}).status, kBadUsage);
}

TEST(History, ImportKeepsEveryDrawAndTheViewTheNewestThousand) {
  ToolFolder dir;
  dir.keepsHistory = true;
  // 3,622 draws four days apart span 14,484 days, from 1982-06-12 to 2022-02-06. That crosses
  // 2000, so the default window of 1900 to 1999 cannot hold them and the import has to move it.
  dir.write("long.csv", longHistory(3622, day(1982, 6, 12)));
  const std::string shown = (dir.path() / "numbers2.dat").string();
  ToolRun run = runTool(dir, {"import", (dir.path() / "long.csv").string()});
  ASSERT_EQ(run.status, kFine) << run.err;
  EXPECT_EQ(run.out,
            "drawbank: the years window is now 1980 (1980 to 2079), which these dates need; drawbank years "
            "changes it\n"
            "drawbank: " +
                dir.database() +
                " created\nimported 3,622, already there 0\n"
                "3,622 draws from 1982-06-12 to 2022-02-06 kept; the newest 1000, from 2011-02-28, are in " +
                shown +
                "\n"
                "numpick's charts count up to 1000 here, past the top of their bars (70); drawbank settings "
                "charts=fit "
                "makes them fit\n");
  const std::string view = dir.read("numbers2.dat");
  EXPECT_EQ(linesOf(view), 1000);
  EXPECT_EQ(view.substr(0, 9), "  2 28 11");
  // A line of the view is 33 bytes: ten fields of three characters, a space, and the carriage
  // return and line feed. Stepping back 33 from the end lands on the last draw, and its first nine
  // characters are the date.
  EXPECT_EQ(view.substr(view.size() - 33, 9), "  2  6 22");
  EXPECT_EQ(history::allDraws(dir.database()).size(), 3622u);
  EXPECT_EQ(runTool(dir, {"years"}).out, "1980: two-digit years name 1980 to 2079\n");
  ToolRun exported = runTool(dir, {"export"});
  EXPECT_EQ(linesOf(exported.out), 3623);
  EXPECT_EQ(linesOf(runTool(dir, {"export", "--view"}).out), 1001);
  // From 1982-06-12 to 1990-12-31 is 3,124 days, or 781 steps of four, so 782 draws with the last
  // on the closing day itself. The view begins in 2011 and would give none of them. Calling rfind
  // from position 0 tests for a prefix.
  EXPECT_EQ(
      runTool(dir, {"stats", "--to", "1990-12"}).out.rfind("782 draws from 1982-06-12 to 1990-12-31,", 0), 0u)
      << "counted over the whole history";
  // Again: nothing new, nothing rewritten.
  ToolRun again = runTool(dir, {"import", (dir.path() / "long.csv").string()});
  EXPECT_EQ(again.out.substr(0, again.out.find('\n')), "imported 0, already there 3,622");
  EXPECT_FALSE(dir.exists("numbers2.dat.bak"));
}

TEST(History, AddTakesThisWeeksDrawIntoAFullViewKeepingTheOldest) {
  ToolFolder dir;
  dir.keepsHistory = true;
  // Exactly fills the view: the thousandth draw falls on 2024-12-10. The later draw added below
  // must therefore push one line out, 2014-01-01, and leave 2014-01-05 as the first.
  dir.write("long.csv", longHistory(1000, day(2014, 1, 1)));
  ASSERT_EQ(runTool(dir, {"import", (dir.path() / "long.csv").string()}).status, kFine);
  ToolRun added = runTool(dir, {"add", "2025-11-19", "5", "14", "23", "31", "40", "49", "2"});
  ASSERT_EQ(added.status, kFine) << added.err;
  const std::string shown = (dir.path() / "numbers2.dat").string();
  EXPECT_EQ(added.out,
            "2025-11-19 added: 1,001 draws from 2014-01-01 to 2025-11-19 kept; the newest 1000, from "
            "2014-01-05, are in " +
                shown + "\n2014-01-01 left " + shown + "; " + dir.database() + " keeps it\n");
  const std::string view = dir.read("numbers2.dat");
  EXPECT_EQ(linesOf(view), 1000);
  EXPECT_TRUE(view.ends_with(" 11 19 25  5 14 23 31 40 49  2 \r\n")) << view.substr(view.size() - 40);
  // The day alone tells the two oldest draws apart, as the second falls on the 5th.
  EXPECT_EQ(history::allDraws(dir.database()).front().day, 1) << "the oldest stays in the database";
  EXPECT_TRUE(dir.exists("numbers2.dat.bak"));

  // The entry's checks and the import's, each refusing with nothing written.
  struct Case {
    // The words that follow add, the exit status expected, and a piece of the message that must
    // appear in err.
    std::vector<std::string> words;
    int status;
    std::string said;
  };
  // The first four entries are wrong in themselves, whatever the history holds, and count as bad
  // usage. The last is a well-formed draw that differs from the stored one only in 48 for 49, so
  // it is a problem with the data.
  const Case cases[] = {
      {{"2025-02-30", "1", "2", "3", "4", "5", "6", "7"}, kBadUsage, "not a real date"},
      {{"2025-11-22", "1", "2", "3", "4", "5", "50", "7"}, kBadUsage, "50 is not a number from 1 to 49"},
      {{"2025-11-22", "1", "2", "3", "4", "5", "1", "7"}, kBadUsage, "1 is twice among the six numbers"},
      {{"2025-11-22", "1", "2", "3", "4", "5", "6", "6"}, kBadUsage, "the bonus 6 is among the six numbers"},
      {{"2025-11-19", "5", "14", "23", "31", "40", "48", "2"},
       kProblems,
       "2025-11-19 is in " + dir.database() +
           " with other numbers (5 14 23 31 40 49, bonus 2); nothing overwritten"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"drawbank", "--data", dir.path().string(), "add"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    std::ostringstream out, err;
    std::istringstream in;
    ToolContext context{out, err, in, {}, [&dir](const std::string&) -> Files& { return dir.data; }, {}, {}};
    // The folder passed in is ignored: settings and database are those of this test's own folder.
    context.settingsOf = [&dir](const std::string&) { return settingsForFolder(dir.database(), nullptr); };
    context.database = [&dir](const std::string&) { return dir.database(); };
    std::vector<const char*> argv;
    // argv holds pointers into the strings of args, so args must be complete before this loop and
    // outlive the call.
    for (const std::string& a : args) argv.push_back(a.c_str());
    EXPECT_EQ(runDrawbank(static_cast<int>(argv.size()), argv.data(), context), c.status) << c.said;
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    EXPECT_EQ(dir.read("numbers2.dat"), view) << c.said;
  }
  EXPECT_EQ(history::allDraws(dir.database()).size(), 1001u);
  // The same draw again is no change.
  EXPECT_EQ(runTool(dir, {"add", "2025-11-19", "49", "14", "23", "31", "40", "5", "2"}).out,
            "2025-11-19 is there already with these numbers; nothing written\n");
}

TEST(History, DrawsTypedIntoNumpickAreTakenInByDateAndConflictsOverwriteNothing) {
  ToolFolder dir;
  dir.keepsHistory = true;
  dir.write("numbers2.dat", "  3  5 92  3 12 25 33 41 47  9 \r\n");
  // Creates the database from the line already in the view and adds a second draw; the line typed
  // in next makes the three counted below.
  ASSERT_EQ(runTool(dir, {"add", "1992-03-12", "1", "2", "3", "4", "5", "6", "7"}).status, kFine);
  // The entry appends its lines; the next command, whatever it is, takes them in.
  dir.write("numbers2.dat", dir.read("numbers2.dat") + "  3 19 92  8  9 10 11 12 13 14 \r\n");
  ToolRun exported = runTool(dir, {"export"});
  EXPECT_NE(exported.out.find("1992-03-19,8,9,10,11,12,13,14\n"), std::string::npos) << exported.out;
  EXPECT_EQ(history::allDraws(dir.database()).size(), 3u);

  // A line of the entry dated as a draw that the database holds, beyond the view, otherwise.
  ToolFolder full;
  full.keepsHistory = true;
  // One draw more than the view holds, so 2014-01-01 is in the database only.
  full.write("long.csv", longHistory(1001, day(2014, 1, 1)));
  ASSERT_EQ(runTool(full, {"import", (full.path() / "long.csv").string()}).status, kFine);
  // Dropping the first 33 bytes removes the line of 2014-01-05, so the appended line is number
  // 1000 again, the line the message must name. Its date is the one the database holds with 1 42
  // 43 44 45 46.
  full.write("numbers2.dat", full.read("numbers2.dat").substr(33) + "  1  1 14 21 22 23 24 25 26 27 \r\n");
  const std::string typed = full.read("numbers2.dat");
  const std::string shown = (full.path() / "numbers2.dat").string();
  // A command that only reads and one that writes must both stop at the conflict. The add brings a
  // valid draw of its own, and the count of 1001 below shows that it was not stored either.
  for (const char* command : {"export", "add"}) {
    ToolRun run = command == std::string("add")
                      ? runTool(full, {"add", "2030-03-26", "1", "2", "3", "4", "5", "6", "7"})
                      : runTool(full, {"export"});
    EXPECT_EQ(run.status, kProblems) << command;
    EXPECT_NE(run.err.find(shown + ":1000: 2014-01-01 is in " + full.database() +
                           " with other numbers (1 42 43 44 45 46, bonus 47); nothing overwritten"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(full.read("numbers2.dat"), typed) << command;
  }
  EXPECT_EQ(history::allDraws(full.database()).size(), 1001u);
  ToolRun checked = runTool(full, {"check"});
  EXPECT_EQ(checked.status, kProblems);
  EXPECT_NE(checked.out.find(shown + ":1000: 2014-01-01 is in"), std::string::npos) << checked.out;
}

TEST(History, SettingsAreShownSetAndRefusedWhenTheyNameNoValue) {
  ToolFolder dir;
  dir.keepsHistory = true;
  dir.write("numbers2.dat", "");
  EXPECT_EQ(runTool(dir, {"settings"}).out,
            "years=1900  (not set: the default)\ncharts=as-specified  (not set: the default)\n"
            "list=as-specified  (not set: the default)\npage-length=66  (not set: the default)\n"
            "tiers=  (not set: the default)\n");
  EXPECT_FALSE(std::filesystem::exists(dir.database())) << "showing writes nothing";
  for (const char* bad : {"charts=wide", "page-length=5", "colour=red", "list"}) {
    // The valid pair comes first, so a command that stored pairs as it read them would already
    // have created the database when it met the bad one. All pairs are checked before any is
    // written.
    ToolRun run = runTool(dir, {"settings", "charts=fit", bad});
    EXPECT_EQ(run.status, kBadUsage) << bad;
    EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.database())) << bad;
  }
  ToolRun set = runTool(dir, {"settings", "charts=fit", "page-length=72"});
  ASSERT_EQ(set.status, kFine) << set.err;
  EXPECT_NE(set.out.find("charts=fit\npage-length=72\n"), std::string::npos) << set.out;
  const std::string shown = runTool(dir, {"settings"}).out;
  EXPECT_NE(shown.find("charts=fit\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("page-length=72\n"), std::string::npos) << shown;
  EXPECT_EQ(settingsForFolder(dir.database(), nullptr).pageLength, 72);
  EXPECT_EQ(settingsForFolder(dir.database(), nullptr).charts, ChartFit::Fit);
}

std::string bytesOf(const std::string& path) {
  // Binary mode keeps the bytes as they are on platforms that translate line ends, which a
  // comparison of database files needs.
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(History, ADamagedDatabaseStopsEveryCommandAndIsLeftAsItIs) {
  // A name for the failure messages and a function that spoils the database at the given path in
  // place.
  struct Damage {
    const char* name;
    void (*make)(const std::string& path);
  };
  const Damage damages[] = {
      {"cut short",
       [](const std::string& path) {
         // The front half stays, header included, so the file still begins like an SQLite database
         // but lacks pages that it refers to.
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       }},
      {"not a database",
       [](const std::string& path) { std::ofstream(path, std::ios::binary) << std::string(9000, 'x'); }},
      {"newer layout",
       [](const std::string& path) {
         // The file stays a sound SQLite database. Only user_version changes, a number that SQLite
         // stores for the application and does not use itself.
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db, "PRAGMA user_version=7", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"export"},
      {"check"},
      {"check", "--fix"},
      {"stats"},
      {"years"},
      {"years", "1950"},
      {"settings"},
      {"settings", "charts=fit"},
      {"add", "2025-11-19", "1", "2", "3", "4", "5", "6", "7"},
      {"import", "new.csv"}};
  for (const Damage& damage : damages) {
    ToolFolder dir;
    dir.keepsHistory = true;
    dir.write("long.csv", longHistory(2000, day(1990, 1, 1)));
    ASSERT_EQ(runTool(dir, {"import", (dir.path() / "long.csv").string()}).status, kFine);
    dir.write("new.csv", longHistory(1, day(2030, 1, 1)));
    damage.make(dir.database());
    // Taken after the damage, so the comparisons below ask that the damaged bytes stay as they
    // are, with no repair and no fresh database in their place.
    const std::string db = bytesOf(dir.database()), view = dir.read("numbers2.dat");
    // args is a copy, because import's file name is replaced by its full path in this folder, and
    // the shared table must stay as it is for the next damage.
    for (std::vector<std::string> args : commands) {
      if (args[0] == "import") args[1] = (dir.path() / "new.csv").string();
      std::vector<const char*> argv = {"drawbank", "--data"};
      // Held in a named string, since argv keeps a pointer into it until the command has run.
      const std::string path = dir.path().string();
      argv.push_back(path.c_str());
      for (const std::string& a : args) argv.push_back(a.c_str());
      std::ostringstream out, err;
      std::istringstream in;
      ToolContext context{out, err, in, {}, [&dir](const std::string&) -> Files& { return dir.data; },
                          {},  {}};
      context.settingsOf = [&dir](const std::string&) { return settingsForFolder(dir.database(), nullptr); };
      context.database = [&dir](const std::string&) { return dir.database(); };
      const std::string name =
          std::string(damage.name) + ": " + args[0] + (args.size() > 1 ? " " + args[1] : "");
      // Commands that only read or show must fail as well as those that write. One folder serves
      // all the commands for a damage, so a change made by one would show in its own checks.
      EXPECT_EQ(runDrawbank(static_cast<int>(argv.size()), argv.data(), context), kProblems) << name;
      EXPECT_NE(err.str().find("drawbank: " + dir.database() + ": "), std::string::npos)
          << name << ": " << err.str();
      EXPECT_NE(err.str().find("left as it is"), std::string::npos) << name << ": " << err.str();
      EXPECT_EQ(bytesOf(dir.database()), db) << name;
      EXPECT_EQ(dir.read("numbers2.dat"), view) << name;
    }
  }
}

}  // namespace
}  // namespace drawbank::cli
