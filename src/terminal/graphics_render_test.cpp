#include "terminal/graphics_render.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sixel.h>
#include <zlib.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "shell/print.h"
#include "shell/screen.h"
#include "terminal/screen_palette.h"

namespace drawbank {
namespace {

// Which of a cell's 8 x 8 dots a block symbol covers with its foreground.
bool covers(const std::string& glyph, int x, int y) {
  static const std::map<std::string, std::string> kEighths = {
      // lower n eighths: "L" + n, left n eighths: "W" + n
      {"▁", "L1"}, {"▂", "L2"}, {"▃", "L3"}, {"▄", "L4"}, {"▅", "L5"}, {"▆", "L6"}, {"▇", "L7"},
      {"█", "L8"}, {"▉", "W7"}, {"▊", "W6"}, {"▋", "W5"}, {"▌", "W4"}, {"▍", "W3"}, {"▎", "W2"},
      {"▏", "W1"}, {" ", "L0"}, {"▀", "U4"}, {"▔", "U1"}, {"▐", "R4"}, {"▕", "R1"},
  };
  static const std::map<std::string, int> kQuadrants = {
      // bits: upper left 1, upper right 2, lower left 4, lower right 8
      {"▖", 4}, {"▗", 8}, {"▘", 1}, {"▙", 13}, {"▚", 9}, {"▛", 7}, {"▜", 11}, {"▝", 2}, {"▞", 6}, {"▟", 14},
  };
  if (auto q = kQuadrants.find(glyph); q != kQuadrants.end())
    return q->second & (1 << ((y >= 4 ? 2 : 0) + (x >= 4 ? 1 : 0)));
  auto e = kEighths.find(glyph);
  if (e == kEighths.end()) {
    ADD_FAILURE() << "no coverage known for symbol [" << glyph << "]";
    return false;
  }
  const int n = e->second[1] - '0';
  switch (e->second[0]) {
    case 'L': return y >= 8 - n;
    case 'U': return y < n;
    case 'W': return x < n;
    default: return x >= 8 - n;
  }
}

// The colour a symbol cell shows at dot (x, y).
int shown(const SymbolCell& cell, int x, int y) { return covers(cell.glyph, x, y) ? cell.fg : cell.bg; }

const SymbolCell& at(const std::vector<SymbolCell>& cells, int row, int column) {
  return cells[static_cast<size_t>((row - 1) * Screen::kColumns + (column - 1))];
}

void fill(Screen& s, int x1, int x2, int y1, int y2, int colour) {
  for (int x = x1; x <= x2; ++x) s.plotLine(static_cast<float>(x), static_cast<float>(y1), static_cast<float>(x),
                                            static_cast<float>(y2), static_cast<float>(colour));
}

TEST(SymbolCells, EachTextCellBecomesOneTerminalCell) {
  Screen s;
  s.enterMode(12);  // cells of 8 x 16 pixels; row 22 is pixel rows 336 to 351
  fill(s, 96, 103, 336, 351, 9);    // column 13: the whole cell
  fill(s, 104, 110, 336, 351, 10);  // column 14: a bar of seven columns
  fill(s, 112, 119, 344, 351, 12);  // column 15: the lower half
  fill(s, 120, 127, 350, 350, 1);   // column 16: one pixel row, still shown
  fill(s, 128, 135, 320, 351, 11);  // column 17, rows 21 and 22
  s.moveCursor(3, 4);
  print(s, {"Ab 9"});
  const std::vector<SymbolCell> cells = symbolCells(s, SymbolSet::Blocks);
  ASSERT_EQ(cells.size(), 30u * 80u);

  struct Case {
    int row, column, colour, leftDots, lowerDots;  // `colour` fills that corner, black elsewhere
  } cases[] = {
      {22, 13, 9, 8, 8}, {22, 14, 10, 7, 8}, {22, 15, 12, 8, 4}, {22, 16, 1, 8, 1},
      {21, 17, 11, 8, 8}, {22, 17, 11, 8, 8}, {20, 17, 0, 8, 8}, {22, 12, 0, 8, 8},
  };
  for (const Case& c : cases) {
    const SymbolCell& cell = at(cells, c.row, c.column);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        int want = x < c.leftDots && y >= 8 - c.lowerDots ? c.colour : 0;
        ASSERT_EQ(shown(cell, x, y), want) << "row " << c.row << " column " << c.column << " [" << cell.glyph
                                           << "] " << cell.fg << "/" << cell.bg << " at " << x << "," << y;
      }
  }
  // Colour stands in front of black where a symbol allows it.
  EXPECT_EQ(at(cells, 22, 13).glyph, "█");
  EXPECT_EQ(at(cells, 22, 14).glyph, "▉");
  EXPECT_EQ(at(cells, 22, 14).bg, 0);
  EXPECT_EQ(at(cells, 22, 15).glyph, "▄");
  EXPECT_EQ(at(cells, 22, 12).glyph, " ");
  struct Text {
    int column;
    const char* glyph;
  } texts[] = {{4, "A"}, {5, "b"}, {7, "9"}};
  for (const Text& t : texts) {
    const SymbolCell& cell = at(cells, 3, t.column);
    EXPECT_EQ(cell.glyph, t.glyph) << "column " << t.column;
    EXPECT_EQ(cell.fg, 15);
    EXPECT_EQ(cell.bg, 0);
  }
  EXPECT_EQ(at(cells, 3, 6).glyph, " ");  // a printed blank is no character
}

TEST(SymbolCells, TwoColourModeShowsWhiteOnBlack) {
  Screen s;
  s.enterMode(2);  // cells of 8 x 8 pixels; row 19 is pixel rows 144 to 151
  fill(s, 96, 103, 148, 151, 9);
  s.moveCursor(20, 13);
  print(s, {"0"});
  const std::vector<SymbolCell> cells = symbolCells(s, SymbolSet::Blocks);
  ASSERT_EQ(cells.size(), 25u * 80u);
  const SymbolCell& bar = at(cells, 19, 13);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(shown(bar, 3, y), y >= 4 ? 15 : 0) << "[" << bar.glyph << "] dot row " << y;
  EXPECT_EQ(at(cells, 20, 13).glyph, "0");
  for (const SymbolCell& c : cells) {
    EXPECT_TRUE(c.fg == 0 || c.fg == 15) << c.fg;
    EXPECT_TRUE(c.bg == 0 || c.bg == 15) << c.bg;
  }
}

TEST(SymbolCells, AsciiSymbolsAreSingleBytes) {
  Screen s;
  s.enterMode(9);
  fill(s, 0, 639, 100, 349, 10);
  const std::vector<SymbolCell> cells = symbolCells(s, SymbolSet::Ascii);
  ASSERT_EQ(cells.size(), 25u * 80u);
  for (const SymbolCell& c : cells) {
    ASSERT_EQ(c.glyph.size(), 1u);
    EXPECT_GE(c.glyph[0], ' ');
    EXPECT_LT(c.glyph[0], 127);
  }
  const SymbolCell& full = at(cells, 20, 40);
  EXPECT_TRUE((full.glyph == " " && full.bg == 10) || (full.fg == 10 && full.bg == 10)) << "[" << full.glyph << "]";
}

// The decoded indexed picture of a sixel image, with its palette as RGB.
struct Decoded {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  std::vector<Rgb> palette;
};

Decoded decodeSixel(std::string data) {
  Decoded d;
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int colours = 0;
  SIXELSTATUS status = sixel_decode_raw(reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()),
                                        &pixels, &d.width, &d.height, &palette, &colours, nullptr);
  EXPECT_TRUE(SIXEL_SUCCEEDED(status));
  if (SIXEL_FAILED(status)) return d;
  d.pixels.assign(pixels, pixels + static_cast<size_t>(d.width) * static_cast<size_t>(d.height));
  for (int i = 0; i < colours; ++i) d.palette.push_back({palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]});
  std::free(pixels);
  std::free(palette);
  return d;
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Sixel colours are given in whole percent: within 2 of each other.
bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }

Screen chartLikeScreen(int mode) {
  Screen s;
  s.enterMode(static_cast<float>(mode));
  const int colours[] = {1, 8, 9, 10, 11, 12};
  for (int n = 1; n <= 49; ++n)
    fill(s, 96 + 8 * (n - 1), 102 + 8 * (n - 1), s.mode().height - 60 - n, s.mode().height - 60, colours[(n - 1) % 6]);
  s.moveCursor(3, 4);
  print(s, {"Frequency Distribution Chart"});
  return s;
}

TEST(SixelPicture, EveryPixelExactAtTheScreensOwnSize) {
  for (int mode : {12, 9, 2}) {
    Screen s = chartLikeScreen(mode);
    const ModeInfo& m = s.mode();
    Decoded d = decodeSixel(sixelPicture(s, 8, m.cellHeight));
    ASSERT_EQ(d.width, m.width) << "mode " << mode;
    ASSERT_GE(d.height, m.height) << "mode " << mode;  // a sixel band is 6 rows high
    ASSERT_GE(d.palette.size(), static_cast<size_t>(paletteSize(m))) << "mode " << mode;
    for (int a = 0; a < paletteSize(m); ++a) EXPECT_TRUE(near(d.palette[static_cast<size_t>(a)], paletteColour(m, a))) << a;
    int wrong = 0;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x)
        if (d.pixels[static_cast<size_t>(y * d.width + x)] != s.pixel(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0) << "mode " << mode;
  }
}

TEST(SixelPicture, EnlargedByWholePixelsToTheTerminalsCells) {
  Screen s = chartLikeScreen(9);
  Decoded d = decodeSixel(sixelPicture(s, 10, 21));  // 1.25 and 1.5 times
  ASSERT_EQ(d.width, 800);
  ASSERT_GE(d.height, 525);
  int wrong = 0;
  for (int y = 0; y < 525; ++y)
    for (int x = 0; x < 800; ++x)
      if (d.pixels[static_cast<size_t>(y * d.width + x)] != s.pixel(x * 640 / 800, y * 350 / 525)) ++wrong;
  EXPECT_EQ(wrong, 0);
}

TEST(KittyPicture, ScreenSizedDeflatedImageOverTheTextCells) {
  for (int mode : {9, 12, 2}) {
    Screen s = chartLikeScreen(mode);
    const ModeInfo& m = s.mode();
    const size_t bytes = static_cast<size_t>(m.width) * static_cast<size_t>(m.height) * 3;
    const std::string out = kittyPicture(s);
    const std::string start = "\033_Ga=T,f=24,s=" + std::to_string(m.width) + ",v=" + std::to_string(m.height) +
                              ",c=80,r=" + std::to_string(m.rows);
    ASSERT_EQ(out.rfind(start, 0), 0u) << "mode " << mode << ": " << out.substr(0, 60);
    // The first command tells that the data is deflated, and carries none of it.
    const std::string first = out.substr(0, out.find("\033\\"));
    EXPECT_NE((first + ",").find(",o=z,"), std::string::npos) << first;
    EXPECT_EQ(first.find(';'), std::string::npos) << first;
    // The payload of every chunk, joined and inflated, is the picture in RGB.
    std::string payload;
    int chunks = 0;
    for (size_t at = out.find("\033_G"); at != std::string::npos; at = out.find("\033_G", at + 1)) {
      size_t end = out.find("\033\\", at);
      size_t semicolon = out.find(';', at);
      if (semicolon != std::string::npos && semicolon < end) {
        EXPECT_LE(end - semicolon - 1, 4096u) << "mode " << mode << ", chunk " << chunks;
        payload.append(out, semicolon + 1, end - semicolon - 1);
        ++chunks;
      }
    }
    ASSERT_GT(chunks, 0) << "mode " << mode;
    EXPECT_LT(out.size(), bytes / 20) << "mode " << mode << ": the picture is hardly compressed";
    gsize length = 0;
    guchar* deflated = g_base64_decode(payload.c_str(), &length);
    std::vector<Bytef> rgb(bytes + 1);  // one byte more: a longer picture shows
    uLongf size = static_cast<uLongf>(rgb.size());
    const int inflated = uncompress(rgb.data(), &size, deflated, static_cast<uLong>(length));
    g_free(deflated);
    ASSERT_EQ(inflated, Z_OK) << "mode " << mode;
    ASSERT_EQ(size, bytes) << "mode " << mode;
    int wrong = 0;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        const Bytef* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(m.width) + static_cast<size_t>(x)) * 3];
        if (!same({p[0], p[1], p[2]}, paletteColour(m, s.pixel(x, y)))) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "mode " << mode;
  }
}

TEST(GraphicsMethod, ForcedAutomaticAndInsideTmux) {
  struct Case {
    const char* setting;
    std::vector<std::string> environment;
    GraphicsMethod want;
  } cases[] = {
      {"sixel", {"TERM=xterm"}, GraphicsMethod::Sixel},
      {"kitty", {"TERM=screen", "TMUX=/tmp/tmux-0/default,1,0"}, GraphicsMethod::Kitty},
      {"symbols", {"TERM=xterm-kitty"}, GraphicsMethod::Symbols},
      {nullptr, {"TERM=xterm-kitty"}, GraphicsMethod::Kitty},
      {"auto", {"TERM=foot"}, GraphicsMethod::Sixel},
      {"auto", {"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,1,0"}, GraphicsMethod::Symbols},
      {"auto", {"TERM=xterm-256color"}, GraphicsMethod::Symbols},
      {"", {}, GraphicsMethod::Symbols},
      {"pixels", {"TERM=xterm-kitty"}, GraphicsMethod::Kitty},
  };
  for (const Case& c : cases) {
    std::vector<std::string> entries = c.environment;
    std::vector<char*> environment;
    for (std::string& e : entries) environment.push_back(e.data());
    environment.push_back(nullptr);
    EXPECT_EQ(chooseGraphicsMethod(c.setting, environment.data()), c.want)
        << (c.setting ? c.setting : "(unset)") << " " << (entries.empty() ? "" : entries[0]);
  }
}

}  // namespace
}  // namespace drawbank
