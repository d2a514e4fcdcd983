/*
 * Runs the whole setup program on a test machine with typed keys, then checks the transcript, the
 * bytes of vidsel.dat, the screen rows and the programs started. Most tests go through run(),
 * which turns the two expected ways out of runVidsel, both exceptions, into a value. Each run gets
 * a machine of its own, since the folder, the transcript and the launcher's list carry over within
 * one.
 */
#include "vidsel/vidsel.h"

#include <gtest/gtest.h>

#include <string>

#include "core/failure.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

// One showing of the menu as the transcript records it: the form feed is the clearing of the
// screen, and the text stops right after the prompt so that a test can append the typed answer.
// The version is written out here and must change together with DRAWBANK_VERSION.
constexpr const char* kScreen =
    "\f\n"
    "This program is used to set up the graphics mode for \n"
    "Drawbank Package Version 5.01b. Note that only CGA, \n"
    "EGA and VGA are supported at this time. If your graphic\n"
    "mode is not supported, please use option A for the time being.\n"
    "\n"
    "Other graphic modes will be added if there is demand.\n"
    "\n"
    "Note also that this program is not required for previous versions\n"
    "of Drawbank Package (before version 5.01b).\n"
    "\n"
    "Graphics Mode Setup\n"
    "-------------------\n"
    "\n"
    "[A]  -  No Graphics Card\n"
    "[B]  -  VGA Graphics Card\n"
    "[C]  -  EGA Graphics Card\n"
    "[D]  -  CGA Graphics Card\n"
    "\n"
    "[Return] defaults to VGA mode ...\n"
    "\n"
    "Enter [A B C D] : ";

enum class End { HandedOver, KeysRanOut };

// The keys must hold every answer the run needs; KeysRanOut means the program was still asking
// when they ended. Tests that expect a RuntimeFailure call runVidsel themselves.
End run(TestMachine& t, const std::string& keys) {
  t.type(keys);
  try {
    runVidsel(t.machine);
  } catch (const ProgramHandover& h) {
    EXPECT_EQ(h.name, "numpick");
    return End::HandedOver;
  } catch (const ProgramStop&) {
    return End::KeysRanOut;
  }
  ADD_FAILURE() << "runVidsel returned";
  return End::KeysRanOut;
}

size_t screensShown(const std::string& transcript) { return testing::countOf(transcript, kScreen); }

TEST(Vidsel, EachAnswerWritesItsMode) {
  struct Case {
    const char* answer;
    const char* name;
    const char* bytes;
  };
  // The answers "  " and "\"d\"" show that surrounding blanks and quotes are gone before the menu
  // compares, while the transcript keeps them as typed.
  const Case cases[] = {
      {"a", "None", " 0 \r\n"}, {"A", "None", " 0 \r\n"},    {"b", "VGA", " 1 \r\n"},
      {"B", "VGA", " 1 \r\n"},  {"", "VGA", " 1 \r\n"},      {"  ", "VGA", " 1 \r\n"},
      {"c", "EGA", " 2 \r\n"},  {"C", "EGA", " 2 \r\n"},     {"d", "CGA", " 3 \r\n"},
      {"D", "CGA", " 3 \r\n"},  {"\"d\"", "CGA", " 3 \r\n"},
  };
  for (const Case& c : cases) {
    TestMachine t;
    ASSERT_EQ(run(t, std::string(c.answer) + "\ny\n"), End::HandedOver) << c.answer;
    EXPECT_EQ(t.dir.read("vidsel.dat"), c.bytes) << c.answer;
    EXPECT_EQ(t.transcript(), std::string(kScreen) + c.answer + "\n\nYour answer is: " + c.name +
                                  "\n\nIs that correct [Y]es or [N]o : ? y\n")
        << c.answer;
    EXPECT_EQ(t.launcher.started, std::vector<std::string>{"numpick"}) << c.answer;
  }
}

TEST(Vidsel, OtherMenuAnswersShowTheWholeScreenAgain) {
  // Near misses of valid answers: the comparison neither folds case nor accepts a longer word that
  // starts with a valid letter.
  for (const char* answer : {"vga", "E", "1", "ab", "a b", "Bb"}) {
    TestMachine t;
    ASSERT_EQ(run(t, std::string(answer) + "\n"), End::KeysRanOut) << answer;
    // The keys end after one answer, so the transcript stops at the second prompt.
    EXPECT_EQ(t.transcript(), std::string(kScreen) + answer + "\n" + kScreen) << answer;
    EXPECT_EQ(t.row(2), "This program is used to set up the graphics mode for") << answer;
  }
}

TEST(Vidsel, OnlyTheNoAnswersGoBackToTheMenu) {
  struct Case {
    const char* answer;
    bool back;
  };
  const Case cases[] = {{"n", true},   {"N", true},    {"no", true}, {"NO", true}, {"No", false},
                        {"nO", false}, {"yes", false}, {"", false},  {"x", false}, {"  n ", true}};
  for (const Case& c : cases) {
    TestMachine t;
    // c first; when sent back, d is chosen next.
    End end = run(t, std::string("c\n") + c.answer + "\nd\n\n");
    ASSERT_EQ(end, End::HandedOver) << c.answer;
    // The empty last answer confirms d, so a refused c ends as 3. An accepted c ends as 2, with
    // the keys for d left unread.
    EXPECT_EQ(t.dir.read("vidsel.dat"), c.back ? " 3 \r\n" : " 2 \r\n") << c.answer;
    EXPECT_EQ(screensShown(t.transcript()), c.back ? 2u : 1u) << c.answer;
  }
}

TEST(Vidsel, TheFileExistsEmptyWhileTheUserAnswers) {
  TestMachine t;
  // An earlier choice is put in the file first, to show that opening empties it even if no answer
  // follows.
  t.dir.write("vidsel.dat", " 3 \r\n");
  ASSERT_EQ(run(t, ""), End::KeysRanOut);
  EXPECT_TRUE(t.dir.exists("vidsel.dat"));
  EXPECT_EQ(t.dir.read("vidsel.dat"), "");

  TestMachine backAtTheMenu;
  // Here a is chosen and refused, then zz is unknown: a choice without its confirmation must leave
  // no bytes behind.
  ASSERT_EQ(run(backAtTheMenu, "a\nno\nzz\n"), End::KeysRanOut);
  EXPECT_TRUE(backAtTheMenu.dir.exists("vidsel.dat"));
  EXPECT_EQ(backAtTheMenu.dir.read("vidsel.dat"), "");
}

TEST(Vidsel, TheLinesAfterTheMenuScroll) {
  TestMachine t;
  ASSERT_EQ(run(t, "c\n"), End::KeysRanOut);
  // 21 lines, the answer on row 22, then an empty line, the echo and an empty line: two rows scrolled.
  EXPECT_EQ(t.row(20), "Enter [A B C D] : c");
  EXPECT_EQ(t.row(21), "");
  EXPECT_EQ(t.row(22), "Your answer is: EGA");
  EXPECT_EQ(t.row(23), "");
  EXPECT_EQ(t.row(24), "Is that correct [Y]es or [N]o : ?");
  // Scrolling happens at row 24: the line ends of the echo and of the empty line after it move
  // everything up one row each. The prompt goes from row 22 to 20, and this line from row 3 to 1.
  EXPECT_EQ(t.row(1), "Drawbank Package Version 5.01b. Note that only CGA,");
}

TEST(Vidsel, NumpickThatCannotBeStartedFailsAfterTheFileIsWritten) {
  TestMachine t;
  t.launcher.missing = {"numpick"};
  t.type("b\ny\n");
  EXPECT_THROW(runVidsel(t.machine), RuntimeFailure);
  // The bytes can be read although the start failed, which holds as long as the file is written
  // and closed before the launcher is called.
  EXPECT_EQ(t.dir.read("vidsel.dat"), " 1 \r\n");
}

TEST(Vidsel, AFileThatCannotBeCreatedFailsBeforeTheScreen) {
  TestMachine t;
  // A folder of the same name makes the open fail. The empty transcript below proves that not even
  // the clearing of the screen came first.
  t.dir.makeFolder("vidsel.dat");
  t.type("b\ny\n");
  EXPECT_THROW(runVidsel(t.machine), RuntimeFailure);
  EXPECT_EQ(t.transcript(), "");
  EXPECT_TRUE(t.launcher.started.empty());
}

}  // namespace
}  // namespace drawbank
