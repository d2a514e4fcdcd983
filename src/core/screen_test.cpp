/*
 * Checks the screen's text grid, cursor, scrolling and pixel canvas through its public operations.
 * The two faster drawing ways are compared with slower ones: plotColumns with one plotLine for
 * each column, and plotLine with a reference that divides for every pixel. Those comparisons cover
 * whole canvases, so a stray pixel anywhere fails them. A mode must be entered before anything is
 * drawn, because a screen starts in text mode, and entering a mode clears what was there.
 */
#include "core/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/print.h"
#include "core/value.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

// The scrolling area is every row but the last, so row 25 is reached only by moving the cursor
// there.
TEST(Screen, LineEndOnRow24ScrollsRows1To24AndKeepsRow25) {
  TestMachine t;
  Screen& s = t.machine.screen;
  s.moveCursor(25, 1);
  s.write("bottom");
  s.moveCursor(1, 1);
  // The last line is printed without a line end, so the rows can be checked full before the one
  // scroll below.
  for (int i = 1; i <= 24; ++i)
    print(s, {"line " + std::to_string(i)}, i < 24 ? Ending::LineEnd : Ending::Continue);
  EXPECT_EQ(t.row(24), "line 24");
  s.lineEnd();
  EXPECT_EQ(t.row(1), "line 2");
  EXPECT_EQ(t.row(23), "line 24");
  EXPECT_EQ(t.row(24), "");
  EXPECT_EQ(t.row(25), "bottom");
  EXPECT_EQ(s.cursorRow(), 24);
  EXPECT_EQ(s.cursorColumn(), 1);
}

// The limit on rows comes from the mode: 30 in mode 12 and 25 in the others.
TEST(Screen, MoveCursorChecksTheGridOfTheMode) {
  struct Case {
    float mode;
    float row;
    float column;
    bool works;
  };
  // Halves round to the even number before the check, so row 24.5 is row 24 and works, while 25.5
  // becomes 26 and fails.
  const Case cases[] = {
      {0, 25, 80, true}, {0, 26, 1, false},   {0, 0, 1, false},     {0, 1, 81, false},
      {12, 26, 1, true}, {12, 30, 1, true},   {12, 31, 1, false},   {9, 26, 1, false},
      {2, 26, 1, false}, {0, 24.5f, 1, true}, {0, 25.5f, 1, false},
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

// The failed enterMode leaves the mode as it was, so the line is still tried on the text screen.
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
  // The ends are given from the bottom up. They are put in order before clipping, so the part on
  // the screen is drawn down from row 0.
  s.plotLine(200, 280, 200, -1000, 9);  // clipped at the top edge
  EXPECT_EQ(s.pixel(200, 0), 9);
  s.plotLine(-5, 10, 5, 10, 3);
  EXPECT_EQ(s.pixel(0, 10), 3);
  EXPECT_EQ(s.pixel(5, 10), 3);
  // Entering the mode empties the canvas, so pixels of the earlier lines cannot satisfy the checks
  // that follow.
  s.enterMode(2);
  s.plotLine(10, 10, 20, 20, 9);  // two colours: every non-zero attribute is white
  EXPECT_EQ(s.pixel(10, 10), 1);
  EXPECT_EQ(s.pixel(15, 15), 1);
  EXPECT_EQ(s.pixel(20, 20), 1);
  s.enterMode(0);
  EXPECT_FALSE(s.graphics());
}

// A bar as columns set a row at a time: the pixels of the vertical lines one by one, over
// bars inside, across and beyond every edge, with halves, reversed ends, and on every mode.
TEST(Screen, ColumnsSetThePixelsOfTheirVerticalLines) {
  struct Case {
    const char* name;
    float x1, x2, y1, y2, attribute;
  };
  // Both ways must round alike: 10.5 to 14.5 covers columns 10 to 14, and 20.5 to 31.5 covers rows
  // 20 to 32. The black bar is last because it needs the first bar under it.
  const Case cases[] = {
      {"a chart's bar", 96, 102, 440, 120, 9},
      {"top above the foot", 200, 206, 100, 300, 12},
      {"one pixel high", 300, 306, 250, 250, 4},
      {"one column", 5, 5, 10, 40, 20},
      {"past the left edge", -3, 3, 50, 60, 3},
      {"past the right edge", 636, 645, 50, 60, 7},
      {"past the top and the foot", 400, 402, -1000, 5000, 14},
      {"wholly off to the left", -20, -10, 5, 9, 2},
      {"wholly below", 10, 12, 900, 950, 2},
      {"halves round to even", 10.5f, 14.5f, 20.5f, 31.5f, 5.5f},
      {"left end beyond the right", 50, 40, 5, 9, 6},
      {"black over a bar", 96, 102, 300, 200, 0},
  };
  // The canvases are 480, 350 and 200 pixels high, so a bar that fits in mode 12 is clipped at the
  // foot in the others.
  for (const float mode : {12.0f, 9.0f, 2.0f}) {
    TestMachine columns, lines;
    Screen &a = columns.machine.screen, &b = lines.machine.screen;
    a.enterMode(mode);
    b.enterMode(mode);
    for (const Case& c : cases) {
      a.plotColumns(c.x1, c.x2, c.y1, c.y2, c.attribute);
      // The ends are rounded before counting, as plotColumns does. With the left end beyond the
      // right the loop draws nothing, and plotColumns must do the same.
      for (long long x = roundIndex(c.x1); x <= roundIndex(c.x2); ++x)
        b.plotLine(static_cast<float>(x), c.y1, static_cast<float>(x), c.y2, c.attribute);
      // The canvases are not cleared between cases, so each comparison also covers all bars drawn
      // so far.
      EXPECT_TRUE(a.pixels() == b.pixels()) << c.name << ", mode " << mode;
    }
  }
  TestMachine t;
  EXPECT_THROW(t.machine.screen.plotColumns(0, 6, 0, 10, 1), RuntimeFailure);
}

// The line as it was first drawn: every pixel placed by a wide division, rounded halves away
// from zero. The stepped line must set exactly these pixels.
void referenceLine(std::vector<std::uint8_t>& pixels, const ModeInfo& mode, float x1, float y1, float x2,
                   float y2, float attribute) {
  long long a = roundIndex(attribute);
  const std::uint8_t colour =
      mode.topAttribute == 1 ? (a != 0 ? 1 : 0) : static_cast<std::uint8_t>(std::clamp<long long>(a, 0, 15));
  long long ax = roundIndex(x1), ay = roundIndex(y1), bx = roundIndex(x2), by = roundIndex(y2);
  const long long w = mode.width, h = mode.height;
  long long dx = bx - ax, dy = by - ay;
  // A line at exactly 45 degrees is not steep and is walked along x.
  bool steep = std::llabs(dy) > std::llabs(dx);
  long long m1 = steep ? ay : ax, m2 = steep ? by : bx;
  long long n1 = steep ? ax : ay, n2 = steep ? bx : by;
  // Both pairs are swapped together, so each end keeps its own minor coordinate while t only
  // rises.
  if (m1 > m2) {
    std::swap(m1, m2);
    std::swap(n1, n2);
  }
  long long limit = steep ? h : w;
  // Only the major axis is clipped here. The minor coordinate can leave the screen and come back
  // into it, so it is checked pixel by pixel.
  for (long long t = std::max(m1, 0LL); t <= std::min(m2, limit - 1); ++t) {
    long long n = n1;
    // A single point has m1 equal to m2, and the division would be by zero.
    if (m2 != m1) {
      long double f = static_cast<long double>(t - m1) / static_cast<long double>(m2 - m1);
      // The offset from n1 is rounded, not the final coordinate. From (0, 10) to (2, 9) the offset
      // at t = 1 is -0.5, which rounds to -1 and gives 9, where rounding 9.5 itself would give 10.
      n = n1 + static_cast<long long>(std::llround(static_cast<long double>(n2 - n1) * f));
    }
    long long x = steep ? n : t, y = steep ? t : n;
    if (x >= 0 && y >= 0 && x < w && y < h) pixels[static_cast<size_t>(y * w + x)] = colour;
  }
}

// Many scrolls turn the rows round more than once: every row still shows its own line, and
// rows written in place afterwards land where they are seen.
TEST(Screen, RowsStayInOrderOverManyScrolls) {
  for (int mode : {0, 12}) {
    TestMachine t;
    Screen& s = t.machine.screen;
    s.enterMode(static_cast<float>(mode));
    const int last = s.rows();
    s.moveCursor(static_cast<float>(last), 1);
    s.write("bottom");
    s.moveCursor(1, 1);
    // In mode 0 the first 23 line ends only move the cursor and the other 77 scroll, more than
    // three turns of the 24 rows. In mode 12 it is 72 scrolls over 29 rows.
    for (int i = 1; i <= 100; ++i) print(s, {"line " + std::to_string(i)});
    for (int r = 1; r < last - 1; ++r)
      EXPECT_EQ(t.row(r), "line " + std::to_string(100 - (last - 2) + r)) << "mode " << mode << ", row " << r;
    EXPECT_EQ(t.row(last - 1), "") << "mode " << mode;
    EXPECT_EQ(t.row(last), "bottom") << "mode " << mode;
    std::string third = t.row(3);
    // Index 4 is column 5, the blank between "line" and its number.
    third[4] = 'X';
    s.moveCursor(3, 5);
    s.write("X");
    EXPECT_EQ(t.row(3), third) << "mode " << mode;
    // The row above must be untouched, which would fail if the write used a row's place from
    // before the scrolls.
    EXPECT_EQ(t.row(2), "line " + std::to_string(100 - (last - 2) + 2)) << "mode " << mode;
  }
}

TEST(Screen, SteppedLinesSetTheSamePixelsAsTheWideDivision) {
  struct Ends {
    float x1, y1, x2, y2;
  };
  // The fixed seed lets a failure be repeated with the same lines.
  std::mt19937 random(20261225);
  auto within = [&random](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  auto whole = [&random](int low, int high) {
    return static_cast<float>(std::uniform_int_distribution<int>(low, high)(random));
  };
  // A named way of making random lines, each family aimed at a different path or edge case of
  // plotLine.
  struct Family {
    const char* name;
    std::function<Ends()> make;
  };
  const Family families[] = {
      // The bars and scale lines of the charts: whole columns, heights with halves.
      {"chart bars",
       [&] {
         // The column is the same at both ends, so plotLine takes its way for lines along an axis.
         // The upper end can lie above the screen.
         float x = whole(0, 639), base = whole(150, 479);
         return Ends{x, base, x, base - whole(0, 300) - (random() % 2 ? 0.5f : 0.0f)};
       }},
      {"chart scale lines",
       [&] {
         float y = whole(0, 479) + (random() % 2 ? 0.5f : 0.0f);
         return Ends{whole(0, 100), y, whole(500, 639), y};
       }},
      // Whole ends on the screen: many exact halves (even spans).
      {"whole ends",
       [&] {
         return Ends{whole(0, 639), whole(0, 479), whole(0, 639), whole(0, 479)};
       }},
      {"short steps",
       [&] {
         // Steps of at most 6 often give single points, 45 degree lines and very short spans.
         float x = whole(0, 639), y = whole(0, 479);
         return Ends{x, y, x + whole(-6, 6), y + whole(-6, 6)};
       }},
      {"fractional ends",
       [&] {
         return Ends{within(-50, 700), within(-50, 530), within(-50, 700), within(-50, 530)};
       }},
      {"ends far outside",
       [&] {
         // These ends are far off the screen but below 2^24, so the walk still steps, starting
         // from a large remainder at the first visible pixel.
         return Ends{within(-5e4f, 5e4f), within(-5e4f, 5e4f), within(-5e4f, 5e4f), within(-5e4f, 5e4f)};
       }},
      {"ends past 2^24",
       [&] {
         // Ends beyond 16777216 in size make plotLine divide for every pixel instead of stepping.
         return Ends{within(-4e7f, 4e7f), whole(-10, 490), within(-4e7f, 4e7f), whole(0, 479)};
       }},
      {"ends at the saturated edge",
       [&] {
         // 1e30 does not fit in a 64-bit integer, so this family relies on the limit that
         // roundIndex sets.
         return Ends{-1e30f, whole(0, 479), 1e30f, whole(0, 479)};
       }},
  };
  for (int mode : {12, 9, 2}) {
    TestMachine t;
    Screen& s = t.machine.screen;
    s.enterMode(static_cast<float>(mode));
    // Taken right after the mode is entered, this is an empty canvas of the right size for the
    // reference.
    std::vector<std::uint8_t> expected = s.pixels();
    for (const Family& family : families) {
      // Each family draws 40 batches of 50 lines, and the canvases are compared once a batch,
      // because a comparison reads up to 307200 pixels.
      for (int batch = 0; batch < 40; ++batch) {
        std::vector<Ends> lines;
        for (int i = 0; i < 50; ++i) {
          const Ends e = family.make();
          // The colours run from 1 to 15 and never reach 0, since a black line on an empty canvas
          // would hide a wrong pixel.
          const float colour = static_cast<float>(1 + (batch * 50 + i) % 15);
          s.plotLine(e.x1, e.y1, e.x2, e.y2, colour);
          referenceLine(expected, s.mode(), e.x1, e.y1, e.x2, e.y2, colour);
          lines.push_back(e);
        }
        if (s.pixels() != expected) {
          std::string which;
          for (const Ends& e : lines)
            which += " (" + std::to_string(e.x1) + "," + std::to_string(e.y1) + ")-(" + std::to_string(e.x2) +
                     "," + std::to_string(e.y2) + ")";
          ADD_FAILURE() << "mode " << mode << ", " << family.name << ": pixels differ after one of" << which;
          // The first difference ends the whole test, because later batches would only repeat the
          // report.
          return;
        }
        // Both canvases start empty again, so a difference can only come from the 50 lines of its
        // own batch.
        s.clear();
        std::fill(expected.begin(), expected.end(), 0);
      }
    }
  }
}

// A text cell of mode 9 is 14 pixels high, so a line end on row 24 moves the point from y = 200 to
// 186, and the empty pixels below it take its old place.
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

TEST(Screen, AKeptCanvasChangesNothingShownAndIsTheOneTheModeGets) {
  Screen s;
  print(s, {"Numbers"});
  const std::string row = s.rowText(1);
  s.keepCanvas(12);
  EXPECT_TRUE(s.pixels().empty()) << "still the text screen";
  EXPECT_EQ(s.rowText(1), row);
  // The canvas is empty, but its memory is already reserved, so the address can be compared after
  // the mode is entered.
  const std::uint8_t* kept = s.pixels().data();
  s.enterMode(12);
  EXPECT_EQ(s.pixels().data(), kept) << "no new memory for the mode";
  EXPECT_TRUE(std::all_of(s.pixels().begin(), s.pixels().end(), [](std::uint8_t p) { return p == 0; }));
  // In a smaller mode, the pixels shown stay where a larger mode's room is kept.
  s.enterMode(2);
  s.plotLine(10, 5, 10, 50, 1);
  const std::vector<std::uint8_t> shown = s.pixels();
  // The room for mode 12 is still there after the change to the smaller mode, so this call returns
  // without touching the pixels.
  s.keepCanvas(12);
  EXPECT_EQ(s.pixels(), shown);
  s.keepCanvas(0);  // the text screen has no canvas to keep
  EXPECT_EQ(s.pixels(), shown);
}

// The cursor goes from column 4 back to 3, and the cell there becomes a blank.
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
