/*
 * Types whole visits to the winning numbers entry and checks the screen, the bytes of the draw
 * file and the table in memory. Most tests use one fixture that writes a draw file, loads it and
 * then plays a string of keys; where the keys run out shows which question the entry had reached.
 * Later tests change the file while the entry waits, read the log of file operations for their
 * order, or make a write fail at a chosen byte. The file and the table are checked apart, because
 * a stored draw reaches the file at once but the table's rows only at the next load.
 */
#include "draws/winning_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>

#include "core/failure.h"
#include "draws/draw_table.h"
#include "numpick/numpick_test_support.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

// The draw of 5 March 1992 as typed and as written.
constexpr const char* kDraw = "3\n5\n92\n3\n12\n25\n33\n41\n47\n9\n";
// Each number takes two characters after a blank, and one blank ends the line: 31 characters, 33
// bytes with the line end.
constexpr const char* kDrawLine = "  3  5 92  3 12 25 33 41 47  9 \r\n";
// A later date than the other draw, with no number in common in the same place, so that the two
// cannot be mistaken for each other in a check.
constexpr const char* kOtherDraw = "11\n30\n93\n1\n2\n3\n4\n5\n6\n7\n";
constexpr const char* kOtherLine = " 11 30 93  1  2  3  4  5  6  7 \r\n";

// Valid draws in bulk, used to bring a file close to the 1000 draws or to give it a known count.
std::string lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "  1  2 91  1  2  3  4  5  6  7 \r\n";
  return s;
}

using testing::countOf;

// One visit of the entry screen with a draw file of our own, the table loaded from it.
struct Entry {
  // The file is written before the load because a missing file makes the load fail; tests of a
  // missing file therefore do without this fixture.
  explicit Entry(const std::string& file = "") {
    t.dir.write("numbers2.dat", file);
    loadDrawTable(t.machine, state.draws);
  }
  // True when the entry was left; false when it was still asking as the keys ran out.
  bool run(const std::string& keys) {
    // May be called again on the same entry: file and table then carry on as the previous visit
    // left them. Only the stop for want of keys is caught, so a run-time failure passes through to
    // the test.
    t.type(keys);
    try {
      winningNumbersEntry(t.machine, state.draws);
      return true;
    } catch (const ProgramStop&) {
      return false;
    }
  }
  // The bytes as they are in the directory, whatever the table holds at that moment.
  std::string file() const { return t.dir.read("numbers2.dat"); }
  TestMachine t;
  Numpick state;
};

TEST(WinningEntry, ScreenWithTheEmptyDraw) {
  Entry e;
  EXPECT_FALSE(e.run(""));
  // An empty file leaves the last stored draw all zeros with no month name, so the date line shows
  // only the day and the year, both 0.
  EXPECT_EQ(e.t.transcript(),
            "\f\nWinning Numbers Entry\n---------------------\n\n"
            "This section allows you to enter winning numbers from each draw.\n"
            "It then stores the numbers in a database for use with the chart\n"
            "used in section B.\n\n"
            "Date last updated    :  0  0 \n"
            "Last numbers entered :  0  0  0  0  0  0  0 \n\n"
            "Enter Month: ? ");
  // The cleared screen starts at row 1 with an empty line; the date stands in row 9, the numbers
  // in row 10, an empty line in row 11, and the first question waits in row 12.
  EXPECT_EQ(e.t.machine.screen.cursorRow(), 12);
}

TEST(WinningEntry, ScreenShowsTheLastStoredDraw) {
  // The March line comes third, after two January draws, so the header must come from the last
  // line of the file and not from the first.
  Entry e(lines(2) + kDrawLine);
  EXPECT_FALSE(e.run(""));
  EXPECT_EQ(e.t.row(9), "Date last updated    : March 5  1992");
  EXPECT_EQ(e.t.row(10), "Last numbers entered :  3  12  25  33  41  47  9");
}

struct CheckCase {
  const char* name;
  const char* keys;
  const char* seen;  // the refused answer, its message and the same question again
};

TEST(WinningEntry, EachCheckRefusesWithItsOwnMessageAndAsksAgain) {
  // Month and day are compared as typed, so 12.5 is refused rather than rounded to 12. The year is
  // judged as the draw line would write it: 99.5 becomes 100 and -10 needs a third character, so
  // neither fits its two-character field. The numbers are judged both ways: 49.6 is too high as
  // typed, and 2.3 after 2.4 is refused because both would be written as 2. An empty answer counts
  // as 0, which the day refuses.
  const CheckCase cases[] = {
      {"month 13", "13\n", "Enter Month: ? 13\nMonth out of range !\nEnter Month: ? "},
      {"month -1", "-1\n", "Enter Month: ? -1\nMonth out of range !\nEnter Month: ? "},
      {"month 0.5", "0.5\n", "Enter Month: ? 0.5\nMonth out of range !\nEnter Month: ? "},
      {"month 12.5", "12.5\n", "Enter Month: ? 12.5\nMonth out of range !\nEnter Month: ? "},
      {"day 0", "3\n0\n", "Enter day: ? 0\nDay out of range!\nEnter day: ? "},
      {"day empty", "3\n\n", "Enter day: ? \nDay out of range!\nEnter day: ? "},
      {"day 32", "3\n32\n", "Enter day: ? 32\nDay out of range!\nEnter day: ? "},
      {"year in full", "3\n5\n1992\n",
       "Enter last two digits of year : ? 1992\nYear must be the last two digits !\n"
       "Enter last two digits of year : ? "},
      {"year 99.5", "3\n5\n99.5\n",
       "? 99.5\nYear must be the last two digits !\nEnter last two digits of year : ? "},
      {"year -10", "3\n5\n-10\n",
       "? -10\nYear must be the last two digits !\nEnter last two digits of year : ? "},
      {"first 50", "3\n5\n92\n50\n", "Enter 1st number: ? 50\nNumber Out of range !\nEnter 1st number: ? "},
      {"first 0.4", "3\n5\n92\n0.4\n",
       "Enter 1st number: ? 0.4\nNumber Out of range !\nEnter 1st number: ? "},
      {"first -3", "3\n5\n92\n-3\n", "Enter 1st number: ? -3\nNumber Out of range !\nEnter 1st number: ? "},
      {"second 0", "3\n5\n92\n3\n0\n", "Enter 2nd number: ? 0\nNumber Out of Range !\nEnter 2nd number: ? "},
      {"second 50", "3\n5\n92\n3\n50\n",
       "Enter 2nd number: ? 50\nNumber Out of Range !\nEnter 2nd number: ? "},
      {"second equals first", "3\n5\n92\n3\n3\n",
       "Enter 2nd number: ? 3\nNumber already picked!\nEnter 2nd number: ? "},
      {"third equals first", "3\n5\n92\n3\n12\n3\n",
       "Enter 3rd number: ? 3\nNumber already picked!\nEnter 3rd number: ? "},
      {"fourth 49.5", "3\n5\n92\n3\n12\n25\n49.5\n",
       "Enter 4th number: ? 49.5\nNumber Out of Range !\nEnter 4th number: ? "},
      {"fifth equals third", "3\n5\n92\n3\n12\n25\n33\n25\n",
       "Enter 5th number: ? 25\nNumber already picked!\nEnter 5th number: ? "},
      {"sixth equals second", "3\n5\n92\n3\n12\n25\n33\n41\n12\n",
       "Enter 6th number: ? 12\nNumber already picked!\nEnter 6th number: ? "},
      {"bonus 0", "3\n5\n92\n3\n12\n25\n33\n41\n47\n0\n",
       "Enter bonus number : ? 0\nNumber Out of Range !\nEnter bonus number : ? "},
      {"bonus equals third", "3\n5\n92\n3\n12\n25\n33\n41\n47\n25\n",
       "Enter bonus number : ? 25\nNumber already picked !\nEnter bonus number : ? "},
      {"bonus equals sixth", "3\n5\n92\n3\n12\n25\n33\n41\n47\n47\n",
       "Enter bonus number : ? 47\nNumber already picked !\nEnter bonus number : ? "},
      // Refused as the draw line would write them: the same number twice.
      {"7.2 after 7", "3\n5\n92\n7\n7.2\n",
       "Enter 2nd number: ? 7.2\nNumber already picked!\nEnter 2nd number: ? "},
      {"2.4 after 2", "3\n5\n92\n2\n2.4\n",
       "Enter 2nd number: ? 2.4\nNumber already picked!\nEnter 2nd number: ? "},
      {"2.3 after 2.4", "3\n5\n92\n2.4\n2.3\n",
       "Enter 2nd number: ? 2.3\nNumber already picked!\nEnter 2nd number: ? "},
      {"2.5 after 3 (halves away from zero)", "3\n5\n92\n3\n2.5\n",
       "Enter 2nd number: ? 2.5\nNumber already picked!\nEnter 2nd number: ? "},
      {"3.4 after 3, fourth", "3\n5\n92\n2\n10\n3\n3.4\n",
       "Enter 4th number: ? 3.4\nNumber already picked!\nEnter 4th number: ? "},
      {"bonus 2.1 after 2", "3\n5\n92\n2\n3\n4\n5\n6\n7\n2.1\n",
       "Enter bonus number : ? 2.1\nNumber already picked !\nEnter bonus number : ? "},
      {"first 49.6", "3\n5\n92\n49.6\n",
       "Enter 1st number: ? 49.6\nNumber Out of range !\nEnter 1st number: ? "},
      {"bonus 49.6", "3\n5\n92\n2\n3\n4\n5\n6\n7\n49.6\n",
       "Enter bonus number : ? 49.6\nNumber Out of Range !\nEnter bonus number : ? "},
  };
  for (const CheckCase& c : cases) {
    // A new entry for each case, with keys that end right after the refused answer, so the run
    // stops at the repeated question.
    Entry e;
    EXPECT_FALSE(e.run(c.keys)) << c.name;
    const std::string& seen = e.t.transcript();
    // Guards the subtraction below: with a shorter transcript the unsigned difference would wrap
    // round, and substr would throw instead of reporting the case.
    ASSERT_GE(seen.size(), std::string(c.seen).size()) << c.name;
    EXPECT_EQ(seen.substr(seen.size() - std::string(c.seen).size()), c.seen) << c.name;
    // A refused answer must not reach the file, which started empty.
    EXPECT_EQ(e.file(), "") << c.name;
  }
}

struct PassCase {
  const char* name;
  const char* keys;
  const char* seen;  // the answer taken and the next question
};

TEST(WinningEntry, ValuesAtTheEdgesAreTaken) {
  // The other side of the limits. 99.4 is written as 99 and -9 just fills the two characters, so
  // both years pass; 7.5 is written as 8 and so differs from 7. The day is checked only against 1
  // to 31, without regard to the month, so 31 February is taken. After the bonus number comes the
  // empty line that precedes the confirmation.
  const PassCase cases[] = {
      {"month 12", "12\n", "Enter Month: ? 12\nEnter day: ? "},
      {"month 1", "1\n", "Enter Month: ? 1\nEnter day: ? "},
      {"31 February", "2\n31\n", "Enter day: ? 31\nEnter last two digits of year : ? "},
      {"year empty", "2\n3\n\n", "Enter last two digits of year : ? \nEnter 1st number: ? "},
      {"year 99.4", "2\n3\n99.4\n", "? 99.4\nEnter 1st number: ? "},
      {"year -9", "2\n3\n-9\n", "? -9\nEnter 1st number: ? "},
      {"7 and 7.5 (written as 8)", "2\n3\n92\n7\n7.5\n", "Enter 2nd number: ? 7.5\nEnter 3rd number: ? "},
      {"48.6 (written as 49)", "2\n3\n92\n48.6\n", "Enter 1st number: ? 48.6\nEnter 2nd number: ? "},
      {"bonus 49", "2\n3\n92\n1\n2\n3\n4\n5\n6\n49\n",
       "Enter bonus number : ? 49\n\nIs the above correct [Y]es  No  Quit [Y default] : ? "},
  };
  for (const PassCase& c : cases) {
    Entry e;
    EXPECT_FALSE(e.run(c.keys)) << c.name;
    const std::string& seen = e.t.transcript();
    ASSERT_GE(seen.size(), std::string(c.seen).size()) << c.name;
    // Only the end of the transcript counts: the next question right after the answer, with no
    // message in between.
    EXPECT_EQ(seen.substr(seen.size() - std::string(c.seen).size()), c.seen) << c.name;
  }
}

TEST(WinningEntry, TheDrawLineBytes) {
  struct Case {
    const char* name;
    const char* keys;
    const char* line;
  };
  // Halves are written away from zero: 1.5 becomes 2, 2.5 becomes 3 and 48.5 becomes 49, while
  // -9.4 becomes -9. In the duplicate case both 47.4 and 46.6 would be written as 47, which is
  // already there, so the bonus question is asked three times before 9 is taken.
  const Case cases[] = {
      {"example draw", kDraw, kDrawLine},
      {"7.2 written as 7, year 0", "12\n31\n0\n7.2\n8\n49\n1\n10\n11\n48\n",
       " 12 31  0  7  8 49  1 10 11 48 \r\n"},
      {"halves away from zero", "1.4\n1.5\n-9.4\n2.5\n3.5\n5.49\n48.5\n1\n6\n7\n",
       "  1  2 -9  3  4  5 49  1  6  7 \r\n"},
      {"a number refused as a duplicate once rounded", "3\n5\n92\n3\n12\n25\n33\n41\n47\n47.4\n46.6\n9\n",
       "  3  5 92  3 12 25 33 41 47  9 \r\n"},
      {"refused answers leave no trace", "13\n3\n32\n5\n1992\n92\n50\n3\n3\n12\n25\n33\n41\n47\n47\n9\n",
       kDrawLine},
  };
  for (const Case& c : cases) {
    // A draw is there beforehand, so the check below also shows that the new line goes after it
    // and replaces nothing.
    Entry e(kOtherLine);
    EXPECT_FALSE(e.run(std::string(c.keys) + "\n")) << c.name;  // confirmed; then asked for more
    EXPECT_EQ(e.file(), std::string(kOtherLine) + c.line) << c.name;
  }
}

TEST(WinningEntry, ConfirmationAnswers) {
  struct Case {
    const char* answer;
    bool stored;
    bool leaves;  // left at once, without a new screen
  };
  // Only the exact spellings n, N, no and NO discard the draw, and only q and Q leave. Any other
  // answer stores it, so "No" and "Quit" as written here count as a yes, like the empty answer.
  const Case cases[] = {
      {"", true, false},     {"Y", true, false},   {"y", true, false},  {"No", true, false},
      {"Quit", true, false}, {"yes", true, false}, {"n", false, false}, {"N", false, false},
      {"no", false, false},  {"NO", false, false}, {"q", false, true},  {"Q", false, true},
  };
  for (const Case& c : cases) {
    Entry e(kOtherLine);
    bool left = e.run(std::string(kDraw) + c.answer + "\n");
    EXPECT_EQ(left, c.leaves) << "answer '" << c.answer << "'";
    EXPECT_EQ(e.file(), std::string(kOtherLine) + (c.stored ? kDrawLine : ""))
        << "answer '" << c.answer << "'";
    const std::string& seen = e.t.transcript();
    if (c.stored) {
      EXPECT_TRUE(seen.ends_with("\n\nAny more winning numbers ??? [Y] or No [Y default] ? ")) << c.answer;
    } else if (!c.leaves) {
      // One screen from the start of the visit and one after the discarded draw, which begins
      // again at the month.
      EXPECT_EQ(countOf(seen, "\f\nWinning Numbers Entry"), 2u) << c.answer;
      EXPECT_TRUE(seen.ends_with("Enter Month: ? ")) << c.answer;
    }
    EXPECT_EQ(e.state.draws.count, 1) << "never loaded again: " << c.answer;
  }
}

TEST(WinningEntry, MoreDrawsAnswers) {
  struct Case {
    const char* answer;
    bool goesOn;
  };
  // Here the rule is the other way round: only the empty answer, Y and y go on, and anything else
  // ends the entry, even "yes" and "YES".
  const Case cases[] = {{"", true},   {"Y", true},   {"y", true},    {"yes", false},
                        {"N", false}, {"no", false}, {"YES", false}, {"q", false}};
  for (const Case& c : cases) {
    Entry e(kOtherLine);
    // The empty line accepts the draw at the confirmation, so the answer under test goes to the
    // question about more draws.
    bool left = e.run(std::string(kDraw) + "\n" + c.answer + "\n");
    EXPECT_EQ(left, !c.goesOn) << "answer '" << c.answer << "'";
    if (c.goesOn) {
      // A new screen whose header is the draw just stored.
      EXPECT_EQ(e.t.row(9), "Date last updated    : March 5  1992") << c.answer;
      EXPECT_EQ(e.t.row(10), "Last numbers entered :  3  12  25  33  41  47  9") << c.answer;
      EXPECT_TRUE(e.t.transcript().ends_with("\nEnter Month: ? ")) << c.answer;
      // The stored draw shows in the header at once, but the table's rows and count wait for the
      // load at the end: still 1 here, and 2 once the user has no more draws.
      EXPECT_EQ(e.state.draws.count, 1) << c.answer;
    } else {
      EXPECT_EQ(e.state.draws.count, 2) << "loaded again: " << c.answer;
      EXPECT_EQ(e.state.draws.field(2, Year), 1992.0f) << c.answer;
    }
  }
}

TEST(WinningEntry, WaysOutWithoutStoring) {
  struct Case {
    const char* name;
    const char* keys;
  };
  // An empty answer counts as 0 for the month and the first number, and 0 leaves the entry at
  // either question. The last case types a whole draw and gives it up only at the confirmation.
  const Case cases[] = {
      {"month 0", "0\n"},
      {"month empty", "\n"},
      {"first number 0", "3\n5\n92\n0\n"},
      {"first number empty", "3\n5\n92\n\n"},
      {"quit at the confirmation", "3\n5\n92\n3\n12\n25\n33\n41\n47\n9\nq\n"},
  };
  for (const Case& c : cases) {
    Entry e(kOtherLine);
    EXPECT_TRUE(e.run(c.keys)) << c.name;
    EXPECT_EQ(e.file(), kOtherLine) << c.name;
    // Every key was taken, so the entry was left at the last answer and not at an earlier
    // question.
    EXPECT_EQ(e.t.keyboard.keys.size(), 0u) << c.name;
    // The header's draw is still the one from the file: a draw given up must not become the last
    // stored draw.
    EXPECT_EQ(e.state.draws.last.fields[Month], 11.0f) << c.name;
  }
}

TEST(WinningEntry, QuittingAfterTwoDrawsKeepsThemInTheFileOnly) {
  // The three ways out that skip the load: month 0, first number 0 and quitting at the
  // confirmation.
  const char* quits[] = {"0\n", "3\n5\n92\n0\n", "3\n5\n92\n3\n12\n25\n33\n41\n47\n9\nQ\n"};
  for (const char* quit : quits) {
    Entry e(kOtherLine);
    // The first draw is accepted by an empty answer and followed by a y, the second by two empty
    // answers; then comes the way out under test.
    ASSERT_TRUE(e.run(std::string(kOtherDraw) + "\ny\n" + kDraw + "\n\n" + quit)) << quit;
    EXPECT_EQ(e.file(), std::string(kOtherLine) + kOtherLine + kDrawLine) << quit;
    // The count is still that of the load before the visit, although the file now holds three
    // draws. The last stored draw has moved on to the second one typed.
    EXPECT_EQ(e.state.draws.count, 1) << quit;
    EXPECT_EQ(e.state.draws.last.monthName, "March") << quit;
    EXPECT_EQ(e.state.draws.last.fields[Year], 1992.0f) << quit;
    EXPECT_EQ(e.state.draws.last.fields[Bonus], 9.0f) << quit;
  }
}

TEST(WinningEntry, TwoDrawsThenNoLoadsBoth) {
  Entry e;
  // Answering N loads the table from the file, so both rows can be read here, unlike after the
  // ways out above.
  ASSERT_TRUE(e.run(std::string(kDraw) + "\nY\n" + kOtherDraw + "\nN\n"));
  EXPECT_EQ(e.file(), std::string(kDrawLine) + kOtherLine);
  EXPECT_EQ(e.state.draws.count, 2);
  EXPECT_EQ(e.state.draws.field(1, Month), 3.0f);
  EXPECT_EQ(e.state.draws.field(2, Month), 11.0f);
  EXPECT_EQ(e.state.draws.last.monthName, "November");
  EXPECT_EQ(e.state.draws.last.fields[Year], 1993.0f);
}

TEST(WinningEntry, AnOlderDrawIsAppendedAndBecomesTheLast) {
  Entry e(kOtherLine);
  ASSERT_TRUE(e.run(std::string(kDraw) + "\nN\n"));
  // The line goes to the end whatever its date: March 1992 now stands after November 1993, and the
  // load takes the last line as the last stored draw.
  EXPECT_EQ(e.file(), std::string(kOtherLine) + kDrawLine);
  EXPECT_EQ(e.state.draws.last.monthName, "March");
  EXPECT_EQ(e.state.draws.last.fields[Year], 1992.0f);
}

TEST(WinningEntry, TheTypedValuesStayAsTypedInTheLastStoredDraw) {
  Entry e;
  // The keys end at the question about more draws, before any load could replace the typed values
  // by the rounded ones of the file.
  EXPECT_FALSE(e.run("3\n5\n92.4\n7\n8.2\n25\n33\n41\n47\n9\n\n"));
  EXPECT_EQ(e.file(), "  3  5 92  7  8 25 33 41 47  9 \r\n");
  // Added in float so that the comparison can be exact: the file has 92, while the last stored
  // draw keeps 92.4 on top of the century.
  EXPECT_EQ(e.state.draws.last.fields[Year], 1900.0f + 92.4f);
  EXPECT_EQ(e.state.draws.last.fields[Second], 8.2f);
}

TEST(WinningEntry, AMissingFileIsCreated) {
  // Built without the fixture, which would write the file first.
  TestMachine t;
  Numpick state;
  t.type(std::string(kDraw) + "\nn\n");
  winningNumbersEntry(t.machine, state.draws);
  EXPECT_EQ(t.dir.read("numbers2.dat"), kDrawLine);
  EXPECT_EQ(state.draws.count, 1);

  // The file is created before the first question, so leaving at once by month 0 still leaves an
  // empty file behind.
  TestMachine quitAtOnce;
  quitAtOnce.type("0\n");
  winningNumbersEntry(quitAtOnce.machine, state.draws);
  EXPECT_TRUE(quitAtOnce.dir.exists("numbers2.dat"));
  EXPECT_EQ(quitAtOnce.dir.read("numbers2.dat"), "");
}

TEST(WinningEntry, NoDrawPastTheTableCapacity) {
  const std::string refusal = "The database is full (1000 draws) : this draw is not stored !\n";
  {
    Entry e(lines(999));
    // The first draw fills the last free place: 999 + 1 = 1000. The second is refused only after
    // its confirmation, since the file is counted when the draw is about to be stored.
    ASSERT_TRUE(e.run(std::string(kDraw) + "\ny\n" + kOtherDraw + "\nN\n"));
    EXPECT_EQ(e.file(), lines(999) + kDrawLine) << "the 1000th is stored, the 1001st is not";
    EXPECT_TRUE(
        e.t.transcript().ends_with("Enter bonus number : ? 7\n\n"
                                   "Is the above correct [Y]es  No  Quit [Y default] : ? \n" +
                                   refusal + "\nAny more winning numbers ??? [Y] or No [Y default] ? N\n"));
    EXPECT_EQ(e.state.draws.count, 1000);
    EXPECT_EQ(e.state.draws.last.monthName, "March") << "the refused draw is not the last stored";
  }
  {
    // The file decides, not the table: after emptying the file the draws go in again.
    Entry e(lines(1000));
    // Only the file is emptied; the table still counts 1000 draws. A check against the table would
    // refuse the draw, but the file's own count is 0.
    e.t.dir.write("numbers2.dat", "");
    ASSERT_TRUE(e.run(std::string(kDraw) + "\nn\n"));
    EXPECT_EQ(e.file(), kDrawLine);
    EXPECT_EQ(e.state.draws.count, 1);
  }
  {
    // Draws stored by an earlier visit left by month 0 count as well.
    Entry e(lines(999));
    // Stores the 1000th draw and leaves by month 0, so the table still says 999 while the file is
    // full.
    ASSERT_TRUE(e.run(std::string(kDraw) + "\n\n0\n"));
    EXPECT_EQ(e.state.draws.count, 999);
    // The second visit must refuse this draw even though the table's count would leave room for
    // one more. The answer n then loads the table, which brings its count to 1000.
    ASSERT_TRUE(e.run(std::string(kOtherDraw) + "\nn\n"));
    EXPECT_NE(e.t.transcript().find(refusal), std::string::npos);
    EXPECT_EQ(e.file(), lines(999) + kDrawLine);
    EXPECT_EQ(e.state.draws.count, 1000);
  }
}

TEST(WinningEntry, TheDrawIsOnDiskBeforeTheNextQuestion) {
  Entry e;
  // The keys stop after the confirmation, so the line must already be in the file while the next
  // question waits.
  EXPECT_FALSE(e.run(std::string(kDraw) + "\n"));
  ASSERT_TRUE(e.t.transcript().ends_with("Any more winning numbers ??? [Y] or No [Y default] ? "));
  EXPECT_EQ(e.file(), kDrawLine);
}

// Just before the confirmation's Enter is taken: the draw is typed, the entry waits.
int atTheConfirmation() { return static_cast<int>(std::string(kDraw).size()); }

// True when the log has exactly this entry, at any place.
bool logged(const testing::MemoryFiles& dir, const std::string& entry) {
  return std::find(dir.log.begin(), dir.log.end(), entry) != dir.log.end();
}

// Another program replaces or removes the draw file while the entry waits for the
// confirmation: the draw goes to the file that bears the name then, and what it holds stays.
TEST(WinningEntry, TheDrawLandsInTheFileThatBearsTheNameNow) {
  struct Case {
    const char* name;
    std::function<void(testing::MemoryFiles&)> meanwhile;
    std::string file;
    bool created;
  };
  // A replaced file keeps its new content with the draw after it, and the two lines loaded at the
  // start are gone for good. A removed file is made again with the draw alone.
  const Case cases[] = {
      {"replaced by another file", [](testing::MemoryFiles& d) { d.write("numbers2.dat", kOtherLine); },
       std::string(kOtherLine) + kDrawLine, false},
      {"removed", [](testing::MemoryFiles& d) { d.remove("numbers2.dat"); }, kDrawLine, true},
      {"untouched", [](testing::MemoryFiles&) {}, lines(2) + kDrawLine, false},
  };
  for (const Case& c : cases) {
    Entry e(lines(2));
    // The typed draw is 26 characters long, so the change happens as the 27th key, the
    // confirmation's Enter, is about to be taken.
    e.t.keyboard.before(atTheConfirmation(), [&] {
      c.meanwhile(e.t.dir);
      // Drops what the start of the visit and the change itself logged, so that only the storing
      // is left to check.
      e.t.dir.log.clear();
    });
    EXPECT_FALSE(e.run(std::string(kDraw) + "\n")) << c.name;
    ASSERT_TRUE(e.t.transcript().ends_with("Any more winning numbers ??? [Y] or No [Y default] ? "))
        << c.name;
    EXPECT_EQ(e.file(), c.file) << c.name;
    // Whole and synced before the next question; a file made again also has its name synced.
    const std::deque<std::string>& log = e.t.dir.log;
    auto synced = std::find(log.begin(), log.end(), "sync numbers2.dat");
    ASSERT_NE(synced, log.end()) << c.name;
    // Searched from the file's own sync onwards, so a sync of the folder counts only when it
    // follows. It is expected only when the file had to be made again.
    EXPECT_EQ(std::find(synced, log.end(), "sync folder") != log.end(), c.created) << c.name;
    EXPECT_EQ(e.state.draws.last.monthName, "March") << c.name;
  }
}

// The count that refuses the 1001st draw is of the file there at the confirmation.
TEST(WinningEntry, TheTableFullCountIsOfTheFileThatBearsTheNameNow) {
  Entry e(lines(2));
  // The table was loaded with 2 draws and the file was open to new ones when the visit began; only
  // a count taken at the confirmation finds the 1000.
  e.t.keyboard.before(atTheConfirmation(), [&] { e.t.dir.write("numbers2.dat", lines(1000)); });
  EXPECT_FALSE(e.run(std::string(kDraw) + "\n"));
  EXPECT_NE(e.t.transcript().find("The database is full (1000 draws) : this draw is not stored !"),
            std::string::npos);
  // A refusal writes nothing, so the 1000 lines are unchanged.
  EXPECT_EQ(e.file(), lines(1000));
}

// The draws are counted and the line appended under the file's lock, taken before either, so
// that another program's draw cannot come between the count and the append.
TEST(WinningEntry, CountAndAppendUnderTheLock) {
  Entry e(lines(3));
  // The file is also opened and closed at the start of the visit; with those entries gone, the
  // opening for the append is entry 0.
  e.t.keyboard.before(atTheConfirmation(), [&] { e.t.dir.log.clear(); });
  EXPECT_FALSE(e.run(std::string(kDraw) + "\n"));
  // The order that matters: the lock first, then the count (reads), then the one whole line, synced,
  // all before the file is closed (which lets the lock go). How many reads the count takes is free.
  const std::deque<std::string>& log = e.t.dir.log;
  // Gives the log's size for an entry that is not there, so a missing step cannot pass as an early
  // one.
  auto first = [&](const std::string& op) { return std::find(log.begin(), log.end(), op) - log.begin(); };
  // Searches from the end: in a log of three entries whose last one matches, the difference is 3,
  // and less 1 it gives position 2.
  auto last = [&](const std::string& op) { return log.rend() - std::find(log.rbegin(), log.rend(), op) - 1; };
  const auto lock = first("lock numbers2.dat"), write = first("write numbers2.dat 33");
  const auto sync = first("sync numbers2.dat"), close = first("close numbers2.dat");
  // Once the closing is known to be in the log, the comparisons below also prove that the lock,
  // the reads, the write and the sync are there, as each has to lie before it.
  ASSERT_LT(close, static_cast<long>(log.size())) << "the file is closed";
  EXPECT_EQ(first("open numbers2.dat append"), 0);
  EXPECT_LT(lock, first("read numbers2.dat")) << "counted under the lock";
  EXPECT_LT(last("read numbers2.dat"), write) << "counted before the line goes in";
  EXPECT_LT(write, sync);
  EXPECT_LT(sync, close) << "synced before the lock goes with the file";
  // Counts entries that begin with "write", whatever the file or size, so a line sent in several
  // pieces would show here.
  EXPECT_EQ(
      std::count_if(log.begin(), log.end(), [](const std::string& op) { return op.rfind("write", 0) == 0; }),
      1)
      << "one write of the whole line";
  EXPECT_FALSE(logged(e.t.dir, "sync folder")) << "the file was there: its name needs no sync";
  // No file stays open while the entry waits for its next answer, so no lock is held during that
  // time either.
  EXPECT_EQ(e.t.dir.openNow(), 0);
}

TEST(WinningEntry, ADirectoryInPlaceOfTheFileFails) {
  Entry e;
  e.t.dir.makeFolder("numbers2.dat");
  // Month 0 would leave the entry without storing anything, so a failure here can only come from
  // opening the file before the first question.
  e.t.type("0\n");
  EXPECT_THROW(winningNumbersEntry(e.t.machine, e.state.draws), RuntimeFailure);
}

TEST(WinningEntry, AReadOnlyFileFails) {
  Entry e(kOtherLine);
  // Made read-only after the fixture has written and loaded the file. As with the folder, the
  // entry must fail at its start, not only once a draw has been typed.
  e.t.dir.makeReadOnly("numbers2.dat");
  e.t.type("0\n");
  EXPECT_THROW(winningNumbersEntry(e.t.machine, e.state.draws), RuntimeFailure);
  EXPECT_EQ(e.file(), kOtherLine);
}

// A disk that fills up inside the line, and a write that fails at each byte of it: the part
// that reached the file is taken back.
TEST(WinningEntry, AFaultAtAnyByteOfTheLineFailsAndTheFileStaysValid) {
  const std::string before = std::string(kOtherLine) + kOtherLine;
  const size_t lineLength = std::string(kDrawLine).size();
  // Two kinds of fault at each of the 33 bytes of the line make 66 runs, each with a new entry and
  // a file of two draws.
  for (bool diskFull : {true, false}) {
    for (size_t at = 0; at < lineLength; ++at) {
      const std::string name =
          std::string(diskFull ? "disk full after " : "write fails at byte ") + std::to_string(at);
      Entry e(before);
      e.t.type(std::string(kDraw) + "\n");
      if (diskFull)
        e.t.dir.room = static_cast<long long>(before.size() + at);
      else
        e.t.dir.failAtByte = static_cast<long long>(at);
      // Caught by hand rather than by a macro because the text of the failure matters too: it
      // names the file and tells a full disk from a failed write.
      try {
        winningNumbersEntry(e.t.machine, e.state.draws);
        ADD_FAILURE() << name << ": no failure";
      } catch (const RuntimeFailure& f) {
        EXPECT_EQ(std::string(f.what()),
                  diskFull ? "numbers2.dat: No space left on device" : "numbers2.dat: Input/output error")
            << name;
      }
      // Nothing of the line may stay, not even a few bytes: the next load would read them as the
      // start of a third draw.
      EXPECT_EQ(e.file(), before) << name;
      EXPECT_FALSE(e.t.transcript().ends_with("Any more winning numbers ??? [Y] or No [Y default] ? "))
          << name;
      // Loaded into a fresh state, so the count of 2 comes from the file alone. A remaining part
      // of a line would make the load fail or change the count.
      Numpick reloaded;
      loadDrawTable(e.t.machine, reloaded.draws);
      EXPECT_EQ(reloaded.draws.count, 2) << name;
    }
  }
}

TEST(WinningEntry, FromTheMainMenuToTheTitleScreen) {
  TestMachine t;
  t.dir.write("vidsel.dat", " 1 \r\n");
  t.dir.write("numbers2.dat", kOtherLine);
  // The first draw is followed by y, the second by two empty answers that accept it and ask for
  // another; month 0 then goes back to the main menu.
  t.type(std::string("A\n") + kDraw + "\ny\n" + "2\n14\n93\n10\n20\n30\n40\n45\n49\n1\n\n\n" + "0\n" +
         "H\n ");
  Numpick state;
  auto run = testing::runNumpickWith(t, state);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(t.dir.read("numbers2.dat"),
            std::string(kOtherLine) + kDrawLine + "  2 14 93 10 20 30 40 45 49  1 \r\n");
  const std::string& seen = t.transcript();
  // The title screen is also shown at the start of the run, with the November date, so the last
  // occurrence is the one that counts.
  size_t lastTitle = seen.rfind("Numbers Database Updated to : ");
  ASSERT_NE(lastTitle, std::string::npos);
  // The February date comes from the last stored draw, which each stored draw replaces, and not
  // from the table's rows, which still end with November.
  EXPECT_EQ(seen.substr(lastTitle, seen.find('\n', lastTitle) - lastTitle),
            "Numbers Database Updated to : February 14  1993 ");
  EXPECT_EQ(state.draws.count, 1) << "left by month 0: the table is not loaded again";
}

}  // namespace
}  // namespace drawbank
