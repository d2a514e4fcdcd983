/*
 * Runs InputFile and OutputFile over files held in a MemoryFiles, whose bytes are set beforehand
 * or read back afterwards. The reading tests take items until the end and compare them with the
 * expected numbers or texts, also where a block of the buffer cuts an item or a line is read at
 * once. The writing tests print lines and look at the bytes kept and at the sync log. Faults are
 * compared by the text of the RuntimeFailure, file name and cause together. Each test builds its
 * own MemoryFiles, so no file passes from one to the next.
 */
#include "core/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>

#include "core/failure.h"
#include "core/print.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::MemoryFiles;

// The loop can rely on atEnd because an item also takes the blanks and the one comma or line end
// after it. A closing separator therefore adds no empty item: "1\r2\r" gives two numbers, not
// three.
std::vector<float> readAllNumbers(MemoryFiles& dir, std::string_view bytes) {
  dir.write("items.dat", bytes);
  InputFile f(dir, "items.dat");
  std::vector<float> out;
  while (!f.atEnd()) out.push_back(f.readNumber());
  return out;
}

TEST(FileItems, NumberItems) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<float> numbers;
  };
  // The rows reach different paths of readNumber. Up to seven digits with a plain separator are
  // read straight from the buffer; eight digits, a sign or a tab go on to readItemNumber. 12345678
  // is still exact as a float, while 16777217 is 2^24 + 1, which no float holds, and becomes
  // 16777216. The 10000 nines outrun the 4096-byte buffer and are gathered in a string first.
  const Case cases[] = {
      {"blanks and CR LF", "  3  5 92\r\n 4", {3, 5, 92, 4}},
      {"commas", "1,2, 3 ,4", {1, 2, 3, 4}},
      {"CR alone ends a line", "1\r2\r", {1, 2}},
      {"empty line reads as 0", "1\r\n\r\n2", {1, 0, 2}},
      {"word reads as 0", "abc 7", {0, 7}},
      {"characters after the number are ignored", "12abc 5", {12, 5}},
      {"digit only, no line end", "2", {2}},
      {"huge", "1e39 -1e39", {FLT_MAX, -FLT_MAX}},
      {"long digits", std::string(10000, '9'), {FLT_MAX}},
      {"LF is not a line end", "1 \n2", {1, 0}},
      {"seven digits and eight", "1234567 12345678,0000007\r\n9", {1234567, 12345678, 7, 9}},
      {"a tab is part of the item", "5\t 6\t,7", {5, 6, 7}},
      {"digits then a sign", "12-3 4", {12, 4}},
      {"signs and lengths",
       "-0 +7 -12 0000007 1234567 -9999999 16777217 - + 1.5 -2e2 3.",
       {0, 7, -12, 7, 1234567, -9999999, 16777216, 0, 0, 1.5f, -200, 3}},
  };
  MemoryFiles dir;
  for (const Case& c : cases) EXPECT_EQ(readAllNumbers(dir, c.bytes), c.numbers) << c.name;
}

// The file is read in blocks of 4096 bytes: items, blanks and line ends cut by a block's end
// read as when they are whole.
TEST(FileItems, NumberItemsAcrossTheReadBlocks) {
  MemoryFiles dir;
  // The leading blanks move the whole text along by 0 to 11 bytes. The longest item, with its
  // blank, sign, five digits and " \r\n", takes 10 bytes, so the cut at a block's end passes
  // through all parts of an item.
  for (int shift = 0; shift < 12; ++shift) {
    std::string bytes(static_cast<size_t>(shift), ' ');
    std::vector<float> want;
    for (int i = 0; bytes.size() < 3 * 4096 + 100; ++i) {
      const int n = i % 7 == 3 ? -(i * 37 % 100000) : i * 37 % 100000;
      // The separators rotate by i % 5 and the minus sign by i % 7, so signs and separators meet
      // in changing pairs: " 0,", " 37 \r\n", " 74\r", " -111  ".
      bytes += " " + std::to_string(n) + (i % 5 == 0 ? "," : i % 5 == 1 ? " \r\n" : i % 5 == 2 ? "\r" : "  ");
      want.push_back(static_cast<float>(n));
    }
    bytes += "1.5e3";  // the last item ends the file
    want.push_back(1500);
    EXPECT_EQ(readAllNumbers(dir, bytes), want) << "shifted by " << shift;
  }
}

// A line read at once holds what ten items read one by one hold, and leaves the file where they
// leave it; any other text is left to them untouched.
TEST(FileItems, ALineAsDrawsAreWrittenReadsAsItsItems) {
  struct Case {
    const char* name;
    std::string line;
    // What readFixedLine must return for the line.
    bool atOnce;
  };
  const Case cases[] = {
      {"a draw line", "  1  1 90 29  6 20 10 23 31  7 \r\n", true},
      {"zeros and nines", "  0 00 09 99  9 90 10 01  0 99 \r\n", true},
      {"a comma for a blank", "  1  1 90 29  6 20 10 23 31, 7 \r\n", false},
      {"three digits", "  1  1 90 29  6 20 10 23 31 107\r\n", false},
      {"a letter", "  1  1 90 29  6 20 1x 23 31  7 \r\n", false},
      {"CR alone", "  1  1 90 29  6 20 10 23 31  7 \r 5", false},
      {"no blank before the line end", "  1  1 90 29  6 20 10 23 31  7\r\n", false},
      {"a sign", "  1  1 90 29  6 20 -1 23 31  7 \r\n", false},
      {"a tab", "  1  1 90 29  6 20\t10 23 31  7 \r\n", false},
  };
  MemoryFiles dir;
  for (const Case& c : cases) {
    // The item 4 shows where reading goes on after the line. It also keeps more than the 33 bytes
    // of a ten-item line (3 * 10 + 3) in the buffer, so a refusal comes from the layout and not
    // from a lack of bytes.
    const std::string bytes = c.line + " 4 \r\n";
    const std::vector<float> oneByOne = readAllNumbers(dir, bytes);
    dir.write("items.dat", bytes);
    InputFile f(dir, "items.dat");
    float items[10];
    // The fixed layout holds only digits and blanks and can never yield -1, so an entry that was
    // written to shows.
    std::fill(std::begin(items), std::end(items), -1.0f);
    const bool atOnce = f.readFixedLine(items, 10);
    EXPECT_EQ(atOnce, c.atOnce) << c.name;
    std::vector<float> read =
        atOnce ? std::vector<float>(std::begin(items), std::end(items)) : std::vector<float>{};
    if (!atOnce) {
      EXPECT_TRUE(std::all_of(std::begin(items), std::end(items), [](float v) { return v == -1.0f; }))
          << c.name;
    }
    while (!f.atEnd()) read.push_back(f.readNumber());
    EXPECT_EQ(read, oneByOne) << c.name;
  }
}

TEST(FileItems, TextItemsAndReadingPastTheEnd) {
  MemoryFiles dir;
  // The comma inside the quotes belongs to the text and the one after them ends the item. Unquoted
  // text loses its trailing blanks, and the last item is ended by the file alone.
  dir.write("t.dat", "\"a, b\",  plain text  \r\nlast");
  InputFile f(dir, "t.dat");
  EXPECT_EQ(f.readText(), "a, b");
  EXPECT_EQ(f.readText(), "plain text");
  EXPECT_EQ(f.readText(), "last");
  EXPECT_TRUE(f.atEnd());
  EXPECT_THROW(f.readNumber(), RuntimeFailure);
}

TEST(TextFiles, OpeningFailuresNameTheFileAndTheCause) {
  MemoryFiles dir;
  dir.makeFolder("folder.dat");
  dir.write("locked.dat", "1");
  dir.refuseOpen("locked.dat", EACCES);
  // Returns the failure's text, or "opened" if nothing was thrown, which equals none of the
  // expected texts.
  auto failureOf = [&](auto open) -> std::string {
    try {
      open();
    } catch (const RuntimeFailure& f) {
      return f.what();
    }
    return "opened";
  };
  for (const auto& [name, told] : {std::pair{"missing.dat", "missing.dat: No such file or directory"},
                                   std::pair{"folder.dat", "folder.dat: Is a directory"},
                                   std::pair{"locked.dat", "locked.dat: Permission denied"}}) {
    const char* file = name;  // clang 14 cannot capture a structured binding
    EXPECT_EQ(failureOf([&] { InputFile(dir, file).close(); }), told) << name;
  }
  EXPECT_EQ(failureOf([&] { OutputFile(dir, "folder.dat", FileAccess::Append).close(); }),
            "folder.dat: Is a directory");
}

TEST(TextFiles, AppendWritesWholeSyncedLinesAndEmptyEmpties) {
  MemoryFiles dir;
  {
    OutputFile f(dir, "out.dat", FileAccess::Append);
    printUsing(f, " ## ## ", {3, 7.2f});
    EXPECT_EQ(dir.read("out.dat"), "  3  7 \r\n");  // there at the line end
    // Stops the test if the log is empty, since back() needs an entry.
    ASSERT_FALSE(dir.log.empty());
    EXPECT_EQ(dir.log.back(), "sync out.dat") << "the line is synced before the line end returns";
    print(f, {1});
    f.close();
  }
  EXPECT_EQ(dir.read("out.dat"), "  3  7 \r\n 1 \r\n");
  OutputFile(dir, "out.dat", FileAccess::Empty).close();
  EXPECT_TRUE(dir.exists("out.dat"));
  EXPECT_EQ(dir.read("out.dat"), "");
  EXPECT_EQ(dir.openNow(), 0);
}

// The disk takes part of a line and then fails: the part is cut off again, the cause is told.
TEST(TextFiles, AShortWriteIsTakenBack) {
  for (long long room : {0LL, 1LL, 5LL, 8LL}) {
    MemoryFiles dir;
    dir.write("out.dat", "kept\r\n");
    // The six bytes of "kept\r\n" use up the first part, which leaves `room` bytes for the new
    // line. With 5 of them written the size is 11 = 6 + 5, so writeLine cuts the file back to 6;
    // with none written there is nothing to cut.
    dir.room = 6 + room;
    OutputFile f(dir, "out.dat", FileAccess::Append);
    try {
      print(f, {"a whole line"});
      ADD_FAILURE() << room << ": written";
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(std::string(failure.what()), "out.dat: No space left on device") << room;
    }
    EXPECT_EQ(dir.read("out.dat"), "kept\r\n") << room;
  }
}

// A file is read up to the most any text file needs, and refused past it.
TEST(TextFiles, ReadingIsBounded) {
  for (size_t extra : {size_t{0}, size_t{1}, size_t{5000}}) {
    MemoryFiles dir;
    // The two bytes of " 7" and the blanks make kMostFileBytes + extra in all. The bound itself
    // passes, as readMore refuses only a greater total.
    dir.write("big.dat", " 7" + std::string(kMostFileBytes - 2 + extra, ' '));
    InputFile f(dir, "big.dat");
    try {
      // A file that is too long fails already here: after the 7, finishItem skips blanks through
      // block after block until the total passes the bound.
      EXPECT_EQ(f.readNumber(), 7.0f) << extra;
      EXPECT_TRUE(f.atEnd()) << extra;
      EXPECT_EQ(extra, 0u) << "read past the bound";
    } catch (const RuntimeFailure& failure) {
      EXPECT_NE(extra, 0u) << "refused at the bound";
      EXPECT_EQ(std::string(failure.what()), "big.dat: File too large") << extra;
    }
  }
}

TEST(TextFiles, ReadingPastTheEndNamesTheFile) {
  MemoryFiles dir;
  // Blanks count as bytes left, so atEnd would be false here although no item follows; readNumber
  // finds that out only after skipping them.
  dir.write("blank.dat", "   ");
  InputFile f(dir, "blank.dat");
  try {
    f.readNumber();
    ADD_FAILURE() << "read a number";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(std::string(failure.what()), "blank.dat: input past end of file");
  }
}

}  // namespace
}  // namespace drawbank
