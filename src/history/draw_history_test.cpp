/*
 * Runs the draw database and the merging of draws against real files, each test in a temporary
 * folder of its own. Small helpers build draws and fill a database through the ordinary write
 * path; the tests then read the result back through the public functions, through raw SQLite calls
 * or as plain bytes. Reading back mostly starts after the writing Database has gone out of scope,
 * because closing the last connection folds SQLite's write-ahead log into the main file and
 * removes the files beside it. The comparisons of bytes and of folder listings depend on that. The
 * merge test at the end works on vectors in memory alone.
 */
#include "history/draw_history.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/failure.h"
#include "history/merge.h"
#include "testing/test_machine.h"

namespace drawbank::history {
namespace {

// Nothing is checked here, so a test can also build a draw the database must refuse, such as month
// 13. The default numbers 1 to 6 and bonus 7 are distinct.
HistoryDraw draw(int y, int m, int d, std::array<int, 6> n = {1, 2, 3, 4, 5, 6}, int bonus = 7) {
  return HistoryDraw{y, m, d, n, bonus};
}

std::string dbPath(const testing::TempDir& dir) { return (dir.path() / "drawbank.db").string(); }

// A database of `count` draws, two days apart from 1 January 1990, and the setting years=1980.
void fill(const std::string& path, int count) {
  Database db(path, Database::Access::Write);
  db.begin();
  long start = draw(1990, 1, 1).dayNumber();
  for (int i = 0; i < count; ++i) {
    // Going through day numbers keeps each date real across month and leap year ends. With 2000
    // draws the last is 3998 days after the start, 2000-12-12, so tests can add a draw in 2001 or
    // later without meeting a date already there.
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{start + 2L * i}}};
    db.addDraw(draw(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())), {1 + i % 40, 42, 43, 44, 45, 46},
                    47));
  }
  db.putSetting("years", "1980");
  db.commit();
}

TEST(DrawHistory, KeepsDrawsBySettingsAndDateAcrossOpens) {
  testing::TempDir dir;
  const std::string path = dbPath(dir);
  // Reading must not create the file either: created() just below would be false if this call had
  // left one behind.
  EXPECT_TRUE(allDraws(path).empty()) << "no database, no draws";
  {
    Database db(path, Database::Access::Write);
    EXPECT_TRUE(db.created());
    db.begin();
    // The newer draw goes in first, so the order checked below has to come from the dates and not
    // from the order of insertion.
    db.addDraw(draw(2025, 11, 19, {9, 8, 7, 6, 5, 4}, 3));
    db.addDraw(draw(1982, 6, 12));
    db.putSetting("years", "1950");
    // The second value for the same key replaces the first, which is why a single entry with 1980
    // is expected.
    db.putSetting("years", "1980");
    db.commit();
  }
  const std::vector<HistoryDraw> all = allDraws(path);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(isoDate(all[0]), "1982-06-12");
  EXPECT_EQ(isoDate(all[1]), "2025-11-19");
  EXPECT_EQ(all[1].numbers, (std::array<int, 6>{9, 8, 7, 6, 5, 4})) << "drawn order kept";
  EXPECT_EQ(all[1].bonus, 3);
  EXPECT_EQ(readSettings(path), (std::map<std::string, std::string>{{"years", "1980"}}));

  Database again(path, Database::Access::Write);
  EXPECT_FALSE(again.created());
  again.begin();
  // The numbers differ from those stored for 1982-06-12, so it is the date alone that clashes.
  EXPECT_THROW(again.addDraw(draw(1982, 6, 12, {11, 12, 13, 14, 15, 16}, 17)), RuntimeFailure)
      << "date unique";
}

// Sorted because a directory iterator gives its entries in no set order. Files that SQLite keeps
// beside the database would be listed too, so comparing with one name also shows that none is
// left.
std::vector<std::string> filesIn(const testing::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A database made whole beside its place: every draw (none, one, a few hundred, all taken by one
// INSERT), the settings, the layout version and WAL mode, read back by the ordinary open; nothing
// left beside it, a stale fresh file of a run cut short replaced, a file already there untouched.
TEST(DrawHistory, CreatedWholeHoldsEverythingAndNeverReplacesAFile) {
  for (const size_t count : {0u, 1u, 99u, 100u, 250u}) {
    testing::TempDir dir;
    const std::string path = dbPath(dir);
    std::ofstream(path + ".part") << "half a database of a run cut short";
    std::vector<HistoryDraw> draws;
    // Starting in 1926 gives negative day numbers, since they count from 1970-01-01, so order and
    // dates are tested on that side as well.
    long day = draw(1926, 1, 1).dayNumber();
    for (size_t i = 0; i < count; ++i, day += 3) {
      const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
      // n runs from 1 to 43, and the six numbers and the bonus together are n to n + 6, so they
      // are distinct and reach 49 at most. For i = 0 the draw is 7, 2, 3, 4, 5, 1 with bonus 6:
      // out of order on purpose, so that sorting the numbers on the way would show.
      const int n = static_cast<int>(i % 43) + 1;
      draws.push_back(draw(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                           static_cast<int>(static_cast<unsigned>(ymd.day())),
                           {n + 6, n + 1, n + 2, n + 3, n + 4, n}, n + 5));
    }
    createWhole(path, {{"years", "1926"}, {"charts", "fit"}, {"years", "1930"}}, draws);
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"drawbank.db"}) << count << " draws";
    EXPECT_EQ(allDraws(path), draws) << count << " draws";
    EXPECT_EQ(readSettings(path), (std::map<std::string, std::string>{{"charts", "fit"}, {"years", "1930"}}))
        << "the last value of a key kept";
    {
      sqlite3* raw = nullptr;
      ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &s, nullptr);
      ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
      EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
      sqlite3_finalize(s);
      sqlite3_close(raw);
    }
    Database db(path, Database::Access::Write);
    EXPECT_TRUE(db.integrityProblems().empty()) << count << " draws";
  }
  testing::TempDir dir;
  const std::string path = dbPath(dir);
  fill(path, 3);
  // Read after fill has closed its database, so the main file holds all three draws and can be
  // compared byte for byte later.
  const std::string before = [&] {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }();
  testing::TempDir empty;
  // One fault each: a number of 50, a bonus of 0, the year 10000 and the month 13. A good draw
  // goes before each, so the refusal has to undo a row already accepted, and all share one folder,
  // where anything left over would show.
  for (const HistoryDraw& refused :
       {draw(2001, 1, 1, {1, 2, 3, 4, 5, 50}), draw(2001, 1, 1, {1, 2, 3, 4, 5, 6}, 0), draw(10000, 1, 1),
        draw(2001, 13, 1)}) {
    EXPECT_THROW(createWhole(dbPath(empty), {}, {draw(2000, 1, 1), refused}), RuntimeFailure)
        << isoDate(refused);
    EXPECT_TRUE(filesIn(empty).empty()) << "what the table's checks refuse makes no database";
  }
  // The draw offered is a good one with a free date, so the file already at the path is the only
  // ground for refusal.
  EXPECT_THROW(createWhole(path, {}, {draw(2001, 1, 1)}), RuntimeFailure);
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{"drawbank.db"}) << "the fresh file removed";
  std::ifstream f(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), before) << "the database there untouched";
}

TEST(DrawHistory, ChangesWithoutCommitAreNotKept) {
  testing::TempDir dir;
  const std::string path = dbPath(dir);
  fill(path, 3);
  {
    // The block ends without commit, so the destructor closes the database in the middle of its
    // transaction; both the draw and the changed setting must be gone afterwards.
    Database db(path, Database::Access::Write);
    db.begin();
    db.addDraw(draw(2001, 1, 1));
    db.putSetting("years", "1950");
  }
  EXPECT_EQ(allDraws(path).size(), 3u);
  EXPECT_EQ(readSettings(path).at("years"), "1980");
}

TEST(DrawHistory, IsInWalModeWithItsLayoutVersion) {
  testing::TempDir dir;
  const std::string path = dbPath(dir);
  fill(path, 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto single = [db](const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    // The text belongs to the statement and is gone after finalize, so it is copied into a string
    // first. A query that fails or has no row gives an empty string, which fails the comparison.
    std::string v =
        sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
    sqlite3_finalize(s);
    return v;
  };
  EXPECT_EQ(single("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(single("PRAGMA user_version"), std::to_string(kSchemaVersion));
  sqlite3_close(db);
}

std::string bytesOf(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Each damaged database: every way in refuses it with words that say what is wrong, and the file
// stays byte for byte as it was, with nothing created beside it.
TEST(DrawHistory, DamagedDatabaseIsRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything; all they need
    // comes in through the path.
    void (*make)(const std::string& path);
    const char* words;
  };
  const Case cases[] = {
      {"cut short",
       [](const std::string& path) {
         fill(path, 2000);
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       },
       "damaged"},
      {"cut inside a page",
       [](const std::string& path) {
         fill(path, 2000);
         // SQLite pages are a power of two of at least 512 bytes, so half the file is a multiple
         // of 256, and 100 bytes more can't fall on a page boundary.
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2 + 100);
       },
       "damaged"},
      {"not a database",
       [](const std::string& path) {
         std::ofstream(path, std::ios::binary) << std::string(5000, 'x') << "01,02,03\r\n";
       },
       "not a database"},
      {"empty file", [](const std::string& path) { std::ofstream(path, std::ios::binary).flush(); },
       "not a drawbank database"},
      {"newer layout",
       [](const std::string& path) {
         fill(path, 3);
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         // One above kSchemaVersion. When that constant rises, this number and the words expected
         // below have to rise with it, or the layout is no longer a newer one.
         sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "newer drawbank (layout version 2"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    const std::string path = dbPath(dir);
    c.make(path);
    const std::string before = bytesOf(path);
    auto names = [&dir] {
      std::vector<std::string> all;
      for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        all.push_back(e.path().filename());
      std::sort(all.begin(), all.end());
      return all;
    };
    const std::vector<std::string> namesBefore = names();
    auto expectRefused = [&](const char* how, auto open) {
      try {
        open();
        // Reached only when the call returns normally. An exception of another type isn't caught
        // here and fails the test by itself.
        ADD_FAILURE() << c.name << ", " << how << ": taken";
      } catch (const RuntimeFailure& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(c.words), std::string::npos) << c.name << ", " << how << ": " << what;
        EXPECT_NE(what.find(path), std::string::npos) << c.name << ", " << how << ": " << what;
        EXPECT_NE(what.find("left as it is"), std::string::npos) << c.name << ", " << how << ": " << what;
      }
    };
    expectRefused("settings", [&] { readSettings(path); });
    expectRefused("all draws", [&] { allDraws(path); });
    // The refusal may come from any of these steps. The draw of 2030 lies after every date fill
    // writes, so a clash of dates can't stand in for it.
    expectRefused("writing", [&] {
      Database db(path, Database::Access::Write);
      db.begin();
      db.draws();
      db.addDraw(draw(2030, 1, 1));
      db.commit();
    });
    EXPECT_EQ(bytesOf(path), before) << c.name;
    EXPECT_EQ(names(), namesBefore) << c.name;
  }
}

TEST(DrawHistory, IntegrityCheckOfASoundDatabaseFindsNothing) {
  testing::TempDir dir;
  fill(dbPath(dir), 50);
  Database db(dbPath(dir), Database::Access::Read);
  EXPECT_TRUE(db.integrityProblems().empty());
}

TEST(MergeDraws, ByDateWithConflictsAndRepeats) {
  const std::vector<HistoryDraw> history = {draw(2025, 11, 15),
                                            draw(2025, 11, 12, {10, 11, 12, 13, 14, 15}, 16)};
  const std::vector<Incoming> offered = {
      {draw(2025, 11, 19, {1, 2, 3, 4, 5, 9}), "r.csv:2"},
      {draw(2025, 11, 15, {6, 5, 4, 3, 2, 1}), "r.csv:3"},            // the same draw in another order
      {draw(2025, 11, 12, {10, 11, 12, 13, 14, 15}, 17), "r.csv:4"},  // another bonus
      {draw(2025, 11, 19, {1, 2, 3, 4, 5, 9}), "r.csv:5"},
      {draw(2025, 11, 19, {1, 2, 3, 4, 5, 8}), "r.csv:6"},
      {draw(2025, 11, 8), "r.csv:7"},
  };
  const Merge m = mergeDraws(history, offered);
  ASSERT_EQ(m.added.size(), 2u);
  EXPECT_EQ(isoDate(m.added[0]), "2025-11-08") << "oldest first";
  EXPECT_EQ(isoDate(m.added[1]), "2025-11-19");
  EXPECT_EQ(m.added[1].numbers[5], 9) << "the first offer of a date stands";
  EXPECT_EQ(m.alreadyThere, 1);
  EXPECT_EQ(m.repeated, 1);
  ASSERT_EQ(m.conflicts.size(), 2u);
  EXPECT_EQ(m.conflicts[0].place, "r.csv:4");
  EXPECT_EQ(m.conflicts[0].therePlace, "") << "against the history's own row";
  EXPECT_EQ(m.conflicts[0].there.bonus, 16);
  EXPECT_EQ(m.conflicts[1].place, "r.csv:6");
  EXPECT_EQ(m.conflicts[1].therePlace, "r.csv:2");

  const std::vector<HistoryDraw> all = merged(history, m.added);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(isoDate(all.front()), "2025-11-08");
  EXPECT_EQ(isoDate(all.back()), "2025-11-19");
  // The dates are the 8th, 12th, 15th and 19th, so the newest three begin with the 12th, still
  // oldest first. Asking for more than there are gives them all.
  EXPECT_EQ(newest(all, 3).front().day, 12);
  EXPECT_EQ(newest(all, 10).size(), 4u);

  // Additions no longer needed: an empty history takes them whole where they are in order, and
  // any other merge is the one above.
  std::vector<HistoryDraw> spent = m.added;
  EXPECT_EQ(merged({}, std::move(spent)), m.added);
  std::vector<HistoryDraw> reversed(m.added.rbegin(), m.added.rend());
  EXPECT_EQ(merged({}, std::move(reversed)), m.added) << "put in date order";
  std::vector<HistoryDraw> kept = m.added;
  EXPECT_EQ(merged(history, std::move(kept)), all);
  // Holds only if merged takes the additions by reference: a by-value parameter would be
  // move-constructed from `kept` and leave it empty.
  EXPECT_EQ(kept, m.added) << "left as it was";
}

}  // namespace
}  // namespace drawbank::history
