/*
 * Runs the emptying of the draw file with typed answers and checks the screen, the file, its
 * backup and the table in memory. The test directory keeps a log of file operations, which lets a
 * test check their order as well as their result. Other tests limit the room on the disk or make
 * the file unusable, and expect a failure that leaves the draws in place. One test runs the whole
 * program twice to show what the title screen says before and after a restart.
 */
#include "draws/initialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "core/failure.h"
#include "draws/draw_table.h"
#include "numpick/numpick_test_support.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

// 33 bytes with the line end, so two of these lines make the 66 bytes counted in the test of the
// full disk.
constexpr const char* kDrawLine = "  3  5 92  3 12 25 33 41 47  9 \r\n";

TEST(InitializeDataFiles, TheScreen) {
  TestMachine t;
  t.dir.write("numbers2.dat", kDrawLine);
  Numpick state;
  t.type("N\n");
  initializeDataFiles(t.machine);
  EXPECT_EQ(t.transcript(),
            "\f\nInitialize data files\n\n"
            "This option clears all of the data files for the winning Drawbank\n"
            "numbers. Are you sure you want to do this ??? \n\n"
            "Are you sure you want to do this [Y]es or [N]o : N\n");
}

TEST(InitializeDataFiles, OnlyTheYesAnswersEmptyTheFile) {
  struct Case {
    const char* answer;
    bool empties;
  };
  // The answer must match one of the listed spellings exactly, so "yes" in small letters empties
  // nothing. Blanks around a plain answer are dropped, but quotes keep the blank in "Y ", which
  // then matches no spelling.
  const Case cases[] = {{"YES", true},   {"Yes", true},  {"yES", true},    {"Y", true}, {"y", true},
                        {"  y  ", true}, {"yes", false}, {"N", false},     {"", false}, {"no", false},
                        {"YEs", false},  {"ye", false},  {"\"Y \"", false}};
  for (const Case& c : cases) {
    TestMachine t;
    t.dir.write("numbers2.dat", std::string(kDrawLine) + kDrawLine);
    Numpick state;
    // Loaded before the file is emptied, so that the count of 2 below can only come from the
    // table's own copy.
    loadDrawTable(t.machine, state.draws);
    t.type(std::string(c.answer) + "\n");
    initializeDataFiles(t.machine);
    EXPECT_EQ(t.dir.read("numbers2.dat"), c.empties ? "" : std::string(kDrawLine) + kDrawLine)
        << "answer '" << c.answer << "'";
    EXPECT_EQ(state.draws.count, 2) << "the table keeps its draws: '" << c.answer << "'";
    EXPECT_EQ(state.draws.last.monthName, "March") << c.answer;
  }
}

TEST(InitializeDataFiles, AnEmptyOrMissingFileEndsEmpty) {
  for (bool present : {true, false}) {
    TestMachine t;
    if (present) t.dir.write("numbers2.dat", "");
    Numpick state;
    t.type("y\n");
    initializeDataFiles(t.machine);
    // A missing file is created by opening it for append, so after a yes the file exists in both
    // cases.
    EXPECT_TRUE(t.dir.exists("numbers2.dat")) << present;
    EXPECT_EQ(t.dir.read("numbers2.dat"), "") << present;
  }
}

// What the file held stays as numbers2.dat.bak, on disk before the file is emptied.
TEST(InitializeDataFiles, WhatTheFileHeldIsKeptAsTheBackup) {
  // Must outlive the cases, which hold only pointers into its characters.
  const std::string twoDraws = std::string(kDrawLine) + kDrawLine;
  struct Case {
    const char* name;
    const char* file;  // nullptr: missing
    const char* backup;
    std::string backupAfter;  // "": none
  };
  const Case cases[] = {
      {"two draws, no backup before", twoDraws.c_str(), nullptr, twoDraws},
      {"two draws replace the previous backup", twoDraws.c_str(), "older draws\r\n", twoDraws},
      {"an empty file keeps the previous backup", "", "older draws\r\n", "older draws\r\n"},
      {"a missing file makes none", nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    TestMachine t;
    if (c.file) t.dir.write("numbers2.dat", c.file);
    if (c.backup) t.dir.write("numbers2.dat.bak", c.backup);
    t.type("Y\n");
    initializeDataFiles(t.machine);
    EXPECT_EQ(t.dir.read("numbers2.dat"), "") << c.name;
    EXPECT_TRUE(t.dir.exists("numbers2.dat")) << c.name;
    EXPECT_EQ(t.dir.exists("numbers2.dat.bak"), !c.backupAfter.empty()) << c.name;
    EXPECT_EQ(t.dir.read("numbers2.dat.bak"), c.backupAfter) << c.name;
    // The backup is written under this name first and then renamed, so nothing may be left under
    // it.
    EXPECT_FALSE(t.dir.exists("numbers2.dat.bak.part")) << c.name;
    // Only a file with something in it makes a backup, so only then is there an order to check.
    if (c.file && *c.file) {
      // The backup written, synced and in place, its name synced, and only then the emptying.
      const std::deque<std::string>& log = t.dir.log;
      // The position of the first such entry; one that is not in the log gives the log's size,
      // which is larger than any real position.
      auto at = [&](const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
      };
      EXPECT_LT(at("lock numbers2.dat"), at("open numbers2.dat.bak.part create")) << c.name;
      EXPECT_LT(at("sync numbers2.dat.bak.part"), at("rename numbers2.dat.bak.part numbers2.dat.bak"))
          << c.name;
      EXPECT_LT(at("rename numbers2.dat.bak.part numbers2.dat.bak"), at("sync folder")) << c.name;
      EXPECT_LT(at("sync folder"), at("truncate numbers2.dat 0")) << c.name;
      // Proves that the emptying is in the log at all, and with it each step that the checks above
      // place before it.
      EXPECT_LT(at("truncate numbers2.dat 0"), static_cast<long>(log.size())) << c.name;
    }
  }
}

// A backup that cannot be written leaves the draws where they are.
TEST(InitializeDataFiles, NoBackupNoEmptying) {
  // The backup needs 66 bytes. With no room it fails at once, with 20 bytes it fails partway, and
  // neither may touch the draws or the older backup.
  for (long long room : {0LL, 20LL}) {
    TestMachine t;
    t.dir.write("numbers2.dat", std::string(kDrawLine) + kDrawLine);
    t.dir.write("numbers2.dat.bak", "older\r\n");
    t.dir.room = 66 + 7 + room;  // the files there, and `room` bytes more
    t.type("Y\n");
    EXPECT_THROW(initializeDataFiles(t.machine), RuntimeFailure) << room;
    EXPECT_EQ(t.dir.read("numbers2.dat"), std::string(kDrawLine) + kDrawLine) << room;
    EXPECT_EQ(t.dir.read("numbers2.dat.bak"), "older\r\n") << room;
    EXPECT_FALSE(t.dir.exists("numbers2.dat.bak.part")) << room;
  }
}

TEST(InitializeDataFiles, TheTitleScreenShowsTheOldDateUntilTheNextStart) {
  TestMachine t;
  t.dir.write("vidsel.dat", " 1 \r\n");
  t.dir.write("numbers2.dat", kDrawLine);
  // Goes through the main menu, so the table was loaded at the start of the run and still holds
  // the March draw once the file is empty.
  t.type("E\nyES\nH\n ");
  Numpick state;
  EXPECT_EQ(testing::runNumpickWith(t, state).status, 0);
  EXPECT_EQ(t.dir.read("numbers2.dat"), "");
  const std::string& seen = t.transcript();
  // The search starts here because the title screen drawn at the start shows the same date and
  // would satisfy it.
  size_t afterEmptying = seen.find("[N]o : yES\n");
  ASSERT_NE(afterEmptying, std::string::npos);
  EXPECT_NE(seen.find("Numbers Database Updated to : March 5  1992 \n", afterEmptying), std::string::npos);

  // A second machine given the emptied file, with a fresh state, stands for the next start: no
  // month name, and 0 for day and year.
  TestMachine restart;
  restart.dir.write("vidsel.dat", " 1 \r\n");
  restart.dir.write("numbers2.dat", t.dir.read("numbers2.dat"));
  restart.type("H\n ");
  Numpick fresh;
  EXPECT_EQ(testing::runNumpickWith(restart, fresh).status, 0);
  EXPECT_NE(restart.transcript().find("Numbers Database Updated to :  0  0 \n"), std::string::npos);
}

TEST(InitializeDataFiles, ADirectoryInPlaceOfTheFileFails) {
  TestMachine t;
  t.dir.makeFolder("numbers2.dat");
  Numpick state;
  t.type("Y\n");
  EXPECT_THROW(initializeDataFiles(t.machine), RuntimeFailure);
}

TEST(InitializeDataFiles, AReadOnlyFileFails) {
  Numpick state;
  TestMachine readOnly;
  readOnly.dir.write("numbers2.dat", kDrawLine);
  readOnly.dir.makeReadOnly("numbers2.dat");
  readOnly.type("Y\n");
  EXPECT_THROW(initializeDataFiles(readOnly.machine), RuntimeFailure);
  // The failure must come before any change: the line is still there, byte for byte.
  EXPECT_EQ(readOnly.dir.read("numbers2.dat"), kDrawLine);
}

}  // namespace
}  // namespace drawbank
