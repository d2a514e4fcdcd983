/*
 * Plays whole generator runs from typed keys and compares what is left behind: the screen
 * transcript, the stored answers, the printer bytes and the keys not used. Most tests call
 * generatorRun directly, so a set-up that succeeds goes on into the set screen, which needs one
 * more key, a space, to finish. The title "Drawbank Number List" in the transcript therefore tells
 * whether the set-up let the run continue. The last test goes through the main menu instead.
 */
#include "generator/generator_setup.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "generator/generator.h"
#include "numpick/numpick_test_support.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

// Fourteen consecutive whole numbers, one per line: fourteen(20) types 20 to 33. With the default
// start the text begins "1\n", so substr(2) leaves the thirteen answers 2 to 14 for a test that
// types its own first number.
std::string fourteen(int first = 1) {
  std::string s;
  for (int i = first; i < first + 14; ++i) s += std::to_string(i) + "\n";
  return s;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The flag column is the answer after input has dropped outer spaces and quotes, with the accepted
// spellings of yes reduced to "Y". Mixed spellings outside the list, such as "yEs", leave the
// printer off, and so do inner spaces.
TEST(GeneratorSetup, PrinterAnswers) {
  struct Case {
    const char* typed;
    const char* flag;
  } cases[] = {
      {"Y", "Y"},       {"y", "Y"},     {"YES", "Y"},   {"yes", "Y"},   {"Yes", "Y"},   {"yES", "Y"},
      {"  yes  ", "Y"}, {"yEs", "yEs"}, {"YeS", "YeS"}, {"yeS", "yeS"}, {"YEs", "YEs"}, {"Y E S", "Y E S"},
      {"n", "n"},       {"N", "N"},     {"", ""},       {"ye", "ye"},   {"\"Y\"", "Y"},
  };
  for (const Case& c : cases) {
    TestMachine t;
    GeneratorMode mode = GeneratorMode::FourteenNumbers;
    GeneratorState generator;
    // Random sets need no entries, so the typed keys are just the answer, a budget of 1 and the
    // closing space.
    mode = GeneratorMode::RandomSets;
    t.type(std::string(c.typed) + "\n1\n ");
    generatorRun(t.machine, mode, generator);
    EXPECT_EQ(generator.printer, std::string(c.flag) == "Y" ? PrinterUse::On : PrinterUse::Off)
        << "answer [" << c.typed << "]";
    // Bytes at the printer show that the stored setting really governs the output of the sets.
    bool printed = !t.printer.bytes.empty();
    EXPECT_EQ(printed, std::string(c.flag) == "Y") << "answer [" << c.typed << "]";
  }
}

// The mode column answers whether the sets are random: "yes" is RandomSets, "no" is
// FourteenNumbers.
TEST(GeneratorSetup, IntroductionAndQuestionsOfEachMode) {
  struct Case {
    const char* mode;
    const char* line2;
    const char* line3;
  } cases[] = {
      {"yes", "This section will pick random numbers for you",
       "then create as many sets of numbers as you desire."},
      {"no", "This section will prompt you for 14 numbers of your choosing",
       "then create sets of numbers based on your chosen numbers."},
  };
  for (const Case& c : cases) {
    TestMachine t;
    GeneratorMode mode = GeneratorMode::FourteenNumbers;
    GeneratorState generator;
    const bool fourteen = std::string(c.mode) == "no";
    mode = fourteen ? GeneratorMode::FourteenNumbers : GeneratorMode::RandomSets;
    t.type("n\n12.5\n");  // the keys run out at the next wait
    // Running out of keys throws ProgramStop, which freezes the run at its first wait after the
    // budget. The answers can still be read, since they were written straight into the caller's
    // state.
    EXPECT_THROW(generatorRun(t.machine, mode, generator), ProgramStop);
    EXPECT_EQ(generator.budget, 12.5f);
    // Each "\f" marks a cleared screen. The last one belongs to the screen after the questions,
    // which is the first entry in one mode and the set list in the other.
    std::string questions = std::string("\f\n") + c.line2 + "\n" + c.line3 +
                            "\n\nDo you have a printer online [Y]es or [N]o? n\n\n"
                            "How much money do you wish to spend  $12.5\n\f";
    EXPECT_EQ(t.transcript().substr(0, questions.size()), questions) << c.mode;
    if (fourteen) {
      EXPECT_EQ(t.transcript().substr(questions.size()), "Entry # 1  ? ");
      EXPECT_EQ(t.machine.screen.cursorRow(), 1);
      // The prompt "Entry # 1  ? " takes 13 columns, so the cursor waits in column 14.
      EXPECT_EQ(t.machine.screen.cursorColumn(), 14);
    } else {
      // 21 characters are the line break and the 20 of the title; the sets that follow are not
      // compared here.
      EXPECT_EQ(t.transcript().substr(questions.size(), 21), "\nDrawbank Number List");
    }
  }
}

// Every typed list holds fourteen acceptable answers besides the refused ones. In the duplicate
// case the second 12 is refused at position 5 and the following 5 takes its place, so the list
// ends with 15 at position 14.
TEST(GeneratorSetup, EntryRefusals) {
  struct Case {
    const char* name;
    std::string typed;  // answers at position 1 onwards
    const char* shown;  // what the screen shows for them
    float first;
  } cases[] = {
      {"range both sides", "50\n-3\n49\n" + fourteen(1).substr(2),
       "Entry # 1  ? 50\nNumber Out of Range ! , Try Again !!\nEntry # 1  ? -3\n"
       "Number Out of Range ! , Try Again !!\nEntry # 1  ? 49\nEntry # 2  ? 2\n",
       49},
      {"below one but not zero", ".5\n1\n" + fourteen(1).substr(2),
       "Entry # 1  ? .5\nNumber Out of Range ! , Try Again !!\nEntry # 1  ? 1\n", 1},
      {"duplicate of position 2 at 5", "1\n12\n3\n4\n12\n5\n6\n7\n8\n9\n10\n11\n13\n14\n15\n",
       "Entry # 5  ? 12\nNumber already entered, pick another\nEntry # 5  ? 5\n", 1},
      {"duplicate of the first", "7.5\n7.5\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n",
       "Entry # 2  ? 7.5\nNumber already entered, pick another\nEntry # 2  ? 2\n", 7.5f},
      {"not a number", "x\n1\n" + fourteen(1).substr(2),
       "Entry # 1  ? x\n\nRedo from start\n? 1\nEntry # 2  ? 2\n", 1},
      {"range before duplicate", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n60\n14\n",
       "Entry # 14  ? 60\nNumber Out of Range ! , Try Again !!\nEntry # 14  ? 14\n", 1},
  };
  for (const Case& c : cases) {
    TestMachine t;
    GeneratorMode mode = GeneratorMode::FourteenNumbers;
    GeneratorState generator;
    mode = GeneratorMode::FourteenNumbers;
    // Printer off and a budget of 0, which is accepted, then the entries, y for the review and the
    // space that ends the set screen.
    t.type("n\n0\n" + c.typed + "y\n ");
    generatorRun(t.machine, mode, generator);
    EXPECT_NE(t.transcript().find(c.shown), std::string::npos) << c.name << "\n" << t.transcript();
    EXPECT_EQ(generator.chosen[1], c.first) << c.name;
    EXPECT_NE(t.transcript().find("You have picked the following numbers: "), std::string::npos) << c.name;
    // A refusal that took a position, or a good answer that was refused, would shift the later
    // keys and could leave some over.
    EXPECT_TRUE(t.keyboard.keys.empty()) << c.name;
  }
}

// An empty or blank line reads as 0, and minus zero compares equal to 0, so all five answers
// leave.
TEST(GeneratorSetup, ZeroOrEmptyEntryLeavesAtOnce) {
  for (const char* leave : {"0", "", "  ", "-0", "0.0"}) {
    TestMachine t;
    GeneratorMode mode = GeneratorMode::FourteenNumbers;
    GeneratorState generator;
    mode = GeneratorMode::FourteenNumbers;
    // A known state, so that a single number drawn would show as a change from 5.
    t.machine.random.setState(5);
    // The printer is on and eight numbers are in before position 9 leaves, so the empty printer
    // below cannot be put down to the setting.
    t.type("Y\n3\n1\n2\n3\n4\n5\n6\n7\n8\n" + std::string(leave) + "\n");
    generatorRun(t.machine, mode, generator);
    EXPECT_TRUE(t.keyboard.keys.empty()) << "[" << leave << "]";
    EXPECT_EQ(t.transcript().find("Drawbank Number List"), std::string::npos) << "[" << leave << "]";
    EXPECT_NE(t.transcript().find("Entry # 9  ? "), std::string::npos);
    EXPECT_TRUE(t.printer.bytes.empty());
    EXPECT_EQ(t.machine.random.state(), 5u) << "nothing drawn";
  }
}

TEST(GeneratorSetup, ReviewScreenAndConfirmation) {
  TestMachine t;
  GeneratorMode mode = GeneratorMode::FourteenNumbers;
  GeneratorState generator;
  mode = GeneratorMode::FourteenNumbers;
  std::string numbers = "5\n12\n3\n4\n7.5\n6\n1\n8\n9\n49\n11\n2\n13\n14\n";
  t.type("n\n0\n" + numbers + "");
  // The first list is rejected with N and the second, 20 to 33, with n. The third is accepted by
  // "no", which is not one of the two rejecting answers.
  t.type("N\n" + fourteen(20) + "n\n" + numbers + "no\n ");
  generatorRun(t.machine, mode, generator);
  // The screen is cleared before position 1 in each of the three passes.
  EXPECT_EQ(count(t.transcript(), "\fEntry # 1  ? "), 3u);
  EXPECT_EQ(count(t.transcript(), "Is this all correct [Y]es or [N]o ? "), 3u);
  EXPECT_NE(t.transcript().find("Is this all correct [Y]es or [N]o ? no\n\f\nDrawbank Number List"),
            std::string::npos);
  // The second pass had put 24 here and 29 at position 10, so these values prove that the third
  // pass replaced them.
  EXPECT_EQ(generator.chosen[5], 7.5f);
  EXPECT_EQ(generator.chosen[10], 49.0f);

  // The last review, exactly as it was shown.
  size_t review = t.transcript().rfind("\f\nYou have picked");
  ASSERT_NE(review, std::string::npos);
  std::string expected =
      "\f\nYou have picked the following numbers: \n\n"
      "Entry #  1   5 \nEntry #  2   12 \nEntry #  3   3 \nEntry #  4   4 \nEntry #  5   7.5 \n"
      "Entry #  6   6 \nEntry #  7   1 \nEntry #  8   8 \nEntry #  9   9 \nEntry #  10   49 \n"
      "Entry #  11   11 \nEntry #  12   2 \nEntry #  13   13 \nEntry #  14   14 \n\n"
      "Is this all correct [Y]es or [N]o ? no\n";
  EXPECT_EQ(t.transcript().substr(review, expected.size()), expected);
}

// Outer spaces are dropped before the comparison, so " n " rejects, while "nN" matches neither
// letter and accepts.
TEST(GeneratorSetup, ConfirmationAnswers) {
  struct Case {
    const char* answer;
    bool asksAgain;
  } cases[] = {{"n", true},  {"N", true},  {"no", false}, {"No", false}, {"", false},
               {"y", false}, {"Y", false}, {"nN", false}, {" n ", true}};
  for (const Case& c : cases) {
    TestMachine t;
    GeneratorMode mode = GeneratorMode::FourteenNumbers;
    GeneratorState generator;
    mode = GeneratorMode::FourteenNumbers;
    t.type("n\n1\n" + fourteen() + c.answer + "\n");
    // A rejected list is back at position 1, where 0 leaves; an accepted one is at the set screen,
    // where a space does.
    if (c.asksAgain)
      t.type("0\n");
    else
      t.type(" ");
    generatorRun(t.machine, mode, generator);
    EXPECT_TRUE(t.keyboard.keys.empty()) << "[" << c.answer << "]";
    EXPECT_EQ(t.transcript().find("Drawbank Number List") != std::string::npos, !c.asksAgain)
        << "[" << c.answer << "]";
    EXPECT_EQ(generator.budget, 1.0f);
  }
}

// For C the 0 leaves at the first entry; for D the space ends the set screen. H and the last space
// then belong to the main menu, so the program can end only if the generator has come back.
TEST(GeneratorSetup, MainMenuCAndDReachTheGeneratorAndComeBack) {
  struct Case {
    const char* keys;
    const char* mode;
    const char* intro;
  } cases[] = {
      {"C\nn\n2\n0\nH\n ", "no", "This section will prompt you for 14 numbers of your choosing\n"},
      {"c\nn\n2\n0\nH\n ", "no", "This section will prompt you for 14 numbers of your choosing\n"},
      {"D\nn\n2\n H\n ", "yes", "This section will pick random numbers for you\n"},
      {"d\nn\n2\n H\n ", "yes", "This section will pick random numbers for you\n"},
  };
  for (const Case& c : cases) {
    TestMachine t;
    testing::writeEmptyDataFolder(t);
    t.type(c.keys);
    Numpick state;
    auto run = testing::runNumpickWith(t, state);
    EXPECT_EQ(run.status, 0) << c.keys;
    // The menu's own state shows which mode the letter chose, in either case of the letter.
    EXPECT_EQ(state.menu.generatorMode,
              std::string(c.mode) == "no" ? GeneratorMode::FourteenNumbers : GeneratorMode::RandomSets)
        << c.keys;
    const std::string& text = t.transcript();
    size_t intro = text.find(std::string("\f\n") + c.intro);
    ASSERT_NE(intro, std::string::npos) << c.keys;
    // Then the title screen again, and the end.
    EXPECT_NE(text.find("\f\nDrawbank Package   Version 5.01b\n", intro), std::string::npos) << c.keys;
    EXPECT_NE(text.find("Program Guarantee", intro), std::string::npos) << c.keys;
  }
}

}  // namespace
}  // namespace drawbank
