/*
 * Checks the print operations against a fresh machine in each test. Screen tests read back rows,
 * which t.row gives without the blanks at their right end, or the transcript, which keeps every
 * blank. Printer tests look at the raw bytes, at how many of them were handed on and at how often
 * a job was closed. The cursor carries over from one print to the next, so the order of prints
 * within a test matters.
 */
#include "core/print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/failure.h"
#include "core/number_form.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

// The number is written as " 7 ", so the text after it needs no blank of its own.
TEST(Print, NumberCarriesABlankOnEachSide) {
  TestMachine t;
  print(t.machine.screen, {7, "x"});
  EXPECT_EQ(t.row(1), " 7 x");
  EXPECT_EQ(t.machine.screen.cursorRow(), 2);
}

// The 75 dashes leave columns 76 to 80, too few for 11 characters, so the line is ended first and
// the text stays whole.
TEST(Print, RoomCheckMovesALongItemToTheNextLine) {
  TestMachine t;
  Screen& s = t.machine.screen;
  print(s, {std::string(75, '-')}, Ending::Continue);
  print(s, {"hello world"});  // 11 characters, 5 columns left
  EXPECT_EQ(t.row(1), std::string(75, '-'));
  EXPECT_EQ(t.row(2), "hello world");
  EXPECT_EQ(s.cursorRow(), 3);
  // At column 1 the same text never leaves an empty line.
  print(s, {"hello world"});
  EXPECT_EQ(t.row(3), "hello world");
}

// The two digits alone would fit in the 3 columns left. The sign position and the trailing blank
// make the item 4 wide, and the whole item moves down.
TEST(Print, NumberRoomCheckCountsSignAndTrailingBlank) {
  TestMachine t;
  print(t.machine.screen, {std::string(77, '.'), 49}, Ending::LineEnd);  // " 49 " needs 4, 3 left
  EXPECT_EQ(t.row(1), std::string(77, '.'));
  EXPECT_EQ(t.row(2), " 49");
}

// After 80 characters the cursor waits at column 81 on row 1, and a wrap comes only with a further
// character. The line end therefore moves down once, to row 2.
TEST(Print, FullLineFollowedByLineEndLeavesNoEmptyLine) {
  TestMachine t;
  print(t.machine.screen, {std::string(80, 'a')});
  print(t.machine.screen, {"b"});
  EXPECT_EQ(t.row(1), std::string(80, 'a'));
  EXPECT_EQ(t.row(2), "b");
}

// An empty text writes no character, but its line end still counts.
TEST(Print, EmptyTextWithLineEndIsAlwaysOneEmptyLine) {
  TestMachine t;
  print(t.machine.screen, {""});
  print(t.machine.screen, {"x"});
  EXPECT_EQ(t.row(1), "");
  EXPECT_EQ(t.row(2), "x");
}

// Zones start at columns 1, 15, 29, 43 and 57. "Month : " takes 8 columns and gets 6 blanks to
// reach 15. From column 57 the next start would be 71, with only 10 columns left, so the line ends
// instead.
TEST(Print, ZonesStartEvery14ColumnsAndEndTheLineFrom57) {
  TestMachine t;
  Screen& s = t.machine.screen;
  print(s, {"Month : "}, Ending::NextZone);
  EXPECT_EQ(s.cursorColumn(), 15);
  print(s, {5});
  EXPECT_EQ(t.row(1), "Month :        5");
  EXPECT_EQ(t.row(1).find('5'), 15u);                  // sign position is column 15
  print(s, {std::string(14, 'z')}, Ending::NextZone);  // at a zone start: 14 blanks
  EXPECT_EQ(s.cursorColumn(), 29);
  s.moveCursor(10, 57);
  print(s, {""}, Ending::NextZone);
  EXPECT_EQ(s.cursorRow(), 11);
  EXPECT_EQ(s.cursorColumn(), 1);
}

// A template, its numbers and the exact text expected, blanks at the end included.
struct TemplateCase {
  const char* tmpl;
  std::vector<float> values;
  const char* written;
};

// A seventh number in a template of six fields starts again at the first field, followed by that
// field's literal text. With fewer numbers than fields the text stops before the first unused
// field. A number too wide for its field is written whole after "%".
TEST(PrintUsing, FieldTemplates) {
  const TemplateCase cases[] = {
      {"## ## ## ## ## ##", {3, 12, 25, 31, 40, 49}, " 3 12 25 31 40 49"},
      {"## ## ## ## ## ##", {1, 2, 3, 4, 5, 6, 7}, " 1  2  3  4  5  6 7 "},
      {"Num ## : ###", {7, 45}, "Num  7 :  45"},
      {" ## ## ## ## ## ## ## ## ## ## ",
       {5, 12, 92, 1, 2, 3, 4, 5, 6, 7},
       "  5 12 92  1  2  3  4  5  6  7 "},
      {"   ## |  ## | #### |   ## |  ## |  ## |  ## |  ## |  ## |    ##",
       {5, 12, 92, 1, 2, 3, 4, 5, 6, 7},
       "    5 |  12 |   92 |    1 |   2 |   3 |   4 |   5 |   6 |     7"},
      {"##", {49}, "49"},
      {"##", {0.5f}, " 1"},
      {"##", {100}, "%100"},
      {"a ## b ## c", {1}, "a  1 b "},
  };
  for (const TemplateCase& c : cases) {
    TestMachine t;
    // Ending::Continue keeps a "\n" out of the transcript, so it can be compared with the laid out
    // text alone.
    printUsing(t.machine.screen, c.tmpl, c.values.data(), static_cast<int>(c.values.size()),
               Ending::Continue);
    EXPECT_EQ(t.transcript(), c.written) << "template \"" << c.tmpl << "\"";
  }
}

// The expected text comes from fillField, so both ways are held to one rule. The values sit on
// both sides of each limit: just below 0.5, just below 10, just above 99, and negative numbers
// that round to zero or need a sign.
TEST(PrintUsing, EveryValueNearTheShortWayIsWrittenAsItsField) {
  // Whole numbers of one or two digits take a short way; every value in and around them must
  // come out as the field filling writes it.
  std::vector<float> values = {-0.0f,
                               -0.4f,
                               -0.5f,
                               -1,
                               -9,
                               -10,
                               0.49999997f,
                               0.5f,
                               9.5f,
                               99.49f,
                               99.5f,
                               100,
                               1e7f,
                               std::nextafter(10.0f, 0.0f),
                               std::nextafter(99.0f, 100.0f)};
  for (int n = 0; n <= 100; ++n) values.push_back(static_cast<float>(n));
  // Width 1 makes two-digit numbers overflow their field, while widths 3 and 4 need extra blanks
  // in front.
  for (int width = 1; width <= 4; ++width) {
    const std::string field(static_cast<size_t>(width), '#');
    for (float v : values) {
      TestMachine t;
      // The angle brackets show a lost or added blank at either side of the field.
      printUsing(t.machine.screen, "<" + field + ">", {v}, Ending::Continue);
      EXPECT_EQ(t.transcript(), "<" + fillField(v, width) + ">") << "value " << v << " width " << width;
    }
  }
}

TEST(PrintUsing, TemplateWithoutFieldIsAFailure) {
  TestMachine t;
  EXPECT_THROW(printUsing(t.machine.screen, "no fields", {1.0f}), RuntimeFailure);
}

// The printer line is also 80 columns wide, so 85 characters split into 80 and 5. The form feed
// stands alone on its line, so that line's end goes out through the port's close, which is why
// "\r\n" still follows "\f".
TEST(PrinterChannel, SameOperationsWithCrLfAndFormFeedEndsThePage) {
  TestMachine t;
  PrinterChannel& p = t.machine.printer;
  print(p, {"Month : "}, Ending::NextZone);
  print(p, {5});
  printUsing(p, "## ##", {3, 12});
  print(p, {std::string(85, 'x')});
  print(p, {"\f"});
  EXPECT_EQ(t.printer.bytes, "Month :        5 \r\n 3 12\r\n" + std::string(80, 'x') + "\r\nxxxxx\r\n\f\r\n");
  EXPECT_EQ(t.printer.closes, 1);
}

// Lines are handed on in batches: before a wait for a key and at the page's end, never one
// by one.
TEST(PrinterChannel, LinesWaitForAKeyWaitOrThePagesEnd) {
  TestMachine t;
  PrinterChannel& p = t.machine.printer;
  // Each line is 17 characters and "\r\n", 19 bytes, so the three lines make 57.
  for (int i = 0; i < 3; ++i) printUsing(p, "## ## ## ## ## ##", {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(t.printer.handedOn, 0u) << "a line end handed the lines on";
  // The key is typed beforehand so that nextKey has one to return.
  t.type(" ");
  t.machine.nextKey();
  EXPECT_EQ(t.printer.handedOn, 3 * 19u) << "a wait for a key must hand the lines on first";
  // This line stays back after the wait, which shows that the wait flushed once and did not switch
  // batching off.
  print(p, {"last"});
  EXPECT_EQ(t.printer.handedOn, 3 * 19u);
  print(p, {"\f"});
  EXPECT_EQ(t.printer.handedOn, t.printer.bytes.size()) << "the page's end hands the job on";
  EXPECT_EQ(t.printer.bytes.substr(3 * 19), "last\r\n\f\r\n");
  EXPECT_EQ(t.printer.closes, 1);
}

// The very first write to the port fails, and print must let that failure through.
TEST(PrinterChannel, FailureReachesTheCaller) {
  TestMachine t;
  t.printer.failAtWrite = 1;
  EXPECT_THROW(print(t.machine.printer, {"List"}), RuntimeFailure);
}

}  // namespace
}  // namespace drawbank
