#include "terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screen.h"

namespace drawbank {
namespace {

// Codes that name themselves: <fN> and <bN> for the ANSI colour N.
SymbolCodes namedCodes(bool boldBright) {
  constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  SymbolCodes codes;
  codes.usable = true;
  codes.boldBright = boldBright;
  for (int a = 0; a < 16; ++a) {
    const int n = boldBright ? kAnsi[a] & 7 : kAnsi[a];
    codes.fg[a] = "<f" + std::to_string(n) + ">";
    codes.bg[a] = "<b" + std::to_string(n) + ">";
  }
  codes.bold = "<bold>";
  codes.normal = "<0>";
  codes.clear = "<clear>";
  codes.cup = "<cup>";
  return codes;
}

// Full cells go out as blanks in their colour, which a font without block glyphs shows too;
// only a bright colour on a terminal that has it as a bold foreground alone stays a block.
TEST(EncodeSymbols, FullCellsAreColouredBlanks) {
  struct Case {
    const char* name;
    bool boldBright;
    SymbolCell cell;
    std::string want;
  } cases[] = {
      {"green on a 16-colour terminal", false, {"█", 2, 0}, "<f2><b2> "},
      {"light red on a 16-colour terminal", false, {"█", 12, 0}, "<f9><b9> "},
      {"green on an 8-colour terminal", true, {"█", 2, 0}, "<f2><b2> "},
      {"light red on an 8-colour terminal", true, {"█", 12, 0}, "<bold><f1><b0>█"},
      {"a part of a cell stays a symbol", false, {"▄", 2, 0}, "<f2><b0>▄"},
  };
  for (const Case& c : cases) {
    std::vector<SymbolCell> cells(Screen::kColumns, SymbolCell{" ", 0, 0});
    cells[0] = c.cell;
    const std::string out = encodeSymbols(namedCodes(c.boldBright), cells, {}, 1, true);
    EXPECT_EQ(out.substr(0, c.want.size()), c.want) << c.name << ": " << out;
    EXPECT_EQ(out.find("<cup>"), std::string::npos) << c.name << ": the flow needs no cursor moves";
    EXPECT_EQ(out.substr(out.size() - 4), "<0>\n") << c.name;
  }
}

// On the terminal that numpick keeps, a cell that shows the same as before is not sent again,
// whether it was sent as a block or as a blank.
TEST(EncodeSymbols, OnlyChangedCellsAreSent) {
  std::vector<SymbolCell> before(2 * Screen::kColumns, SymbolCell{" ", 0, 0}), after = before;
  before[3] = after[3] = {"█", 2, 0};
  after[Screen::kColumns + 5] = {"█", 4, 0};
  const std::string out = encodeSymbols(namedCodes(false), after, before, 2);
  EXPECT_EQ(out, "<cup><f1><b1> <0><cup>");
}

}  // namespace
}  // namespace drawbank
