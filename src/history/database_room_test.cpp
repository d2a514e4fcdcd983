/*
 * Enters a winning draw when the draw table already holds its thousand, with a database behind it
 * to take the overflow. FullFolder prepares the full view file, links the database room to the
 * machine and loads the table; the tests then type a draw and compare the view file, its backup,
 * the database and the table in memory.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/failure.h"
#include "draws/draw_table.h"
#include "draws/winning_entry.h"
#include "history/view.h"
#include "numpick/numpick_test_support.h"
#include "testing/test_machine.h"

namespace drawbank::history {
namespace {

// 1000 draws four days apart from 1 January 1990, as numbers2.dat holds them in the window 1950.
std::vector<HistoryDraw> thousandDraws() {
  std::vector<HistoryDraw> all;
  const std::chrono::sys_days start{std::chrono::year{1990} / 1 / 1};
  // The last date is 3996 days after the first, 10 December 2000, so the draw typed for January
  // 2001 is the newest. The first number runs from 1 to 40 and stays below 42, which keeps the six
  // different and ascending.
  for (int i = 0; i < 1000; ++i) {
    const std::chrono::year_month_day d{start + std::chrono::days{4 * i}};
    all.push_back({static_cast<int>(d.year()),
                   static_cast<int>(static_cast<unsigned>(d.month())),
                   static_cast<int>(static_cast<unsigned>(d.day())),
                   {1 + i % 40, 42, 43, 44, 45, 46},
                   47});
  }
  return all;
}

struct FullFolder {
  // The view file and the link to the room must be in place before the table is loaded from the
  // folder.
  FullFolder() : room((dir.path() / "drawbank.db").string(), YearWindow{1950}) {
    t.machine.settings.years.first = 1950;
    t.dir.write("numbers2.dat", viewText(thousandDraws(), YearWindow{1950}));
    t.machine.fullFileStore = &room;
    loadDrawTable(t.machine, state.draws);
  }
  // Declared before the room, since members are built in this order and the room's path comes from
  // this folder; it also outlives the room.
  testing::TempDir dir;
  testing::TestMachine t;
  Numpick state;
  DatabaseRoom room;
};

// The draw of 10 January 2001 typed, confirmed, and no more.
constexpr const char* kTyped = "1\n10\n1\n5\n14\n23\n31\n40\n49\n2\n\nN\n";

TEST(DatabaseRoom, TheEntryAtAThousandDrawsStoresTheDrawAndTheOldestLeavesTheView) {
  FullFolder f;
  f.t.type(kTyped);
  winningNumbersEntry(f.t.machine, f.state.draws);
  EXPECT_EQ(f.t.transcript().find("The database is full"), std::string::npos);
  EXPECT_TRUE(
      f.t.transcript().ends_with("Is the above correct [Y]es  No  Quit [Y default] : ? \n\n"
                                 "Any more winning numbers ??? [Y] or No [Y default] ? N\n"))
      << "as after any stored draw";
  std::vector<HistoryDraw> expected = thousandDraws();
  expected.push_back({2001, 1, 10, {5, 14, 23, 31, 40, 49}, 2});
  EXPECT_EQ(f.t.dir.read("numbers2.dat"), viewText(expected, YearWindow{1950}));
  EXPECT_EQ(allDraws((f.dir.path() / "drawbank.db").string()), expected) << "the oldest kept in the database";
  EXPECT_EQ(f.t.dir.read("numbers2.dat.bak"), viewText(thousandDraws(), YearWindow{1950}));
  // The table stays at 1000 while the database holds 1001.
  EXPECT_EQ(f.state.draws.count, 1000);
  EXPECT_EQ(f.state.draws.last.monthName, "January");
  EXPECT_EQ(f.state.draws.last.fields[Year], 2001.0f);
}

TEST(DatabaseRoom, ADateTheDatabaseHoldsWithOtherNumbersIsNotStored) {
  FullFolder f;
  f.t.type(kTyped);
  winningNumbersEntry(f.t.machine, f.state.draws);
  const std::string view = f.t.dir.read("numbers2.dat");
  // The same date again with another bonus: refused, nothing changed.
  testing::TestMachine again;
  // A second machine starts from the view the first one left and shares its room, so the database
  // already holds the date with bonus 2 when bonus 3 is typed.
  again.dir.write("numbers2.dat", view);
  again.machine.settings.years.first = 1950;
  again.machine.fullFileStore = &f.room;
  Numpick state;
  loadDrawTable(again.machine, state.draws);
  again.type("1\n10\n1\n5\n14\n23\n31\n40\n49\n3\n\nN\n");
  EXPECT_THROW(winningNumbersEntry(again.machine, state.draws), RuntimeFailure);
  EXPECT_EQ(again.dir.read("numbers2.dat"), view);
  EXPECT_EQ(allDraws((f.dir.path() / "drawbank.db").string()).size(), 1001u);
}

}  // namespace
}  // namespace drawbank::history
