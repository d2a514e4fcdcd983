/*
 * Drives numpick with typed keys and data files held by a test machine, then checks the screen
 * rows, the transcript, the exit status and the state left behind. Most tests write vidsel.dat and
 * numbers2.dat, queue the keys, run the program and look at where it stopped. A run whose keys
 * give out stops at that point, which lets a test examine the menu or a feature's first effects.
 * The failure tests follow one path: the reason goes to the caller, the fixed error screen
 * appears, and the end sequence comes after it.
 */
#include "numpick/numpick.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "numpick/numpick_test_support.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

// The two pauses differ in the capital S and in the number of dots, so neither text can be found
// inside the other and a match tells which screen was shown.
constexpr const char* kErrorPause = "Press the Spacebar to continue ...";
constexpr const char* kEndPause = "Press the spacebar to continue ....";

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The second draw, 3 5 92, is the last in the file, so the title must name March 5 1992 and not
// the date of the first.
TEST(Numpick, TitleScreenLayout) {
  TestMachine t;
  t.dir.write("vidsel.dat", " 1 \r\n");
  t.dir.write("numbers2.dat", "  1  2 91  1  2  3  4  5  6  7 \r\n  3  5 92  3 12 25 33 41 47  9 \r\n");
  Numpick state;
  auto run = testing::runNumpickWith(t, state);  // stops at the menu: no keys
  EXPECT_TRUE(run.keysRanOut);
  const char* rows[] = {
      "",
      "Drawbank Package   Version 5.01b",
      "------------------------------------------------------",
      "",
      "Release Date : March 5 1992",
      "Numbers Database Updated to : March 5  1992",
      "",  // credit lines: checked below
      "",
      "",
      "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
      "%%%   [A]  Enter winning numbers   [B]  Search and Print Menus   %%%",
      "%%%   [C]  Use 14 number system    [D]  Pick random numbers      %%%",
      "%%%   [E]  Initialize data files   [F]  Bargraph Menu            %%%",
      "%%%   [G]  Special date bargraphs  [H]  End Program              %%%",
      "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
      "",
      "Your choice is :",
  };
  // Screen rows count from 1 and the array from 0, hence r - 1.
  for (int r = 1; r <= 17; ++r) {
    if (r == 7 || r == 8) {
      EXPECT_FALSE(t.row(r).empty()) << "credit line " << r;
      continue;
    }
    EXPECT_EQ(t.row(r), rows[r - 1]) << "row " << r;
  }
  // The rows above are compared without their trailing blanks; rowText keeps them, so this line
  // also checks the blank printed after the year.
  EXPECT_EQ(t.machine.screen.rowText(6).substr(0, 44), "Numbers Database Updated to : March 5  1992 ");
  EXPECT_EQ(t.machine.screen.cursorRow(), 17);
  // The question is 17 characters long with its final blank, so typing begins in column 18.
  EXPECT_EQ(t.machine.screen.cursorColumn(), 18);
  EXPECT_EQ(state.draws.count, 2);
}

// An empty draw file is a valid start: the table has no draws and the title shows an empty month
// with day 0 and year 0.
TEST(Numpick, EmptyDrawFileShowsTheEmptyDraw) {
  TestMachine t;
  t.dir.write("vidsel.dat", "2");  // no blanks, no line end
  t.dir.write("numbers2.dat", "");
  Numpick state;
  testing::runNumpickWith(t, state);
  EXPECT_EQ(t.machine.screen.rowText(6).substr(0, 36), "Numbers Database Updated to :  0  0 ");
  EXPECT_EQ(state.menu.display.adapter, DisplayAdapter::Ega);
}

// A letter counts only as the whole answer: "AB" and "help" start with or contain menu letters and
// still end the program.
TEST(Numpick, AnswersThatEndTheProgram) {
  for (const char* answer : {"", "H", "h", "I", "X", "AB", "help", "  h  ", "\"\""}) {
    TestMachine t;
    t.dir.write("vidsel.dat", " 0 \r\n");
    t.dir.write("numbers2.dat", "");
    t.type(std::string(answer) + "\nq\n ");  // other keys do nothing at the pause
    Numpick state;
    // Values no answer here may change: neither the menu's default nor what C and F set.
    state.menu.generatorMode = GeneratorMode::RandomSets;
    // Differs from AllDraws, which F would set, so a wrongly chosen chart feature would show in
    // the check below.
    state.frequency.chartFlag = ChartScope::Range;
    auto run = testing::runNumpickWith(t, state);
    EXPECT_EQ(run.status, 0) << "answer [" << answer << "]";
    EXPECT_EQ(t.row(2), "Program Guarantee") << "answer [" << answer << "]";
    EXPECT_EQ(t.row(10), "Thanks for using Drawbank Package Version 5.01b");
    EXPECT_EQ(t.row(12), kEndPause);
    // Nothing left in the queue shows that the pause took the q and the Enter and went on only at
    // the space.
    EXPECT_TRUE(t.keyboard.keys.empty());
    EXPECT_EQ(state.menu.generatorMode, GeneratorMode::RandomSets);
    EXPECT_EQ(state.frequency.chartFlag, ChartScope::Range);
  }
}

// The display mode is read before the "Initializing" line is printed and the draws after it, so
// `initializing` tells which of the two files stopped the start.
TEST(Numpick, StartUpFailuresShowTheErrorScreen) {
  struct Case {
    const char* name;
    const char* vidsel;  // nullptr: missing
    const char* draws;
    bool initializing;  // the "Initializing" line was printed first
  };
  const Case cases[] = {
      {"display-mode file missing", nullptr, "", false},
      {"display-mode file empty", "", "", false},
      {"draw file missing", " 1 \r\n", nullptr, true},
      {"draw file ends inside a draw", " 1 \r\n", "  3  5 92  3 12\r\n", true},
      {"trailing empty line", " 1 \r\n", "  3  5 92  3 12 25 33 41 47  9 \r\n\r\n", true},
  };
  for (const Case& c : cases) {
    TestMachine t;
    if (c.vidsel) t.dir.write("vidsel.dat", c.vidsel);
    if (c.draws) t.dir.write("numbers2.dat", c.draws);
    // The second space answers the end sequence, which follows the error screen.
    t.type("\n  ");  // Enter does nothing at the error pause; the first space continues
    Numpick state;
    auto run = testing::runNumpickWith(t, state);
    EXPECT_EQ(run.status, 1) << c.name;
    // The second line end belongs to the empty line printed after the message.
    EXPECT_EQ(contains(t.transcript(), "Initializing Program .... Please Stand Bye ....\n\n"), c.initializing)
        << c.name;
    // The form feed is the screen being cleared for the end sequence, directly after the pause
    // line.
    EXPECT_TRUE(contains(t.transcript(), std::string(kErrorPause) + "\n\f")) << c.name;
    EXPECT_FALSE(contains(t.transcript(), "Your choice is : ")) << c.name;
    EXPECT_EQ(t.row(12), kEndPause) << c.name;
  }
}

// Calls the screen directly, without a run around it, so a single space is enough. The text fills
// 21 rows, with the pause in the last and row 22 left empty.
TEST(Numpick, ErrorScreenLines) {
  TestMachine t;
  t.type(" ");
  errorScreen(t.machine);
  // Read with rowText because the line ends in a blank, the 67th character.
  EXPECT_EQ(t.machine.screen.rowText(9).substr(0, 67),
            "If you are trying to read the chart, and get this error, then make ");
  EXPECT_EQ(t.row(4), "tried to read a non-existant file.");
  EXPECT_EQ(t.row(21), kErrorPause);
  EXPECT_EQ(t.row(22), "");
}

// Covers failures at start-up and failures inside a feature. The two display-mode cases get past
// the menu first, since the number is judged only when a chart is asked for.
TEST(Numpick, WhatFailedIsHandedToTheCaller) {
  struct Case {
    const char* name;
    const char* vidsel;  // nullptr: missing
    const char* draws;   // nullptr: missing
    const char* keys;
    bool printerFails;
    std::string failure;
  };
  std::string thousand;
  // 1001 draws are one more than the table holds. The case below keeps a pointer into this string,
  // so it must not change after the table of cases is built.
  for (int i = 0; i < 1001; ++i) thousand += "  1  2 91  1  2  3  4  5  6  7 \r\n";
  const Case cases[] = {
      {"display-mode file missing", nullptr, "", " ", false, "vidsel.dat: No such file or directory"},
      {"display-mode file empty", "", "", " ", false, "vidsel.dat: the file is empty (vidsel writes it)"},
      {"draw file missing", " 0 \r\n", nullptr, " ", false, "numbers2.dat: No such file or directory"},
      {"draw cut short", " 0 \r\n", "  3  5 92  3 12\r\n", " ", false,
       "numbers2.dat: the file ends inside draw 1 (a draw is ten numbers)"},
      {"trailing empty line", " 0 \r\n", "  3  5 92  3 12 25 33 41 47  9 \r\n\r\n", " ", false,
       "numbers2.dat: the file ends inside draw 2 (a draw is ten numbers)"},
      {"too many draws", " 0 \r\n", thousand.c_str(), " ", false,
       "numbers2.dat: more than 1000 draws, the most the table has room for"},
      {"printer", " 0 \r\n", "", "B\nB\ny\nA\n ", true, "printer not ready"},
      {"display mode 5", " 5 \r\n", "", "F\nA\n ", false,
       "vidsel.dat: the display mode 5 is not 0, 1, 2 or 3 (vidsel chooses one)"},
      {"display mode 2.5", " 2.5 \r\n", "", "G\n1\n1\n1\n1\nH\n ", false,
       "vidsel.dat: the display mode 2.5 is not 0, 1, 2 or 3 (vidsel chooses one)"},
      {"no failure", " 0 \r\n", "", "H\n ", false, ""},
  };
  for (const Case& c : cases) {
    TestMachine t;
    if (c.vidsel) t.dir.write("vidsel.dat", c.vidsel);
    if (c.draws) t.dir.write("numbers2.dat", c.draws);
    if (c.printerFails) t.printer.failAtWrite = 1;
    // The last space in a failing case's keys answers the error screen and the one added here the
    // end sequence. The case without a failure needs only the first.
    t.type(std::string(c.keys) + " ");
    Numpick state;
    // A marker that no failure would write, so a run without one can be shown to leave the
    // caller's string alone.
    std::string failure = "untouched";
    int status = runNumpick(t.machine, state, &failure);
    const std::string& expected = c.failure;
    EXPECT_EQ(failure, c.failure.empty() ? "untouched" : expected) << c.name;
    EXPECT_EQ(status, c.failure.empty() ? 0 : 1) << c.name;
    // The error screen itself stays the one fixed screen.
    EXPECT_EQ(contains(t.transcript(), kErrorPause), !c.failure.empty()) << c.name;
    // An empty text is found in every string, so the case without a failure has to skip this
    // check.
    if (!expected.empty()) {
      EXPECT_FALSE(contains(t.transcript(), expected)) << c.name;
    }
  }
}

// A display whose picture of the first graphics screen cannot be made, as when the
// terminal's picture encoder fails.
struct PictureFailingDisplay : Display {
  void update(const Screen& s) override {
    if (s.graphics() && !failed) {
      // Set before the throw, because the error screen and the end sequence are drawn through this
      // same display and must get through.
      failed = true;
      throw RuntimeFailure("the sixel encoder failed");
    }
  }
  void beep() override {}
  bool failed = false;
};

TEST(Numpick, APictureThatCannotBeMadeShowsTheErrorScreenThenTheEnd) {
  TestMachine t;
  PictureFailingDisplay display;
  // Built by hand to put the failing display in place of the test machine's own; the other devices
  // are shared with it.
  Machine m(t.keyboard, display, t.printer, t.clock, t.launcher, t.dir);
  m.screen.keepTranscript(true);
  t.dir.write("vidsel.dat", " 1 \r\n");
  t.dir.write("numbers2.dat", "  3  5 92  3 12 25 33 41 47  9 \r\n");
  t.type("F\nA\n  ");
  Numpick state;
  std::string failure;
  EXPECT_EQ(runNumpick(m, state, &failure), 1);
  EXPECT_TRUE(display.failed);
  EXPECT_EQ(failure, "the sixel encoder failed");
  const std::string& out = m.screen.transcript();
  size_t error = out.find("There is something wrong with what you have input.");
  ASSERT_NE(error, std::string::npos);
  // Searching from the error text onwards proves the order of the two screens, not just that both
  // appeared.
  EXPECT_NE(out.find("Program Guarantee", error), std::string::npos);
  EXPECT_TRUE(t.keyboard.keys.empty());
}

// The mode or scope has to be in the state before the feature asks its first question, as no keys
// follow the menu answer and the run stops there.
TEST(Numpick, MenuLettersSetTheirModesFirst) {
  using G = GeneratorMode;
  using S = ChartScope;
  struct Case {
    const char* answer;
    GeneratorMode modeBefore;
    GeneratorMode generatorMode;
    ChartScope chartFlag;
  };
  // Each answer starts from a generator mode it has to change, or that it must leave.
  const Case cases[] = {{"C", G::RandomSets, G::FourteenNumbers, S::Unset},
                        {"d", G::FourteenNumbers, G::RandomSets, S::Unset},
                        {"F", G::RandomSets, G::RandomSets, S::AllDraws},
                        {"g", G::RandomSets, G::RandomSets, S::Range}};
  for (const Case& c : cases) {
    TestMachine t;
    t.dir.write("vidsel.dat", " 0 \r\n");
    t.dir.write("numbers2.dat", "");
    t.type(std::string(c.answer) + "\n");
    Numpick state;
    state.menu.generatorMode = c.modeBefore;
    testing::runNumpickWith(t, state);
    EXPECT_EQ(state.menu.generatorMode, c.generatorMode) << c.answer;
    EXPECT_EQ(state.frequency.chartFlag, c.chartFlag) << c.answer;
  }
}

}  // namespace
}  // namespace drawbank
