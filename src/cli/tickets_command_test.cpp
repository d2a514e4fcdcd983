/*
 * Runs the tickets check command from its argument list to its exit status, standard output and
 * standard error, against a three-draw history small enough to work out by hand. Each test builds
 * its own Folder, which holds that history and a ticket file, so files written by one test are not
 * seen by another. Runs go through runTool, or through a ToolContext built here where the options
 * vary by case or the settings must come from a stored table or a database. Expected texts are
 * compared whole where the layout matters and by part elsewhere. One test feeds the output of the
 * wheel command back in as tickets, so the two formats have to agree.
 */
#include "cli/tickets_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli/tool_test_support.h"
#include "history/draw_history.h"

namespace drawbank::cli {
namespace {

// Three draws, the file not in date order.
const std::string kHistory =
    "  3 12 92 47  1  2  3  4  5  6 \r\n"
    "  3  5 92  3 12 25 33 41 47  9 \r\n"
    "  4  2 93 10 20 30 40 49  1 11 \r\n";

// Spaces and commas both separate numbers. Against 1993-04-02 (1 10 20 30 40 49, bonus 11) the
// first ticket matches five and the second matches 10, 20, 30 and the bonus. Against 1992-03-12 (1
// 2 3 4 5 47, bonus 6) the third matches five and the bonus. Most totals below rest on these three
// wins, so changing a ticket changes them too.
const std::string kTickets =
    "10 20 30 40 49 2\n"
    "10,20,30,41,42,11\n"
    "1 2 3 4 5 6\n";

// The history is written to the folder itself, while t.txt goes to data, the Files that the
// contexts below hand to the tool. A test can replace either by writing the same name again.
struct Folder : ToolFolder {
  Folder() {
    write("numbers2.dat", kHistory);
    data.write("t.txt", kTickets);
  }
};

// The dates of the draws a run checked, in the order shown.
std::vector<std::string> datesChecked(const std::string& out) {
  std::vector<std::string> dates;
  std::istringstream lines(out);
  // A draw's line has its date in columns 0 to 9 and then two spaces, as in "1993-04-02  1 10 20".
  // The length is tested first, so the indexing and substr that follow stay inside the line;
  // headings and ticket lines fail the dash tests.
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 12 && line[4] == '-' && line[7] == '-' && line.substr(10, 2) == "  ")
      dates.push_back(line.substr(0, 10));
  return dates;
}

// Pins the whole text, column widths included. The second ticket holds the bonus 11 but counts as
// a plain 3, since only the tier 5 + bonus looks at the bonus here. Tickets are shown in ascending
// order whatever their order in the file. The expected column is tickets times chance: for 5 it is
// 3 x 252 / 13983816, about 0.000054.
TEST(TicketsCheck, TheLastDrawByDefault) {
  Folder dir;
  const ToolRun run = runTool(dir, {"tickets", "check", "t.txt"});
  ASSERT_EQ(run.status, kFine) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "3 tickets from t.txt, checked against the draw of 1993-04-02\n"
            "1993-04-02  1 10 20 30 40 49  bonus 11\n"
            "  6: 0, 5 + bonus: 0, 5: 1, 4: 0, 3: 1\n"
            "  5          t.txt:1  2 10 20 30 40 49\n"
            "  3          t.txt:2  10 11 20 30 41 42\n"
            "\n"
            "Total over 1 draw, 3 tickets a draw (3 checked):\n"
            "tier            tickets        expected\n"
            "6                     0      0.00000021\n"
            "5 + bonus             0       0.0000013\n"
            "5                     1        0.000054\n"
            "4                     0          0.0029\n"
            "3                     1            0.05\n");
}

// Both ends of a range are included, and --from may fall on a day without a draw: 1992-03-06
// starts at 1992-03-12. Asking for the last 10 of three draws gives all three rather than an
// error. Dates come out oldest first although the file is not in that order.
TEST(TicketsCheck, TheDrawsAsked) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> dates;
  } cases[] = {
      {{}, {"1993-04-02"}},
      {{"--date", "1992-03-12"}, {"1992-03-12"}},
      {{"--from", "1992-03-06"}, {"1992-03-12", "1993-04-02"}},
      {{"--to", "1992-03-12"}, {"1992-03-05", "1992-03-12"}},
      {{"--from", "1992-03-05", "--to", "1992-03-05"}, {"1992-03-05"}},
      {{"--last", "2"}, {"1992-03-12", "1993-04-02"}},
      {{"--last", "10"}, {"1992-03-05", "1992-03-12", "1993-04-02"}},
      {{"--all"}, {"1992-03-05", "1992-03-12", "1993-04-02"}},
  };
  for (const Case& c : cases) {
    Folder dir;
    std::vector<std::string> args = {"tickets", "check", "t.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    std::istringstream in;
    // The explicit Files& return type matters: without it the lambda would return by value instead
    // of referring to this folder's data.
    ToolContext context{
        out, err, in, settingsFrom({}), [&dir](const std::string&) -> Files& { return dir.data; }, {}, {}};
    std::vector<const char*> argv = {"drawbank"};
    // argv keeps pointers into the strings of args, so args must be complete before this loop and
    // stay unchanged until the run is over.
    for (const std::string& a : args) argv.push_back(a.c_str());
    // The first three arguments are the same for each case, so the fourth is the option that tells
    // the cases apart in a failure message.
    const std::string shown = args.size() > 3 ? args[3] : "(none)";
    // A failed ASSERT leaves the whole test, so later cases are not run; the EXPECT on the dates
    // lets them go on.
    ASSERT_EQ(runDrawbank(static_cast<int>(argv.size()), argv.data(), context), kFine)
        << shown << ": " << err.str();
    EXPECT_EQ(datesChecked(out.str()), c.dates) << shown;
  }
  // Over all three: the 5 + bonus of the second draw is in the total.
  Folder dir;
  const ToolRun all = runTool(dir, {"tickets", "check", "--all", "t.txt"});
  EXPECT_NE(all.out.find("  5 + bonus  t.txt:3  1 2 3 4 5 6\n"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("Total over 3 draws, 3 tickets a draw (9 checked):\n"), std::string::npos)
      << all.out;
  // Nine checks with 6 winning combinations each: 9 x 6 / 13983816 is about 0.0000039.
  EXPECT_NE(all.out.find("\n5 + bonus             1       0.0000039\n"), std::string::npos) << all.out;
}

// Two kinds of refusal: kBadUsage when the command line itself is wrong, kProblems when it is well
// formed but the history has no such draw. 1992-02-30 has the right shape and is still refused, as
// no such day exists.
TEST(TicketsCheck, RefusedRuns) {
  struct Case {
    // More than a label: the loop compares it with "no file" to decide whether t.txt is passed, so
    // rewording that entry changes what is run.
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* err;  // part of standard error
  } cases[] = {
      {"no draw that day",
       {"--date", "1992-03-06"},
       kProblems,
       "drawbank: no draw on 1992-03-06; the one before is on 1992-03-05, the one after on 1992-03-12\n"},
      {"before the first draw",
       {"--date", "1990-01-01"},
       kProblems,
       "drawbank: no draw on 1990-01-01; the one after is on 1992-03-05\n"},
      {"no draws in the range",
       {"--from", "1994-01-01"},
       kProblems,
       "drawbank: no draws from 1994-01-01 to the last\n"},
      {"not a date", {"--date", "1992-02-30"}, kBadUsage, "not a date as YYYY-MM-DD: 1992-02-30"},
      {"a month is no date", {"--from", "1992-03"}, kBadUsage, "not a date as YYYY-MM-DD"},
      {"two ways of choosing", {"--date", "1992-03-12", "--all"}, kBadUsage, "excludes"},
      {"last and from", {"--last", "2", "--from", "1992-03-12"}, kBadUsage, "excludes"},
      {"no draws at all", {"--last", "0"}, kBadUsage, "--last"},
      {"to before from",
       {"--from", "1993-01-01", "--to", "1992-01-01"},
       kBadUsage,
       "drawbank: --to 1992-01-01 comes before --from 1993-01-01\n"},
      {"a bad table", {"--tiers", "6 5+b 5 5"}, kBadUsage, "drawbank: --tiers: the tier 5 is given twice\n"},
      {"no file", {}, kBadUsage, "FILE is required"},
  };
  for (const Case& c : cases) {
    Folder dir;
    std::vector<std::string> args = {"tickets", "check"};
    if (std::string(c.what) != "no file") args.push_back("t.txt");
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    std::istringstream in;
    ToolContext context{
        out, err, in, settingsFrom({}), [&dir](const std::string&) -> Files& { return dir.data; }, {}, {}};
    std::vector<const char*> argv = {"drawbank"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    EXPECT_EQ(runDrawbank(static_cast<int>(argv.size()), argv.data(), context), c.status) << c.what;
    EXPECT_NE(err.str().find(c.err), std::string::npos) << c.what << ": " << err.str();
    // A refused run must leave standard output empty, so that a program reading it never takes
    // part of a result for a whole one.
    EXPECT_EQ(out.str(), "") << c.what;
  }
}

TEST(TicketsCheck, BadLinesAreNamedAndNothingIsChecked) {
  struct Case {
    const char* what;
    std::string a, b;  // two ticket files
    const char* err;
  } cases[] = {
      {"five numbers, 50 and a number twice in two files", "1 2 3 4 5 6\n1 2 3 4 5\n",
       "\n1 2 3 4 5 50\n1 2 3 3 4 5\n",
       "a.txt:2: 5 numbers where a ticket has 6\n"
       "b.txt:2: 50 is outside 1 to 49\n"
       "b.txt:3: 3 is twice among the six numbers\n"
       "drawbank: 3 lines are no ticket (six different numbers from 1 to 49); nothing checked\n"},
      {"no tickets at all", "Tickets\n\n", "\f\n", "drawbank: no tickets in a.txt, b.txt\n"},
  };
  for (const Case& c : cases) {
    Folder dir;
    dir.data.write("a.txt", c.a);
    dir.data.write("b.txt", c.b);
    const ToolRun run = runTool(dir, {"tickets", "check", "a.txt", "b.txt"});
    EXPECT_EQ(run.status, kProblems) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
  }
  Folder dir;
  const ToolRun missing = runTool(dir, {"tickets", "check", "none.txt"});
  EXPECT_EQ(missing.status, kProblems);
  // rfind with position 0 can match only at the start, so this is a prefix test. The reason after
  // the file name is left out of the comparison.
  EXPECT_EQ(missing.err.rfind("drawbank: none.txt: ", 0), 0u) << missing.err;
  // A heading with numbers is passed over, and said to be.
  dir.data.write("w.txt", "Week 12\n1 2 3 4 5 6\n");
  // Unlike a malformed ticket, a line with words does not stop the run: the status is kFine and
  // the note goes to standard error.
  const ToolRun wordy = runTool(dir, {"tickets", "check", "w.txt"});
  EXPECT_EQ(wordy.status, kFine);
  EXPECT_EQ(wordy.err, "w.txt:1: passed over: words among the numbers\n");
}

TEST(TicketsCheck, StandardInputAndSeveralFiles) {
  Folder dir;
  dir.data.write("u.txt", "1 2 3 4 5 47\n");
  const ToolRun run =
      runTool(dir, {"tickets", "check", "--date", "1992-03-12", "u.txt", "-"}, nullptr, kTickets);
  ASSERT_EQ(run.status, kFine) << run.err;
  EXPECT_EQ(
      run.out.rfind("4 tickets from u.txt, standard input, checked against the draw of 1992-03-12\n", 0), 0u)
      << run.out;
  EXPECT_NE(run.out.find("  6          u.txt:1  1 2 3 4 5 47\n  5 + bonus  standard input:3  1 2 3 4 5 6\n"),
            std::string::npos)
      << run.out;
}

TEST(TicketsCheck, TheOutputOfDrawbankWheel) {
  Folder dir;
  const ToolRun wheel =
      runTool(dir, {"wheel", "1-8", "--guarantee", "3 if 3", "--seconds", "1", "--threads", "1"});
  ASSERT_EQ(wheel.status, kFine) << wheel.err;
  // Each line the wheel prints is taken as one ticket, so the number of lines must equal the
  // ticket count in the heading below.
  const size_t lines = static_cast<size_t>(std::count(wheel.out.begin(), wheel.out.end(), '\n'));
  ASSERT_GT(lines, 0u);
  const ToolRun run = runTool(dir, {"tickets", "check", "-", "--all"}, nullptr, wheel.out);
  ASSERT_EQ(run.status, kFine) << run.err;
  EXPECT_EQ(run.out.rfind(std::to_string(lines) + " tickets from standard input, checked against 3 draws", 0),
            0u)
      << run.out;
  // Each winning ticket named by its line of the wheel's output. The draw of 1992-03-12 holds 1 to
  // 5 of the pool: the wheel's guarantee gives it a ticket with 3 of them at least.
  std::vector<std::string> wheelLines;
  std::istringstream given(wheel.out);
  for (std::string l; std::getline(given, l);) wheelLines.push_back(l);
  std::istringstream shown(run.out);
  int wins = 0;
  for (std::string l; std::getline(shown, l);) {
    // The colon is what picks out ticket lines: the heading has "standard input" followed by a
    // comma.
    const size_t at = l.find("standard input:");
    if (at == std::string::npos || at == 0) continue;
    const size_t numbers = l.find("  ", at);
    // 15 is the length of "standard input:". In "  5 + bonus  standard input:3  1 2 3 4 5 6" at is
    // 13 and numbers is 29, so one character is taken from position 28: the line number 3.
    const size_t line = std::stoul(l.substr(at + 15, numbers - at - 15));
    // Line numbers start at 1 and wheelLines at 0. This must stop the test before the lookup, as a
    // 0 would wrap round to a huge index.
    ASSERT_TRUE(line >= 1 && line <= wheelLines.size()) << l;
    EXPECT_EQ(l.substr(numbers + 2), wheelLines[line - 1]) << l;
    ++wins;
  }
  // The number of wins depends on the wheel the search comes up with, so only the one win that the
  // guarantee ensures is asked for.
  EXPECT_GE(wins, 1) << run.out;
}

// Nine checks at 2.50 cost 22.50, and the wins are 50000 + 1500 + 10.50. The average is each prize
// times its winning combinations, summed: 5807860 / 13983816 a ticket, times 9, gives 3.74. The
// ticket with three numbers and the bonus is paid as 3 and adds nothing to 2 + bonus, which needs
// exactly two matches.
TEST(TicketsCheck, PrizesWonAgainstSpent) {
  Folder dir;
  const ToolRun run = runTool(dir, {"tickets", "check", "t.txt", "--all", "--tiers",
                                    "6=1000000 5+b=50000 5=1500 4=50 3=10.5 2+b=5 ticket=2.5"});
  ASSERT_EQ(run.status, kFine) << run.err;
  EXPECT_NE(
      run.out.find("tier            tickets        expected         prize             won\n"
                   "6                     0      0.00000064       1000000               0\n"
                   "5 + bonus             1       0.0000039         50000           50000\n"
                   "5                     1         0.00016          1500            1500\n"
                   "4                     0          0.0087            50               0\n"
                   "3                     1            0.16         10.50           10.50\n"
                   "2 + bonus             0            0.11             5               0\n"
                   "Won 51510.50 against 22.50 spent (9 tickets at 2.50); chance gives 3.74 on average.\n"),
      std::string::npos)
      << run.out;
}

// drawbank with the folder's stored setting tiers as `stored`.
ToolRun runWithStoredTiers(Folder& dir, const std::string& stored, std::vector<std::string> args) {
  std::ostringstream out, err;
  std::istringstream in;
  ToolContext context{out,
                      err,
                      in,
                      [stored](const std::string&) {
                        Settings s;
                        s.tiers = stored;
                        return s;
                      },
                      [&dir](const std::string&) -> Files& { return dir.data; },
                      {},
                      {}};
  // The program's name has to go in before the pointers are taken, since an insertion moves the
  // strings. args is a copy, so the caller's list is untouched.
  args.insert(args.begin(), "drawbank");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  ToolRun run;
  run.status = runDrawbank(static_cast<int>(argv.size()), argv.data(), context);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The stored table pays 10 for the five matches and 1 for the three, hence 11 against 3 tickets at
// 1. A table given with --tiers replaces the stored one entirely, prices included, so the line of
// winnings disappears.
TEST(TicketsCheck, TheFoldersTiersUnlessGivenOnTheLine) {
  Folder dir;
  const ToolRun stored =
      runWithStoredTiers(dir, "6=100 5=10 4=5 3=1 ticket=1", {"tickets", "check", "t.txt"});
  ASSERT_EQ(stored.status, kFine) << stored.err;
  EXPECT_NE(stored.out.find("Won 11 against 3 spent (3 tickets at 1); "), std::string::npos) << stored.out;
  EXPECT_EQ(stored.out.find("5 + bonus"), std::string::npos) << stored.out;
  const ToolRun given = runWithStoredTiers(dir, "6=100 5=10 4=5 3=1 ticket=1",
                                           {"tickets", "check", "t.txt", "--tiers", "6 5 2+b"});
  ASSERT_EQ(given.status, kFine) << given.err;
  EXPECT_NE(given.out.find("  6: 0, 5: 1, 2 + bonus: 0\n"), std::string::npos) << given.out;
  EXPECT_EQ(given.out.find("Won"), std::string::npos) << given.out;
  const ToolRun bad = runWithStoredTiers(dir, "6 7", {"tickets", "check", "t.txt"});
  // The same kind of mistake in --tiers is kBadUsage; in the stored setting it is kProblems,
  // because the command line was right.
  EXPECT_EQ(bad.status, kProblems);
  EXPECT_EQ(
      bad.err,
      "drawbank: the folder's setting tiers: not a tier (0 to 6 matched numbers, +b with the bonus): 7\n");
  EXPECT_EQ(bad.out, "");
}

// drawbank in a folder with a database beside the view, its settings read from there.
ToolRun runWithDatabase(Folder& dir, std::vector<std::string> args) {
  std::ostringstream out, err;
  std::istringstream in;
  const std::string db = (dir.path() / "drawbank.db").string();
  ToolContext context{out,
                      err,
                      in,
                      [db](const std::string&) {
                        const char* none[] = {nullptr};
                        return settingsForFolder(db, none);
                      },
                      [&dir](const std::string&) -> Files& { return dir.data; },
                      {},
                      {}};
  // Set apart from the settings function above, but with the same path, so the settings and the
  // stored draws come from one database.
  context.database = [db](const std::string&) { return db; };
  args.insert(args.begin(), "drawbank");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  ToolRun run;
  run.status = runDrawbank(static_cast<int>(argv.size()), argv.data(), context);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Draws from the database and from numbers2.dat are checked as one history in date order: the 1990
// draw is in the database alone, the other three come from the file. Without options the newest of
// them all is still the one checked.
TEST(TicketsCheck, TheWholeHistoryOfTheDatabase) {
  Folder dir;
  {
    // A draw older than any of the view's, kept in the database alone.
    history::Database db((dir.path() / "drawbank.db").string(), history::Database::Access::Write);
    db.begin();
    db.addDraw({1990, 1, 3, {6, 5, 4, 3, 2, 1}, 7});
    // The draw is committed and the block then ends, closing this connection before the runs below
    // open the same file.
    db.commit();
  }
  const ToolRun all = runWithDatabase(dir, {"tickets", "check", "t.txt", "--all"});
  ASSERT_EQ(all.status, kFine) << all.err;
  EXPECT_EQ(datesChecked(all.out),
            (std::vector<std::string>{"1990-01-03", "1992-03-05", "1992-03-12", "1993-04-02"}));
  EXPECT_NE(all.out.find("1990-01-03  1 2 3 4 5 6  bonus 7\n  6: 1, "), std::string::npos) << all.out;
  EXPECT_EQ(runWithDatabase(dir, {"tickets", "check", "t.txt"})
                .out.rfind("3 tickets from t.txt, checked against the draw of 1993-04-02\n", 0),
            0u);

  // The folder's table, stored by drawbank settings, which refuses one that is no table.
  const ToolRun bad = runWithDatabase(dir, {"settings", "tiers=6 5 5"});
  EXPECT_EQ(bad.status, kBadUsage);
  EXPECT_EQ(bad.err, "drawbank: tiers=6 5 5: the tier 5 is given twice; nothing written\n");
  // The setting's name ends at the first equals sign; those after it belong to the table.
  ASSERT_EQ(runWithDatabase(dir, {"settings", "tiers=6=100 5=10 ticket=1"}).status, kFine);
  // 6 in 1990, 5 + bonus taken as 5 in March 1992, 5 in 1993.
  const ToolRun priced = runWithDatabase(dir, {"tickets", "check", "t.txt", "--all"});
  ASSERT_EQ(priced.status, kFine) << priced.err;
  // 100 + 10 + 10 is 120, and 4 draws with 3 tickets each cost 12.
  EXPECT_NE(priced.out.find("Won 120 against 12 spent (12 tickets at 1); "), std::string::npos) << priced.out;
}

// The counts follow the order of --tiers: [1, 0] is one 5 + bonus and no 5. With 2 draws and 3
// tickets there are 6 checks, so 5 is expected 6 x 252 / 13983816 times, about 0.000108, and the
// wins are 100 + 10. The parts are searched for separately, so their order in the output is not
// tested.
TEST(TicketsCheck, JsonForPrograms) {
  Folder dir;
  const ToolRun run = runTool(
      dir, {"tickets", "check", "t.txt", "--last", "2", "--json", "--tiers", "5+b=100 5=10 ticket=1"});
  ASSERT_EQ(run.status, kFine) << run.err;
  for (const char* part : {
           "\"tickets\": 3,\n  \"files\": [{\"file\": \"t.txt\", \"tickets\": 3}],",
           "{\"tier\": \"5 + bonus\", \"matches\": 5, \"bonus\": true, \"draws_of_13983816\": 6, ",
           "\"prize\": 100}",
           "\"ticket_price\": 1,",
           "{\"date\": \"1992-03-12\", \"numbers\": [1, 2, 3, 4, 5, 47], \"bonus\": 6, \"counts\": [1, 0], "
           "\"wins\": [\n"
           "      {\"file\": \"t.txt\", \"line\": 3, \"tier\": \"5 + bonus\", \"numbers\": [1, 2, 3, 4, 5, "
           "6]}\n    ]}",
           "{\"date\": \"1993-04-02\", \"numbers\": [1, 10, 20, 30, 40, 49], \"bonus\": 11, \"counts\": [0, "
           "1], ",
           "\"total\": {\"draws\": 2, \"tickets_checked\": 6, \"tiers\": [",
           "{\"tier\": \"5\", \"tickets\": 1, \"expected\": 0.000108",
           "\"won\": 110, \"expected_won\": ",
           "\"spent\": 6}\n}\n",
       })
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  int depth = 0;
  // Counts an opening bracket as 1 and a closing one as -1. This works on the raw text only
  // because no string in this output holds a bracket; it shows that they balance, not that the
  // kinds match.
  for (char c : run.out) depth += c == '{' || c == '[' ? 1 : c == '}' || c == ']' ? -1 : 0;
  EXPECT_EQ(depth, 0);
}

// One bad record, here a 50 among the numbers, makes the command refuse the whole history instead
// of checking the good draws. An empty file has its own message, as it holds no faulty line to
// list.
TEST(TicketsCheck, AHistoryWithProblemsIsNotUsed) {
  Folder dir;
  dir.write("numbers2.dat", kHistory + "  4  9 93 10 20 30 40 50  1 11 \r\n");
  const ToolRun run = runTool(dir, {"tickets", "check", "t.txt"});
  EXPECT_EQ(run.status, kProblems);
  EXPECT_EQ(run.err, "drawbank: " + (dir.path() / "numbers2.dat").string() +
                         " has problems that drawbank check lists; no tickets checked\n");
  dir.write("numbers2.dat", "");
  EXPECT_EQ(runTool(dir, {"tickets", "check", "t.txt"}).err, "drawbank: the history holds no draws\n");
}

}  // namespace
}  // namespace drawbank::cli
