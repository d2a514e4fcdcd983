/*
 * Tests answers at two levels. The readers get finished lines from tables, while the prompted
 * functions run on a TestMachine and are judged by their result, the screen rows, the cursor and
 * the beeps. Those functions take keys until Enter, so a test queues its whole key sequence before
 * the call; when the keys run out, ProgramStop is thrown.
 */
#include "core/input.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "core/failure.h"
#include "core/print.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

TEST(ReadAnswer, TextAnswers) {
  struct Case {
    const char* line;
    bool readable;
    const char* answer;
  };
  const Case cases[] = {
      {"", true, ""},
      {"  yes  ", true, "yes"},
      {"\"a, b\"", true, "a, b"},
      {"a, b", false, ""},
      {"y, please", false, ""},
      {"\"quoted\"  ", true, "quoted"},
      {"\"quoted\" x", false, ""},
      {"\"open to the end ", true, "open to the end "},
      {"\t Mixed Case", true, "Mixed Case"},
      {"two words", true, "two words"},
  };
  for (const Case& c : cases) {
    auto answer = readTextAnswer(c.line);
    EXPECT_EQ(answer.has_value(), c.readable) << "line [" << c.line << "]";
    // Keeps a wrongly refused line from being dereferenced: the check above has then already
    // reported it, and the loop goes on to the next case.
    if (answer && c.readable) {
      EXPECT_EQ(*answer, c.answer) << "line [" << c.line << "]";
    }
  }
}

TEST(ReadAnswer, NumberAnswers) {
  struct Case {
    const char* line;
    bool readable;
    float value;
  };
  // "D" marks an exponent just as "E" does, so "2D2" is 200. A value beyond single precision
  // becomes the largest float of its sign. "- 5" is refused because a digit or a point has to
  // follow the sign directly.
  const Case cases[] = {
      {"", true, 0},           {"   ", true, 0},          {"12", true, 12},     {"  -3.5  ", true, -3.5f},
      {"+7", true, 7},         {".5", true, 0.5f},        {"1e3", true, 1000},  {"2D2", true, 200},
      {"1.5E-1", true, 0.15f}, {"abc", false, 0},         {"12abc", false, 0},  {"1,2", false, 0},
      {"1e39", true, FLT_MAX}, {"-1e39", true, -FLT_MAX}, {"1992", true, 1992}, {"7.2", true, 7.2f},
      {"- 5", false, 0},       {".", false, 0},
  };
  for (const Case& c : cases) {
    auto value = readNumberAnswer(c.line);
    EXPECT_EQ(value.has_value(), c.readable) << "line [" << c.line << "]";
    if (value && c.readable) {
      EXPECT_EQ(*value, c.value) << "line [" << c.line << "]";
    }
  }
}

TEST(PromptedInput, RedoFromStartRepeatsOnlyThePrompt) {
  TestMachine t;
  // Printed outside the prompt, so it does not come back with the second question. The number is
  // written as " 1 " and the next item adds a blank, hence two blanks before the question mark.
  print(t.machine.screen, {"Entry #", 1, " "}, Ending::Continue);
  t.type("abc\n12\n");
  float v = inputNumber(t.machine, "", QuestionMark::Shown);
  EXPECT_EQ(v, 12);
  EXPECT_EQ(t.row(1), "Entry # 1  ? abc");
  // Enter ends row 1, and the extra line end before the message leaves row 2 empty.
  EXPECT_EQ(t.row(2), "");
  EXPECT_EQ(t.row(3), "Redo from start");
  EXPECT_EQ(t.row(4), "? 12");
  EXPECT_EQ(t.machine.screen.cursorRow(), 5);
}

TEST(PromptedInput, PromptWithoutQuestionMarkAndLineEditing) {
  TestMachine t;
  t.type("ab");
  t.keyboard.press(key::Backspace);
  t.keyboard.press(key::Special);  // a cursor key does nothing here
  // The line is "ac" by now, so the Tab adds 6 blanks to reach 8 characters, whatever column the
  // prompt has put the cursor in.
  t.type("c\tz\n");
  std::string answer = inputText(t.machine, "Your choice is : ", QuestionMark::None);
  EXPECT_EQ(answer, "ac      z");  // Tab to the next multiple of 8 characters of the line
  EXPECT_EQ(t.row(1), "Your choice is : ac      z");
  // nextKey updates the display before it asks the keyboard for a key.
  EXPECT_GT(t.display.updates, 0);
}

// Backspace takes back the last character, also across the wrap at column 80 to the row above.
TEST(PromptedInput, BackspaceEditsTheLineAcrossTheWrap) {
  const std::string x63(63, 'x');  // with the prompt's 17 columns, row 1 is full
  // The prompt and 63 x's end at column 80, so "y" and "z" stand in columns 1 and 2 of row 2. Two
  // Backspaces bring the cursor to row 2, column 1; the third erases the x in column 80 and moves
  // the cursor up there. With 65 the line is empty and the cursor is back at column 18, just after
  // the prompt.
  struct Case {
    const char* name;
    std::string typed;
    int backspaces;
    std::string answer, row1, row2;
    int cursorRow, cursorColumn;
  } cases[] = {
      {"on an empty line", "", 1, "", "Your choice is :", "", 1, 18},
      {"in the first row", "ab", 1, "a", "Your choice is : a", "", 1, 19},
      {"to the start of the second row", x63 + "yz", 2, x63, "Your choice is : " + x63, "", 2, 1},
      {"back over the wrap", x63 + "yz", 3, x63.substr(1), "Your choice is : " + x63.substr(1), "", 1, 80},
      {"all the way back", x63 + "yz", 65, "", "Your choice is :", "", 1, 18},
  };
  for (const Case& c : cases) {
    TestMachine t;
    t.type(c.typed);
    for (int i = 0; i < c.backspaces; ++i) t.keyboard.press(key::Backspace);
    // The cursor is read before Enter moves it on.
    int row = 0, column = 0;
    // The typed characters and the Backspaces all precede Enter, so their sum is its place in the
    // key queue.
    t.keyboard.before(static_cast<int>(c.typed.size()) + c.backspaces, [&] {
      row = t.machine.screen.cursorRow();
      column = t.machine.screen.cursorColumn();
    });
    t.type("\n");
    EXPECT_EQ(inputText(t.machine, "Your choice is : ", QuestionMark::None), c.answer) << c.name;
    EXPECT_EQ(t.row(1), c.row1) << c.name;
    EXPECT_EQ(t.row(2), c.row2) << c.name;
    EXPECT_EQ(row, c.cursorRow) << c.name;
    EXPECT_EQ(column, c.cursorColumn) << c.name;
  }
}

TEST(PromptedInput, LineHoldsAtMost255CharactersAndBeeps) {
  TestMachine t;
  t.type(std::string(260, '7') + "\n");
  std::string answer = inputText(t.machine, "", QuestionMark::None);
  EXPECT_EQ(answer.size(), 255u);
  // The 5 keys past the 255th are dropped with a beep each, and Enter still ends the line.
  EXPECT_EQ(t.display.beeps, 5);
}

TEST(YesNo, ExactAndCaseSensitive) {
  EXPECT_TRUE(isOneOf("y", {"y", "Y"}));
  // Blanks are not trimmed here; readTextAnswer has done that for an unquoted answer.
  EXPECT_FALSE(isOneOf("yes ", {"yes"}));
  EXPECT_FALSE(isOneOf("YEs", {"YES", "Yes", "yES"}));
  EXPECT_FALSE(isOneOf("", {"y"}));
}

TEST(AnswerTable, FirstRowHoldingTheAnswerDecidesElseOtherwise) {
  // The empty answer is an ordinary entry of the third row, while "a " matches no row and gives
  // the fallback 0.
  struct Case {
    const char* answer;
    int choice;
  } cases[] = {{"a", 1}, {"A", 1}, {"b", 2}, {"", 3}, {"B", 3}, {"a ", 0}, {"x", 0}};
  for (const Case& c : cases) {
    // "b" stands in two rows: the first one decides.
    int got = chooseAnswer(c.answer, {{{"a", "A"}, 1}, {{"b"}, 2}, {{"", "B", "b"}, 3}}, 0);
    EXPECT_EQ(got, c.choice) << "answer [" << c.answer << "]";
  }
}

TEST(WaitForSpace, OtherKeysAreTakenAndDropped) {
  TestMachine t;
  t.keyboard.press(key::Enter);
  t.type("q");
  t.keyboard.press(key::Special);
  t.type(" x");
  waitForSpace(t.machine);
  // Enter, "q", the special key and the space are taken; the "x" stays queued for the next reader.
  EXPECT_EQ(t.keyboard.taken, 4);
  EXPECT_EQ(t.keyboard.keys.size(), 1u);
  EXPECT_EQ(t.transcript(), "");  // nothing echoed
}

TEST(WaitForSpace, NoKeysLeftStopsTheProgram) {
  TestMachine t;
  // An empty queue makes nextKey throw, which leaves the loop without a space.
  EXPECT_THROW(waitForSpace(t.machine), ProgramStop);
}

}  // namespace
}  // namespace drawbank
