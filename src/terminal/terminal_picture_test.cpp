#include "terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

// A terminal larger than the picture: the largest picture that keeps its shape, in the middle.
TEST(GrownPicture, TheLargestThatFitsKeepingItsShapeCentred) {
  struct Case {
    const char* name;
    int columns, rows, screenRows, spare;
    GrownPlace want;
  } cases[] = {
      {"80 x 30 as it is", 80, 30, 30, 0, {80, 30, 0, 0, 8, 16}},
      {"100 x 40, VGA", 100, 40, 30, 0, {100, 37, 0, 1, 10, 19}},
      {"100 x 40 with a row spare", 100, 40, 30, 1, {100, 37, 0, 1, 10, 19}},
      {"wide: the height decides", 200, 50, 25, 0, {160, 50, 20, 0, 16, 32}},
      {"tall: the width decides", 120, 100, 25, 0, {120, 37, 0, 31, 12, 23}},
      {"wider only: no taller picture fits", 120, 30, 30, 0, {80, 30, 20, 0, 8, 16}},
      {"smaller than the picture", 79, 40, 30, 0, {80, 30, 0, 0, 8, 16}},
  };
  for (const Case& c : cases) {
    PicturePlace place;
    place.cellWidth = 8;
    place.cellHeight = 16;
    place.terminalColumns = c.columns;
    place.terminalRows = c.rows;
    const GrownPlace g = grownPlace(place, c.screenRows, c.spare);
    EXPECT_EQ(g.columnCount, c.want.columnCount) << c.name;
    EXPECT_EQ(g.rowCount, c.want.rowCount) << c.name;
    EXPECT_EQ(g.left, c.want.left) << c.name;
    EXPECT_EQ(g.top, c.want.top) << c.name;
    EXPECT_EQ(g.cellWidth, c.want.cellWidth) << c.name;
    EXPECT_EQ(g.cellHeight, c.want.cellHeight) << c.name;
    // The shape kept within a cell either way.
    EXPECT_LE(std::abs(g.columnCount * c.screenRows - g.rowCount * 80), std::max(80, c.screenRows)) << c.name;
  }
}

// numpick's picture in a 100 x 40 window: grown and placed in the middle, for kitty over the
// grown cells and for sixel from the grown cells' pixels.
TEST(GrownPicture, PicturesGoWhereTheirPlaceSays) {
  Screen s;
  s.enterMode(12);
  PicturePlace place;
  place.rows = 30;
  place.terminalColumns = 100;
  place.terminalRows = 40;
  TerminalPicture kitty({GraphicsMethod::Kitty, false}, SymbolCodes{});
  const std::string k = kitty.show(s, place, true);
  EXPECT_NE(k.find("\033[2;1H\033_Ga=T,f=100,s=640,v=480,c=100,r=37,"), std::string::npos) << k.substr(0, 80);
  TerminalPicture sixel({GraphicsMethod::Sixel, false}, SymbolCodes{});
  const std::string x = sixel.show(s, place, true);
  EXPECT_EQ(x.find("\033[?80h"), std::string::npos) << "the picture goes to the cursor";
  EXPECT_NE(x.find("\033[2;1H\033[?8452h"), std::string::npos) << x.substr(0, 40);
  EXPECT_NE(x.find("\"1;1;800;570"), std::string::npos) << "80 x 30 cells of 10 x 19 pixels: over 100 x 36 cells";
  // In an 80 x 30 window, as it always was.
  place.terminalColumns = 80;
  place.terminalRows = 30;
  EXPECT_EQ(sixel.show(s, place, true).rfind("\033[?80h\033[?8452h", 0), 0u);
}

}  // namespace
}  // namespace drawbank
