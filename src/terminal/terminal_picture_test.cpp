#include "terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/screen.h"
#include "numpick/numpick.h"
#include "numpick/numpick_test_support.h"
#include "testing/test_machine.h"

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
// only a bright colour on a terminal that has it as a bold foreground alone stays a block. A
// blank needs no foreground, a full block no background.
TEST(EncodeSymbols, FullCellsAreColouredBlanks) {
  struct Case {
    const char* name;
    bool boldBright;
    SymbolCell cell;
    std::string want;
  } cases[] = {
      {"green on a 16-colour terminal", false, {"█", 2, 0}, "<b2> "},
      {"light red on a 16-colour terminal", false, {"█", 12, 0}, "<b9> "},
      {"green on an 8-colour terminal", true, {"█", 2, 0}, "<b2> "},
      {"light red on an 8-colour terminal", true, {"█", 12, 0}, "<bold><f1>█"},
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
  EXPECT_EQ(out, "<cup><b1> <0><cup>");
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
  EXPECT_NE(x.find("\"1;1;800;570"), std::string::npos)
      << "80 x 30 cells of 10 x 19 pixels: over 100 x 36 cells";
  // In an 80 x 30 window, as it always was.
  place.terminalColumns = 80;
  place.terminalRows = 30;
  EXPECT_EQ(sixel.show(s, place, true).rfind("\033[?80h\033[?8452h", 0), 0u);
}

// A terminal as the symbols use it: cursor moves, colours and bold, clears that fill with the
// background (back colour erase), UTF-8 characters one cell each.
struct TerminalModel {
  struct Cell {
    std::string glyph = " ";
    int fg = 7, bg = 0;  // ANSI colours 0 to 15 as shown (bold brightens the foreground)
  };
  int width = Screen::kColumns, height = 30;
  std::vector<Cell> cells = std::vector<Cell>(static_cast<size_t>(30 * Screen::kColumns));
  int row = 0, column = 0, fg = 7, bg = 0;

  TerminalModel() = default;
  TerminalModel(int columns, int rows)
      : width(columns), height(rows), cells(static_cast<size_t>(columns) * static_cast<size_t>(rows)) {}
  const Cell& at(int r, int c) const { return cells[static_cast<size_t>(r * width + c)]; }
  bool bold = false, brightBold = false;
  std::string fault;

  void feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 033 && i + 1 < bytes.size() && bytes[i + 1] == '(') {
        i += 3;  // a character set named: the same glyphs
      } else if (c == 033 && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t j = i + 2;
        std::vector<int> numbers(1, -1);
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) {
          if (bytes[j] == ';')
            numbers.push_back(-1);
          else
            numbers.back() = std::max(numbers.back(), 0) * 10 + (bytes[j] - '0');
          ++j;
        }
        control(bytes[j], numbers);
        i = j + 1;
      } else if (c == 017) {
        ++i;
      } else if (c < ' ') {
        fault = "control byte " + std::to_string(c);
        ++i;
      } else {
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (row < height && column < width)
          cells[static_cast<size_t>(row * width + column)] = {bytes.substr(i, n), shownFg(), bg};
        else
          fault = "a character past the terminal's cells";
        ++column;
        i += n;
      }
    }
  }
  int shownFg() const { return bold && brightBold && fg < 8 ? fg + 8 : fg; }
  void control(char final, const std::vector<int>& n) {
    auto arg = [&](size_t k, int otherwise) { return k < n.size() && n[k] >= 0 ? n[k] : otherwise; };
    switch (final) {
      case 'H':
        row = arg(0, 1) - 1, column = arg(1, 1) - 1;
        break;
      case 'C':
        column += arg(0, 1);
        break;
      case 'J':
        for (Cell& cell : cells) cell = {" ", 7, bg};
        break;
      case 'm':
        for (size_t k = 0; k < n.size(); ++k) {
          const int v = std::max(n[k], 0);
          if (v == 0)
            fg = 7, bg = 0, bold = false;
          else if (v == 1)
            bold = true;
          else if (v >= 30 && v <= 37)
            fg = v - 30;
          else if (v >= 40 && v <= 47)
            bg = v - 40;
          else if (v >= 90 && v <= 97)
            fg = v - 90 + 8;
          else if (v >= 100 && v <= 107)
            bg = v - 100 + 8;
          else
            fault = "colour code " + std::to_string(v);
        }
        break;
      default:
        fault = std::string("sequence ") + final;
    }
  }
};

// What a cell shows, dot for dot: a blank only its background, a full block only its
// foreground (ANSI colours).
std::string looks(const std::string& glyph, int fg, int bg) {
  if (glyph == " ") return "bg" + std::to_string(bg);
  if (glyph == "█") return "bg" + std::to_string(fg);
  return glyph + "/" + std::to_string(fg) + "/" + std::to_string(bg);
}

// Every chart's symbols, sent as the terminal's own codes, show on a model terminal exactly
// the cells the symbols are, cleared first and then changed to the next chart.
TEST(EncodeSymbols, WhatIsSentShowsTheCells) {
  constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  std::vector<std::vector<SymbolCell>> charts;
  for (const char* vidsel : {" 1 \r\n", " 2 \r\n"})
    for (const char* answer : {"A\n", "D\n"}) {
      testing::TestMachine t;
      t.dir.write("vidsel.dat", vidsel);
      t.dir.write("numbers2.dat", "  3 15 91  1  2  3  4  5  6  7 \r\n  4 30 92  8  9 10 11 12  1  2 \r\n");
      t.type(std::string("F\n") + answer);
      Numpick state;
      auto run = testing::runNumpickWith(t, state);
      ASSERT_TRUE(run.keysRanOut);
      ASSERT_TRUE(t.machine.screen.graphics());
      charts.push_back(symbolCells(t.machine.screen, SymbolSet::Blocks, 25));
    }
  // Short black gaps between coloured cells, bright blocks beside dark ones.
  std::vector<SymbolCell> gaps(static_cast<size_t>(25 * Screen::kColumns), SymbolCell{" ", 0, 0});
  for (int c = 0; c < Screen::kColumns; c += 3) {
    gaps[static_cast<size_t>(c)] = {"█", 2 + c % 7, 0};
    gaps[static_cast<size_t>(Screen::kColumns + c)] = {"▄", 12, c % 5};
    gaps[static_cast<size_t>(2 * Screen::kColumns + c + 1)] = {"█", 8 + c % 8, 3};
  }
  charts.push_back(gaps);
  for (const char* term : {"xterm-256color", "xterm", "linux"}) {
    const SymbolCodes codes = SymbolCodes::named(term);
    ASSERT_TRUE(codes.usable) << term;
    TerminalModel model;
    model.brightBold = codes.boldBright;
    const std::vector<SymbolCell>* before = nullptr;
    for (size_t k = 0; k < charts.size(); ++k) {
      model.feed(
          encodeSymbols(codes, charts[k], before != nullptr ? *before : std::vector<SymbolCell>{}, 25));
      ASSERT_TRUE(model.fault.empty()) << term << ": " << model.fault;
      int wrong = 0;
      for (size_t i = 0; i < charts[k].size(); ++i) {
        const SymbolCell& want = charts[k][i];
        const TerminalModel::Cell& got = model.cells[i];
        if (looks(got.glyph, got.fg, got.bg) != looks(want.glyph, kAnsi[want.fg], kAnsi[want.bg])) ++wrong;
      }
      EXPECT_EQ(wrong, 0) << term << ", chart " << k;
      before = &charts[k];
    }
  }
}

// A chart of each grid size (VGA's 30 rows, EGA's 25) in windows larger than 80 columns: the
// symbols grow as the pictures do, to the largest grid that keeps the shape, in the middle, every
// character in the grown cell that holds its text cell's top left pixel, every part of the
// chart in its place. Where nothing larger fits, the bytes are those of the 80-column window.
TEST(GrownSymbols, TheLargestGridThatFitsInTheMiddle) {
  constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  const SymbolCodes codes = SymbolCodes::named("xterm-256color");
  ASSERT_TRUE(codes.usable);
  // 120 draws: bars of many heights.
  std::string draws;
  for (int i = 0; i < 120; ++i) {
    char line[64];
    const int a = 1 + i % 7, b = 8 + (i * 3) % 9;
    std::snprintf(line, sizeof line, "%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d \r\n", 1 + i % 12, 1 + i % 28, 91, a, b,
                  20 + i % 5, 30 + (i * 7) % 11, 42 + i % 3, 46 + i % 4, 19);
    draws += line;
  }
  struct Case {
    const char* vidsel;
    int columns, rows;
    GrownPlace want;  // cells, first cell
  } cases[] = {
      {" 1 \r\n", 100, 40, {100, 37, 0, 1}},
      {" 1 \r\n", 120, 30, {80, 30, 0, 0}},
      {" 1 \r\n", 81, 25, {80, 25, 0, 0}},
      {" 1 \r\n", 200, 60, {160, 60, 20, 0}},
      {" 2 \r\n", 100, 40, {100, 31, 0, 4}},
      {" 2 \r\n", 120, 30, {96, 30, 12, 0}},
      {" 2 \r\n", 81, 25, {80, 25, 0, 0}},
      {" 2 \r\n", 200, 60, {192, 60, 4, 0}},
      // A terminal that tells a vast size: four times the picture at most, in the middle.
      {" 2 \r\n", 1000, 300, {320, 100, 340, 100}},
  };
  for (const Case& c : cases) {
    testing::TestMachine t;
    t.dir.write("vidsel.dat", c.vidsel);
    t.dir.write("numbers2.dat", draws);
    t.type("F\nD\n");
    Numpick state;
    ASSERT_TRUE(testing::runNumpickWith(t, state).keysRanOut);
    const Screen& s = t.machine.screen;
    ASSERT_TRUE(s.graphics());
    const ModeInfo& m = s.mode();
    const std::string name =
        std::to_string(m.rows) + " rows in " + std::to_string(c.columns) + " x " + std::to_string(c.rows);
    PicturePlace place;
    place.rows = std::min(c.rows, s.rows());
    place.terminalColumns = c.columns;
    place.terminalRows = c.rows;
    TerminalPicture picture({GraphicsMethod::Symbols, false}, codes);
    const std::string out = picture.show(s, place, true);
    TerminalModel model(c.columns, c.rows);
    model.feed(out);
    ASSERT_TRUE(model.fault.empty()) << name << ": " << model.fault;

    const GrownPlace& g = c.want;
    if (g.columnCount == Screen::kColumns) {
      // As in a window of 80 columns, byte for byte.
      PicturePlace narrow = place;
      narrow.terminalColumns = Screen::kColumns;
      TerminalPicture plain({GraphicsMethod::Symbols, false}, codes);
      EXPECT_EQ(out, plain.show(s, narrow, true)) << name;
      EXPECT_EQ(out, encodeSymbols(codes, symbolCells(s, SymbolSet::Blocks, place.rows), {}, place.rows))
          << name;
      continue;
    }
    // Nothing outside the grown grid.
    for (int r = 0; r < c.rows; ++r)
      for (int col = 0; col < c.columns; ++col)
        if (r < g.top || r >= g.top + g.rowCount || col < g.left || col >= g.left + g.columnCount) {
          const TerminalModel::Cell& cell = model.at(r, col);
          ASSERT_EQ(looks(cell.glyph, cell.fg, cell.bg), "bg0") << name << ": row " << r << " column " << col;
        }
    // Words stay whole on their grown row: each phrase of a row that holds letters, and each short
    // number, is there as it is, in the cells its text cells grow to. A digit under a bar stands in the grown
    // cell of its own text cell.
    int words = 0, digits = 0;
    for (int r = 0; r < m.rows; ++r) {
      std::string text, grown;
      for (int col = 0; col < Screen::kColumns; ++col) text += s.cell(r + 1, col + 1);
      const int gr = g.top + r * g.rowCount / m.rows;
      for (int col = 0; col < g.columnCount; ++col) {  // a cell a byte: block symbols as '#'
        const std::string& glyph = model.at(gr, g.left + col).glyph;
        grown += glyph.empty() ? ' ' : glyph.size() == 1 ? glyph[0] : '#';
      }
      const bool prose = std::any_of(text.begin(), text.end(), [](char ch) { return std::isalpha(ch) != 0; });
      for (size_t at = text.find_first_not_of(' '); at != std::string::npos;
           at = text.find_first_not_of(' ', at)) {
        // A row of letters reads in phrases (words joined by single blanks); others by numbers.
        size_t end = std::min(text.find(' ', at), text.size());
        while (prose && end + 1 < text.size() && text[end + 1] != ' ')
          end = std::min(text.find(' ', end + 1), text.size());
        const std::string word = text.substr(at, end - at);
        const int from = static_cast<int>(at) * g.columnCount / Screen::kColumns,
                  to = static_cast<int>(end) * g.columnCount / Screen::kColumns;
        if (prose || word.size() <= 3) {
          const size_t found = grown.find(word, static_cast<size_t>(from));
          EXPECT_TRUE(found != std::string::npos && static_cast<int>(found + word.size()) <= to)
              << name << ": [" << word << "] of text row " << r + 1 << " in [" << grown << "]";
          ++words;
        } else {
          for (size_t k = at; k < end; ++k, ++digits)
            EXPECT_EQ(grown[static_cast<size_t>(static_cast<int>(k) * g.columnCount / Screen::kColumns)],
                      text[k])
                << name << ": text row " << r + 1 << " column " << k + 1;
        }
        at = end;
      }
    }
    EXPECT_GT(words, 10) << name;
    EXPECT_GT(digits, 40) << name;
    // Each grown cell shows the colour that three quarters of the pixels under it have (outside
    // the characters), where that is not black.
    int coloured = 0, wrong = 0;
    for (int r = 0; r < g.rowCount; ++r)
      for (int col = 0; col < g.columnCount; ++col) {
        const int x0 = col * m.width / g.columnCount, x1 = (col + 1) * m.width / g.columnCount;
        const int y0 = r * m.height / g.rowCount, y1 = (r + 1) * m.height / g.rowCount;
        int counts[17] = {}, all = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x, ++all)
            ++counts[s.cell(y / m.cellHeight + 1, x / 8 + 1) != ' ' ? 16 : s.pixel(x, y)];
        const int most = static_cast<int>(std::max_element(counts, counts + 16) - counts);
        if (most == 0 || counts[16] > 0 || 4 * counts[most] < 3 * all) continue;
        ++coloured;
        const TerminalModel::Cell& cell = model.at(g.top + r, g.left + col);
        const int want = kAnsi[most];
        if (!((cell.glyph != " " && cell.fg == want) || (cell.glyph != "█" && cell.bg == want))) ++wrong;
      }
    EXPECT_GT(coloured, 50) << name << ": the bars";
    EXPECT_EQ(wrong, 0) << name << ": of " << coloured << " coloured cells";
    // Another chart in a window of 80 columns: the grown one goes first.
    PicturePlace narrow = place;
    narrow.terminalColumns = Screen::kColumns;
    narrow.terminalRows = m.rows;
    EXPECT_EQ(picture.show(s, narrow, false).find(codes.clear), codes.normal.size() + codes.bg[0].size())
        << name;
  }
}

}  // namespace
}  // namespace drawbank
