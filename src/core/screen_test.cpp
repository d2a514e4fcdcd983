#include "core/screen.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "core/print.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

TEST(Screen, LineEndOnRow24ScrollsRows1To24AndKeepsRow25) {
  TestMachine t;
  Screen& s = t.machine.screen;
  s.moveCursor(25, 1);
  s.write("bottom");
  s.moveCursor(1, 1);
  for (int i = 1; i <= 24; ++i) print(s, {"line " + std::to_string(i)}, i < 24 ? Ending::LineEnd : Ending::Continue);
  EXPECT_EQ(t.row(24), "line 24");
  s.lineEnd();
  EXPECT_EQ(t.row(1), "line 2");
  EXPECT_EQ(t.row(23), "line 24");
  EXPECT_EQ(t.row(24), "");
  EXPECT_EQ(t.row(25), "bottom");
  EXPECT_EQ(s.cursorRow(), 24);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, MoveCursorChecksTheGridOfTheMode) {
  struct Case {
    float mode;
    float row;
    float column;
    bool works;
  };
  const Case cases[] = {
      {0, 25, 80, true},  {0, 26, 1, false},  {0, 0, 1, false},  {0, 1, 81, false}, {12, 26, 1, true},
      {12, 30, 1, true},  {12, 31, 1, false}, {9, 26, 1, false}, {2, 26, 1, false}, {0, 24.5f, 1, true},
      {0, 25.5f, 1, false},
  };
  for (const Case& c : cases) {
    TestMachine t;
    t.machine.screen.enterMode(c.mode);
    if (c.works) {
      EXPECT_NO_THROW(t.machine.screen.moveCursor(c.row, c.column)) << c.mode << " " << c.row;
    } else {
      EXPECT_THROW(t.machine.screen.moveCursor(c.row, c.column), RuntimeFailure) << c.mode << " " << c.row;
    }
  }
}

TEST(Screen, UnknownModeAndDrawingInTextModeFail) {
  TestMachine t;
  EXPECT_THROW(t.machine.screen.enterMode(13), RuntimeFailure);
  EXPECT_THROW(t.machine.screen.plotLine(0, 0, 10, 10, 1), RuntimeFailure);
}

TEST(Screen, LinesAreClippedRoundedAndColouredByMode) {
  TestMachine t;
  Screen& s = t.machine.screen;
  s.enterMode(9);
  s.plotLine(100, 280, 100, 276.5f, 20);  // 276.5 rounds to 276, attribute above 15 is 15
  EXPECT_EQ(s.pixel(100, 280), 15);
  EXPECT_EQ(s.pixel(100, 276), 15);
  EXPECT_EQ(s.pixel(100, 275), 0);
  s.plotLine(200, 280, 200, -1000, 9);  // clipped at the top edge
  EXPECT_EQ(s.pixel(200, 0), 9);
  s.plotLine(-5, 10, 5, 10, 3);
  EXPECT_EQ(s.pixel(0, 10), 3);
  EXPECT_EQ(s.pixel(5, 10), 3);
  s.enterMode(2);
  s.plotLine(10, 10, 20, 20, 9);  // two colours: every non-zero attribute is white
  EXPECT_EQ(s.pixel(10, 10), 1);
  EXPECT_EQ(s.pixel(15, 15), 1);
  EXPECT_EQ(s.pixel(20, 20), 1);
  s.enterMode(0);
  EXPECT_FALSE(s.graphics());
}

TEST(Screen, GraphicsTextScrollsThePixelsUpOneCell) {
  TestMachine t;
  Screen& s = t.machine.screen;
  s.enterMode(9);
  s.plotLine(0, 200, 0, 200, 12);
  s.moveCursor(24, 1);
  s.lineEnd();
  EXPECT_EQ(s.pixel(0, 200 - 14), 12);
  EXPECT_EQ(s.pixel(0, 200), 0);
}

TEST(Screen, BackspaceRemovesTheCharacterBeforeTheCursor) {
  TestMachine t;
  Screen& s = t.machine.screen;
  s.write("abc");
  s.backspace();
  EXPECT_EQ(t.row(1), "ab");
  EXPECT_EQ(s.cursorColumn(), 3);
}

}  // namespace
}  // namespace drawbank
