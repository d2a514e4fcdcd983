#include "terminal/graphics_render.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/failure.h"
#include "core/screen.h"
#include "terminal/graphics_library.h"
#include "terminal/png_snapshot.h"
#include "terminal/screen_palette.h"

namespace drawbank {
namespace {

constexpr int kSymbolCellSize = 8;  // each terminal cell is matched as 8 x 8 dots

// The colour that most of the pixel rows from `from` to `to` show in column x other than black:
// a picture with fewer pixel rows than the screen loses no line one pixel high.
int reducedPixel(const std::uint8_t* pixels, int width, int height, int x, int from, int to) {
  const auto at = [pixels, width, x](int y) {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 15;
  };
  int counts[16] = {};
  int best = 0;
  // A line one pixel high inside the rows, across what goes on above and below, stays.
  for (int y = std::max(from, 1); y < to && y + 1 < height; ++y) {
    const int a = at(y), above = at(y - 1);
    if (a != 0 && a != above && above != 0 && at(y + 1) != a) return a;
  }
  for (int y = from; y < to; ++y) {
    const int a = at(y);
    if (a != 0 && ++counts[a] > counts[best]) best = a;
  }
  return best;
}

int reducedPixel(const Screen& screen, int x, int from, int to) {
  return reducedPixel(screen.pixels().data(), screen.mode().width, screen.mode().height, x, from, to);
}

// The screen's pixels as RGBA for the symbols, each terminal row as 8 pixel rows made of the
// pixel rows of the text rows it shows (`place`: the terminal row of each text row), and as
// palette entries; terminal rows `firstRow` to `endRow` (excluded; -1: the last) alone.
std::vector<std::uint8_t> symbolPixels(const Screen& screen, const std::vector<int>& place, int terminalRows,
                                       std::vector<std::uint8_t>& entries, bool withRgba, int firstRow = 0,
                                       int endRow = -1) {
  const ModeInfo& mode = screen.mode();
  if (endRow < 0) endRow = terminalRows;
  const int height = (endRow - firstRow) * kSymbolCellSize;
  std::vector<std::uint8_t> rgba(withRgba ? static_cast<size_t>(mode.width) * static_cast<size_t>(height) * 4
                                          : 0);
  entries.resize(static_cast<size_t>(mode.width) * static_cast<size_t>(height));
  std::vector<int> first(static_cast<size_t>(terminalRows), mode.rows),
      count(static_cast<size_t>(terminalRows), 0);
  for (int r = 0; r < mode.rows; ++r) {
    const auto t = static_cast<size_t>(place[static_cast<size_t>(r)]);
    first[t] = std::min(first[t], r);
    ++count[t];
  }
  Rgb colours[16];
  for (int a = 0; a < 16; ++a) colours[a] = paletteColour(mode, a);
  const std::vector<std::uint8_t>& pixels = screen.pixels();
  const auto width = static_cast<size_t>(mode.width);
  for (int y = 0; y < height; ++y) {
    const auto t = static_cast<size_t>(firstRow + y / kSymbolCellSize);
    const int j = y % kSymbolCellSize;
    const int top = first[t] * mode.cellHeight, length = count[t] * mode.cellHeight;
    const int from = top + j * length / kSymbolCellSize;
    const int to = std::max(from + 1, top + (j + 1) * length / kSymbolCellSize);
    const std::uint8_t* upper = &pixels[static_cast<size_t>(from) * width];
    std::uint8_t* out = &entries[static_cast<size_t>(y) * width];
    if (to - from == 1) {
      for (size_t x = 0; x < width; ++x) out[x] = upper[x] & 15;
    } else if (to - from == 2) {
      // Two pixel rows (the usual case): the upper one, or the lower one where the upper is
      // black, or where the lower is a line one pixel high (a band line through a bar) and the
      // upper one goes on past the two.
      const std::uint8_t* lower = upper + width;
      const std::uint8_t* after = from + 2 < mode.height ? lower + width : nullptr;
      const std::uint8_t* before = from > 0 ? upper - width : nullptr;
      for (size_t x = 0; x < width; ++x) {
        if (x % 8 == 0 && x + 8 <= width) {
          // Eight pixels at a time where both rows agree, as most do.
          std::uint64_t u, l;
          std::memcpy(&u, upper + x, sizeof u);
          std::memcpy(&l, lower + x, sizeof l);
          if (u == l) {
            u &= 0x0F0F0F0F0F0F0F0Fu;
            std::memcpy(out + x, &u, sizeof u);
            x += 7;
            continue;
          }
        }
        int a = upper[x] & 15;
        const int b = lower[x] & 15;
        if (a == b) {
          out[x] = static_cast<std::uint8_t>(a);
          continue;
        }
        const int below = after != nullptr ? after[x] & 15 : -1;
        if (a == 0 || (b != 0 && below != b && ((before != nullptr && (before[x] & 15) == a) || below == a)))
          a = b;
        out[x] = static_cast<std::uint8_t>(a);
      }
    } else {
      for (size_t x = 0; x < width; ++x)
        out[x] = static_cast<std::uint8_t>(reducedPixel(screen, static_cast<int>(x), from, to));
    }
    if (!withRgba) continue;
    std::uint8_t* p = &rgba[static_cast<size_t>(y) * width * 4];
    for (size_t x = 0; x < width; ++x, p += 4) {
      const Rgb& c = colours[out[x]];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
  return rgba;
}

bool isCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > ' ' && u < 127;
}

// The palette entry nearest to a packed 0xRRGGBB colour, among the colours the mode shows.
int nearestColour(const ModeInfo& mode, std::int32_t packed) {
  if (packed < 0) return 0;
  const int r = (packed >> 16) & 255, g = (packed >> 8) & 255, b = packed & 255;
  int best = 0;
  long bestDistance = -1;
  for (int a = 0; a < paletteSize(mode); ++a) {
    Rgb c = paletteColour(mode, a);
    long d = (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = a;
    }
  }
  return paletteSize(mode) == 2 && best != 0 ? 15 : best;
}

std::string utf8(std::uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

void appendTo(const char* bytes, size_t size, void* context) {
  static_cast<std::string*>(context)->append(bytes, size);
}

std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const auto n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) << 16 |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                              static_cast<unsigned char>(bytes[i + 2]));
    for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(n >> shift) & 63];
  }
  if (i < bytes.size()) {
    std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) << 16);
    if (i + 1 < bytes.size()) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The block symbol that covers exactly the other dots of a cell, where there is one.
std::string_view complement(std::string_view glyph) {
  static constexpr std::string_view kPairs[][2] = {
      {" ", "█"}, {"▉", "▕"}, {"▌", "▐"}, {"▀", "▄"}, {"▔", "▇"},
      {"▖", "▜"}, {"▗", "▛"}, {"▘", "▟"}, {"▝", "▙"}, {"▚", "▞"},
  };
  for (const auto& pair : kPairs) {
    if (glyph == pair[0]) return pair[1];
    if (glyph == pair[1]) return pair[0];
  }
  return {};
}

// A line one pixel high across a cell of another colour (a band line through a bar) is lost by
// the match, which weighs it as one dot row in eight: it is shown as an eighth of the cell in its
// colour, at the cell's top or foot, whichever is nearer, on the other colour.
void keepThinLine(SymbolCell& cell, const std::vector<std::uint8_t>& entries, int width, int column,
                  int row) {
  auto at = [&](int x, int y) {
    return entries[static_cast<size_t>(row * kSymbolCellSize + y) * static_cast<size_t>(width) +
                   static_cast<size_t>(column * kSymbolCellSize + x)];
  };
  // Each dot row as one word: a row across is one byte repeated; a cell whose rows are all
  // alike holds no line of its own.
  std::uint64_t rows[kSymbolCellSize];
  bool alike = true;
  for (int y = 0; y < kSymbolCellSize; ++y) {
    std::memcpy(&rows[y],
                &entries[static_cast<size_t>(row * kSymbolCellSize + y) * static_cast<size_t>(width) +
                         static_cast<size_t>(column * kSymbolCellSize)],
                sizeof rows[y]);
    alike = alike && rows[y] == rows[0];
  }
  if (alike) return;
  for (int y = 0; y < kSymbolCellSize; ++y) {
    const int line = at(0, y);
    if (rows[y] != static_cast<std::uint64_t>(line) * 0x0101010101010101u || line == 0) continue;
    // Shown already where the line's colour is more than the line; otherwise as the line alone,
    // not as a band thicker than it.
    bool elsewhere = false;
    for (int yy = 0; yy < kSymbolCellSize && !elsewhere; ++yy)
      for (int x = 0; x < kSymbolCellSize && yy != y && !elsewhere; ++x) elsewhere = at(x, yy) == line;
    if ((line == cell.fg || line == cell.bg) && elsewhere) continue;
    // Beside it, the colour the rest of the cell shows most, other than black where there is one.
    int counts[16] = {}, fill = 0;
    for (int yy = 0; yy < kSymbolCellSize; ++yy)
      for (int x = 0; x < kSymbolCellSize; ++x)
        if (const int a = at(x, yy); a != line && a != 0 && ++counts[a] > counts[fill]) fill = a;
    if (fill == 0) continue;
    cell.glyph = y < kSymbolCellSize / 2 ? "▔" : "▁";
    cell.fg = line;
    cell.bg = fill;
    return;
  }
}

// A cell matched as black that holds a line one dot thin (a bar's foot, the gap of a grown grid
// between two of its dot rows) keeps its trace: an eighth of the cell in the line's colour at
// the side nearer the line, across or along whichever way the line runs.
void keepLitTrace(SymbolCell& cell, const std::vector<std::uint8_t>& entries, int width, int column,
                  int row) {
  if (cell.glyph != " " || cell.bg != 0) return;
  int rowsLit[kSymbolCellSize] = {}, columnsLit[kSymbolCellSize] = {}, counts[16] = {}, colour = 0;
  for (int y = 0; y < kSymbolCellSize; ++y)
    for (int x = 0; x < kSymbolCellSize; ++x) {
      const int a = entries[static_cast<size_t>(row * kSymbolCellSize + y) * static_cast<size_t>(width) +
                            static_cast<size_t>(column * kSymbolCellSize + x)];
      if (a == 0) continue;
      ++rowsLit[y], ++columnsLit[x];
      if (++counts[a] > counts[colour]) colour = a;
    }
  if (colour == 0) return;
  const int* most = std::max_element(rowsLit, rowsLit + kSymbolCellSize);
  const int* mostAlong = std::max_element(columnsLit, columnsLit + kSymbolCellSize);
  if (*most >= *mostAlong)
    cell.glyph = most - rowsLit < kSymbolCellSize / 2 ? "▔" : "▁";
  else
    cell.glyph = mostAlong - columnsLit < kSymbolCellSize / 2 ? "▏" : "▕";
  cell.fg = colour;
}

// Colour on black where the symbols allow it: one colour then looks the same in every cell,
// also on a terminal whose bright colours exist only as bold foregrounds.
void colourInFront(SymbolCell& cell) {
  if (cell.bg == 0 || (cell.fg != 0 && cell.glyph != " ")) return;
  std::string_view other = complement(cell.glyph);
  if (other.empty()) return;
  cell.glyph = std::string(other);
  cell.fg = cell.bg;
  cell.bg = 0;
}

// The block elements as the dots of a cell they cover (bit 8 y + x): the blank, the lower and
// left eighths, the halves and eighths of the other sides, the quadrants.
struct BlockShape {
  std::uint32_t codePoint;
  std::uint64_t dots;
};

constexpr std::uint64_t dotsWhere(bool (*covers)(int x, int y, int n), int n) {
  std::uint64_t dots = 0;
  for (int y = 0; y < kSymbolCellSize; ++y)
    for (int x = 0; x < kSymbolCellSize; ++x)
      if (covers(x, y, n)) dots |= std::uint64_t{1} << (y * kSymbolCellSize + x);
  return dots;
}

constexpr std::uint64_t quadrants(
    unsigned which) {  // 1 upper left, 2 upper right, 4 lower left, 8 lower right
  return dotsWhere(
      [](int x, int y, int n) { return ((n >> ((y >= 4 ? 2 : 0) + (x >= 4 ? 1 : 0))) & 1) != 0; },
      static_cast<int>(which));
}

constexpr auto kBlockShapes = [] {
  std::array<BlockShape, 30> shapes{};
  size_t k = 0;
  shapes[k++] = {0x20, 0};
  for (int n = 1; n <= 8; ++n)  // ▁ to █
    shapes[k++] = {0x2580u + static_cast<std::uint32_t>(n),
                   dotsWhere([](int, int y, int m) { return y >= 8 - m; }, n)};
  for (int n = 7; n >= 1; --n)  // ▉ to ▏
    shapes[k++] = {0x2590u - static_cast<std::uint32_t>(n),
                   dotsWhere([](int x, int, int m) { return x < m; }, n)};
  shapes[k++] = {0x2580, dotsWhere([](int, int y, int) { return y < 4; }, 0)};   // ▀
  shapes[k++] = {0x2590, dotsWhere([](int x, int, int) { return x >= 4; }, 0)};  // ▐
  shapes[k++] = {0x2594, dotsWhere([](int, int y, int) { return y < 1; }, 0)};   // ▔
  shapes[k++] = {0x2595, dotsWhere([](int x, int, int) { return x >= 7; }, 0)};  // ▕
  const unsigned quads[] = {4, 8, 1, 13, 9, 7, 11, 2, 6, 14};                    // ▖ to ▟
  for (unsigned i = 0; i < std::size(quads); ++i) shapes[k++] = {0x2596u + i, quadrants(quads[i])};
  return shapes;
}();

// Each cell's block element and colours, straight from its dots (palette entries): the two
// colours most of its dots show (`thorough`: every pair of colours it holds), tried against
// every block element either way round; the fewest dots shown wrong wins, and of those the
// element first in the table. A chart's cells hold one or two flat colours, which this shows
// exactly.
// The dots set in a mask, inline: without a processor's own count the library's is a call.
constexpr int dotCount(std::uint64_t dots) {
  dots -= (dots >> 1) & 0x5555555555555555u;
  dots = (dots & 0x3333333333333333u) + ((dots >> 2) & 0x3333333333333333u);
  dots = (dots + (dots >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((dots * 0x0101010101010101u) >> 56);
}

void matchBlocks(const std::vector<std::uint8_t>& entries, int columns, int rows, bool thorough,
                 bool twoColours, SymbolCell* cells, const char* text = nullptr) {
  const auto width = static_cast<size_t>(columns * kSymbolCellSize);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // A cell that shows a character needs no symbol.
      if (text != nullptr && text[r * columns + c] != ' ') continue;
      const std::uint8_t* top = &entries[static_cast<size_t>(r * kSymbolCellSize) * width +
                                         static_cast<size_t>(c * kSymbolCellSize)];
      SymbolCell& cell = cells[static_cast<size_t>(r * columns + c)];
      const auto shown = [twoColours](int a) { return twoColours && a != 0 ? 15 : a; };
      // Most cells are of one colour: eight dots at a time.
      std::uint64_t rowDots[kSymbolCellSize];
      bool flat = true;
      for (int y = 0; y < kSymbolCellSize; ++y) {
        std::memcpy(&rowDots[y], top + static_cast<size_t>(y) * width, sizeof rowDots[y]);
        flat = flat && rowDots[y] == rowDots[0];
      }
      if (flat && rowDots[0] == (rowDots[0] & 0xFF) * 0x0101010101010101u) {
        const int a = top[0] & 15;
        cell = {" ", shown(a), shown(a)};
        continue;
      }
      std::uint64_t of[16] = {};  // the dots of each colour
      int counts[16] = {};
      if (flat) {
        // Every dot row alike (a bar's side): one row's dots, repeated down the cell.
        for (int x = 0; x < kSymbolCellSize; ++x) {
          const int a = top[x] & 15;
          of[a] |= 0x0101010101010101u << x;
          counts[a] += kSymbolCellSize;
        }
      } else {
        bool rowsFlat = true;
        for (int y = 0; y < kSymbolCellSize && rowsFlat; ++y)
          rowsFlat = rowDots[y] == (rowDots[y] & 0xFF) * 0x0101010101010101u;
        for (int y = 0; y < kSymbolCellSize; ++y) {
          const std::uint8_t* dot = top + static_cast<size_t>(y) * width;
          if (rowsFlat) {
            // Each dot row of one colour (a bar's top): whole rows.
            const int a = dot[0] & 15;
            of[a] |= std::uint64_t{0xFF} << (y * kSymbolCellSize);
            counts[a] += kSymbolCellSize;
            continue;
          }
          for (int x = 0; x < kSymbolCellSize; ++x) {
            const int a = dot[x] & 15;
            of[a] |= std::uint64_t{1} << (y * kSymbolCellSize + x);
            ++counts[a];
          }
        }
      }
      int first = -1, second = -1, held[16], colours = 0;
      for (int a = 0; a < 16; ++a) {
        if (counts[a] == 0) continue;
        held[colours++] = a;
        if (first < 0 || counts[a] > counts[first])
          second = first, first = a;
        else if (second < 0 || counts[a] > counts[second])
          second = a;
      }
      if (second < 0) {
        cell = {" ", shown(first), shown(first)};
        continue;
      }
      int pairs[2 + 16 * 15][2], pairCount = 2;  // fore- and background colours
      pairs[0][0] = pairs[1][1] = first;
      pairs[0][1] = pairs[1][0] = second;
      if (thorough)
        for (int i = 0; i < colours; ++i)
          for (int j = 0; j < colours; ++j)
            if (i != j) pairs[pairCount][0] = held[i], pairs[pairCount++][1] = held[j];
      int bestWrong = 65;
      std::uint32_t bestCode = 0x20;
      int bestFg = first, bestBg = second;
      if (colours == 2) {
        // Two colours: the first element that shows them exactly, where one does, as the
        // search below would find it.
        for (const BlockShape& shape : kBlockShapes) {
          if (shape.dots == of[first]) {
            bestWrong = 0, bestCode = shape.codePoint, bestFg = first, bestBg = second;
            break;
          }
          if (shape.dots == of[second]) {
            bestWrong = 0, bestCode = shape.codePoint, bestFg = second, bestBg = first;
            break;
          }
        }
      }
      for (size_t k = 0; k < kBlockShapes.size() && bestWrong > 0; ++k)
        for (int p = 0; p < pairCount; ++p) {
          const BlockShape& shape = kBlockShapes[k];
          const int fg = pairs[p][0], bg = pairs[p][1];
          // Dots of either colour on the wrong side; dots of any other colour are wrong anyway.
          const int wrong = 64 - dotCount((of[fg] & shape.dots) | (of[bg] & ~shape.dots));
          if (wrong < bestWrong) bestWrong = wrong, bestCode = shape.codePoint, bestFg = fg, bestBg = bg;
        }
      if (bestCode == 0x2588) bestCode = 0x20, bestBg = bestFg;  // one colour: a blank in it
      cell.glyph = utf8(bestCode);
      cell.bg = shown(bestBg);
      cell.fg = bestCode == 0x20 ? cell.bg : shown(bestFg);
    }
}

// chafa's cells for `rgba` (columns x rows cells of 8 x 8 dots): ASCII shapes with its full
// search, or block elements with its quickest.
void libraryCells(const ModeInfo& mode, const std::vector<std::uint8_t>& rgba, int columns, int rows,
                  bool ascii, SymbolCell* cells) {
  const auto count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  std::vector<std::uint32_t> symbols(count);
  std::vector<std::int32_t> fgs(count), bgs(count);
  if (symbolModule().matchSymbols(rgba.data(), columns, rows, ascii ? 1 : 0, ascii ? 1 : 0, symbols.data(),
                                  fgs.data(), bgs.data()) != 0)
    throw RuntimeFailure("the symbols of the graphics screen could not be found");
  for (size_t i = 0; i < count; ++i) {
    SymbolCell& cell = cells[i];
    cell.glyph = utf8(symbols[i]);
    cell.bg = nearestColour(mode, bgs[i]);
    cell.fg = cell.glyph == " " ? cell.bg : nearestColour(mode, fgs[i]);
  }
}

}  // namespace

GraphicsMethod graphicsMethodFromEnvironment(char** environment) {
  const int pictures = symbolModule().terminalPictures(environment);
  if (pictures == 2) return GraphicsMethod::Kitty;
  if (pictures == 1) return GraphicsMethod::Sixel;
  return GraphicsMethod::Symbols;
}

std::vector<int> textRowPlaces(const Screen& screen, int terminalRows) {
  if (!screen.graphics()) throw std::logic_error("row places of the text screen");
  const ModeInfo& mode = screen.mode();
  const int rows = mode.rows, columns = Screen::kColumns;
  std::vector<int> place(static_cast<size_t>(rows));
  if (terminalRows >= rows || terminalRows < 1) {
    for (int r = 0; r < rows; ++r) place[static_cast<size_t>(r)] = r;
    return place;
  }
  const int T = terminalRows;
  auto index = [](int i, int j, int n) {
    return static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j);
  };

  // Where a text row would go if the terminal rows divided the pixel rows evenly.
  std::vector<int> even(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r)
    even[static_cast<size_t>(r)] = ((r * mode.cellHeight + 1) * T - 1) / mode.height;

  // What each cell shows: 2 a character, 1 pixels, 0 nothing.
  std::vector<int> holds(static_cast<size_t>(rows * columns), 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      int& h = holds[index(r, c, columns)];
      if (isCharacter(screen.cell(r + 1, c + 1))) {
        h = 2;
        continue;
      }
      for (int y = r * mode.cellHeight; h == 0 && y < (r + 1) * mode.cellHeight; ++y)
        for (const std::uint8_t *row = screen.pixelRow(y), *x = row + c * 8; x < row + c * 8 + 8; ++x)
          if (*x != 0) {
            h = 1;
            break;
          }
    }
  // lost[i][j]: the cells that text rows i to j - 1 hide from each other on one terminal row,
  // where a character covers the characters and pixels of the same column in the other rows.
  std::vector<long> lost(index(rows + 1, 0, rows + 1), 0);
  for (int i = 0; i < rows; ++i) {
    std::vector<int> characters(static_cast<size_t>(columns), 0), pictures(static_cast<size_t>(columns), 0);
    long hidden = 0;
    for (int j = i + 1; j <= rows; ++j) {
      for (int c = 0; c < columns; ++c) {
        const int h = holds[index(j - 1, c, columns)];
        const auto cc = static_cast<size_t>(c);
        const int before = characters[cc] > 0 ? characters[cc] - 1 + pictures[cc] : 0;
        if (h == 2) ++characters[cc];
        if (h == 1) ++pictures[cc];
        hidden += (characters[cc] > 0 ? characters[cc] - 1 + pictures[cc] : 0) - before;
      }
      lost[index(i, j, rows + 1)] = hidden;
    }
  }
  // The cheapest division of the text rows, in order, into T runs of one or more: a hidden
  // cell outweighs every shift from the even places together. `required`: the terminal row
  // some text rows must take (-1: any). The cost, or kNone where no division keeps to it.
  constexpr long kHiddenCell = 1L << 20;
  constexpr long kNone = -1;
  auto divide = [&](const std::vector<int>& required, std::vector<int>& result) {
    std::vector<long> cost(index(rows + 1, 0, T + 1), kNone);
    std::vector<int> from(index(rows + 1, 0, T + 1), 0);
    cost[index(0, 0, T + 1)] = 0;
    for (int t = 1; t <= T; ++t)
      for (int j = t; j <= rows - (T - t); ++j)
        for (int i = j - 1; i >= t - 1; --i) {
          const long before = cost[index(i, t - 1, T + 1)];
          if (before == kNone) continue;
          bool allowed = true;
          for (int r = i; r < j && allowed; ++r)
            allowed = required[static_cast<size_t>(r)] < 0 || required[static_cast<size_t>(r)] == t - 1;
          if (!allowed) continue;
          long c = before + kHiddenCell * lost[index(i, j, rows + 1)];
          for (int r = i; r < j; ++r) c += std::abs(t - 1 - even[static_cast<size_t>(r)]);
          long& best = cost[index(j, t, T + 1)];
          if (best == kNone || c < best) {
            best = c;
            from[index(j, t, T + 1)] = i;
          }
        }
    const long total = cost[index(rows, T, T + 1)];
    if (total == kNone) return kNone;
    for (int t = T, j = rows; t > 0; --t) {
      const int i = from[index(j, t, T + 1)];
      for (int r = i; r < j; ++r) result[static_cast<size_t>(r)] = t - 1;
      j = i;
    }
    return total;
  };
  const long free = divide(std::vector<int>(static_cast<size_t>(rows), -1), place);

  // A scale: three or more text rows at equal steps whose characters stand in the same columns.
  // It keeps equal steps on the terminal too, unless that hides more cells.
  std::vector<int> scale;
  for (int r = 0; r < rows; ++r) {
    auto same = [&](int a, int b) {
      bool any = false;
      for (int c = 0; c < columns; ++c) {
        const bool ca = holds[index(a, c, columns)] == 2, cb = holds[index(b, c, columns)] == 2;
        if (ca != cb) return false;
        any = any || ca;
      }
      return any;
    };
    for (int step = 2; r + 2 * step < rows; ++step) {
      std::vector<int> run = {r};
      while (run.back() + step < rows && same(r, run.back() + step)) run.push_back(run.back() + step);
      if (run.size() >= 3 && run.size() > scale.size()) scale = run;
    }
  }
  if (scale.size() >= 3 && free != kNone) {
    const int step = scale[1] - scale[0];
    long best = kNone;
    std::vector<int> chosen(static_cast<size_t>(rows)), trial(static_cast<size_t>(rows));
    for (int terminalStep : {step * T / rows, (step * T + rows - 1) / rows}) {
      if (terminalStep < 1) continue;
      for (int base = even[static_cast<size_t>(scale[0])] - 2;
           base <= even[static_cast<size_t>(scale[0])] + 2; ++base) {
        std::vector<int> required(static_cast<size_t>(rows), -1);
        for (size_t k = 0; k < scale.size(); ++k)
          required[static_cast<size_t>(scale[k])] = base + static_cast<int>(k) * terminalStep;
        if (base < 0 || required[static_cast<size_t>(scale.back())] >= T) continue;
        const long c = divide(required, trial);
        if (c != kNone && (best == kNone || c < best)) best = c, chosen = trial;
      }
    }
    if (best != kNone && best / kHiddenCell <= free / kHiddenCell) place = chosen;
  }
  return place;
}

std::vector<SymbolCell> symbolCells(const Screen& screen, SymbolSet set, int terminalRows,
                                    SymbolSearch search) {
  if (!screen.graphics()) throw std::logic_error("symbol cells of the text screen");
  const ModeInfo& mode = screen.mode();
  const int columns = Screen::kColumns;
  const int rows = terminalRows >= 1 && terminalRows < mode.rows ? terminalRows : mode.rows;
  const std::vector<int> place = textRowPlaces(screen, rows);

  const auto count = static_cast<size_t>(columns * rows);
  const bool library = set == SymbolSet::Ascii || search == SymbolSearch::Library;

  // The characters of the text rows, a later row's over an earlier one's on a shared row.
  std::vector<char> text(count, ' ');
  for (int r = 0; r < mode.rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (const char ch = screen.cell(r + 1, c + 1); isCharacter(ch))
        text[static_cast<size_t>(place[static_cast<size_t>(r)] * columns + c)] = ch;

  std::vector<SymbolCell> cells(count);
  std::vector<std::uint8_t> entries;
  if (library) {
    const std::vector<std::uint8_t> rgba = symbolPixels(screen, place, rows, entries, true);
    libraryCells(mode, rgba, columns, rows, set == SymbolSet::Ascii, cells.data());
  }
  // A terminal row at a time: its dots stay in a small buffer.
  for (int t = 0; t < rows; ++t) {
    const auto at = static_cast<size_t>(t * columns);
    if (!library) {
      symbolPixels(screen, place, rows, entries, false, t, t + 1);
      matchBlocks(entries, columns, 1, search == SymbolSearch::Thorough, paletteSize(mode) == 2, &cells[at],
                  &text[at]);
    }
    for (int c = 0; c < columns; ++c) {
      SymbolCell& cell = cells[at + static_cast<size_t>(c)];
      if (const char ch = text[at + static_cast<size_t>(c)]; ch != ' ') {
        cell = {std::string(1, ch), 15, 0};
        continue;
      }
      if (set == SymbolSet::Blocks) {
        keepThinLine(cell, entries, mode.width, c, library ? t : 0);
        colourInFront(cell);
      }
    }
  }
  return cells;
}

std::vector<SymbolCell> grownSymbolCells(const Screen& screen, SymbolSet set, int columns, int rows) {
  if (!screen.graphics()) throw std::logic_error("symbol cells of the text screen");
  const ModeInfo& mode = screen.mode();
  columns = std::max(columns, Screen::kColumns);
  rows = std::max(rows, mode.rows);
  // The characters stand as characters: their cells' pixels are left out of the dots.
  std::vector<std::uint8_t> pixels = screen.pixels();
  const auto screenWidth = static_cast<size_t>(mode.width);
  for (int r = 0; r < mode.rows; ++r)
    for (int c = 0; c < Screen::kColumns; ++c)
      if (isCharacter(screen.cell(r + 1, c + 1)))
        for (int y = r * mode.cellHeight; y < (r + 1) * mode.cellHeight; ++y)
          std::fill_n(&pixels[static_cast<size_t>(y) * screenWidth + static_cast<size_t>(c * 8)], 8,
                      std::uint8_t{0});

  // Each dot column shows the screen column under its middle (the grid is at least as wide as
  // the screen); each dot row the screen rows it spans, reduced as for fewer rows.
  const int width = columns * kSymbolCellSize, height = rows * kSymbolCellSize;
  std::vector<int> across(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x)
    across[static_cast<size_t>(x)] = static_cast<int>((2L * x + 1) * mode.width / (2L * width));
  std::vector<std::uint8_t> entries(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const int from = static_cast<int>(static_cast<long>(y) * mode.height / height);
    const int to = std::max(from + 1, static_cast<int>((static_cast<long>(y) + 1) * mode.height / height));
    std::uint8_t* out = &entries[static_cast<size_t>(y) * static_cast<size_t>(width)];
    const std::uint8_t* source = &pixels[static_cast<size_t>(from) * screenWidth];
    for (int x = 0; x < width; ++x) {
      const int sx = across[static_cast<size_t>(x)];
      out[x] = static_cast<std::uint8_t>(
          to - from == 1 ? source[sx] & 15
                         : reducedPixel(pixels.data(), mode.width, mode.height, sx, from, to));
    }
  }

  const auto count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  std::vector<SymbolCell> cells(count);
  if (set == SymbolSet::Ascii) {
    std::vector<std::uint8_t> rgba(entries.size() * 4);
    for (size_t i = 0; i < entries.size(); ++i) {
      const Rgb c = paletteColour(mode, entries[i]);
      rgba[4 * i] = c.r, rgba[4 * i + 1] = c.g, rgba[4 * i + 2] = c.b, rgba[4 * i + 3] = 255;
    }
    libraryCells(mode, rgba, columns, rows, true, cells.data());
  } else {
    matchBlocks(entries, columns, rows, false, paletteSize(mode) == 2, cells.data());
    for (size_t i = 0; i < count; ++i) {
      const int column = static_cast<int>(i % static_cast<size_t>(columns)),
                row = static_cast<int>(i / static_cast<size_t>(columns));
      keepThinLine(cells[i], entries, width, column, row);
      keepLitTrace(cells[i], entries, width, column, row);
      colourInFront(cells[i]);
    }
  }
  // Each text cell's grown cells are those from the one that holds its top left pixel to the
  // next text cell's, all black where it holds a character. Words stay whole: on a row that holds
  // a letter (a title, the period, a prompt) each run of characters joined by single blanks
  // stands as it is, in the middle of the cells it grows to; so does a short number (a scale's
  // label). Any other character (the digits under the bars) stands in the first of its own cells,
  // under its bar.
  const auto grownRow = [&](int r) { return static_cast<int>(static_cast<long>(r) * rows / mode.rows); };
  const auto grownColumn = [&](int c) {
    return static_cast<int>(static_cast<long>(c) * columns / Screen::kColumns);
  };
  const auto put = [&](int gr, int gc, SymbolCell cell) {
    cells[static_cast<size_t>(gr) * static_cast<size_t>(columns) + static_cast<size_t>(gc)] = std::move(cell);
  };
  for (int r = 0; r < mode.rows; ++r) {
    const auto at = [&](int c) { return screen.cell(r + 1, c + 1); };
    bool prose = false;
    for (int c = 0; c < Screen::kColumns; ++c) {
      const char ch = at(c);
      if (!isCharacter(ch)) continue;
      prose = prose || std::isalpha(static_cast<unsigned char>(ch)) != 0;
      for (int gr = grownRow(r); gr < grownRow(r + 1); ++gr)
        for (int gc = grownColumn(c); gc < grownColumn(c + 1); ++gc) put(gr, gc, {" ", 0, 0});
    }
    for (int c = 0; c < Screen::kColumns;) {
      if (!isCharacter(at(c))) {
        ++c;
        continue;
      }
      int end = c + 1;  // the run's end: characters, and single blanks between them on a prose row
      while (end < Screen::kColumns && (isCharacter(at(end)) || (prose && end + 1 < Screen::kColumns &&
                                                                 at(end) == ' ' && isCharacter(at(end + 1)))))
        ++end;
      const int length = end - c;
      if (prose || length <= 3) {
        const int first = grownColumn(c) + (grownColumn(end) - grownColumn(c) - length) / 2;
        for (int k = 0; k < length; ++k)
          if (isCharacter(at(c + k))) put(grownRow(r), first + k, {std::string(1, at(c + k)), 15, 0});
      } else {
        for (int k = c; k < end; ++k) put(grownRow(r), grownColumn(k), {std::string(1, at(k)), 15, 0});
      }
      c = end;
    }
  }
  return cells;
}

namespace {

// The colour that most pixels of a block (columns x0 to x1, rows y0 to y1, ends excluded) show
// other than black: a picture narrower or lower than the screen loses no line one pixel wide.
int reducedBlock(const Screen& screen, int x0, int x1, int y0, int y1) {
  // Most blocks are of one colour (the black, a bar): that colour.
  const std::uint8_t first = screen.pixelRow(y0)[x0];
  bool one = true;
  for (int y = y0; one && y < y1; ++y)
    for (const std::uint8_t *row = screen.pixelRow(y), *x = row + x0; one && x < row + x1; ++x)
      one = *x == first;
  if (one) return first & 15;
  int counts[16] = {};
  int best = 0;
  for (int y = y0; y < y1; ++y)
    for (const std::uint8_t *row = screen.pixelRow(y), *x = row + x0; x < row + x1; ++x) {
      const int a = *x & 15;
      if (a != 0 && ++counts[a] > counts[best]) best = a;
    }
  return best;
}

// The screen's pixel rows (`down`) or columns that make each of `size` picture rows or columns,
// `size` being fewer than the screen's: element k is the first of picture row k, the last
// element the screen's size. Neighbours are merged where it loses the
// least: never, where it can be helped, a run of one colour that would vanish whole (the gap
// between an i's dot and its stem, the black between two bars), each group kept within a few
// pixels of its even place.
std::vector<int> pixelGroups(const Screen& screen, bool down, int size) {
  const ModeInfo& mode = screen.mode();
  const int source = down ? mode.height : mode.width, other = down ? mode.width : mode.height;
  std::vector<int> groups(static_cast<size_t>(size) + 1);
  auto even = [&](int k) { return static_cast<int>(static_cast<long>(k) * source / size); };
  for (int k = 0; k <= size; ++k) groups[static_cast<size_t>(k)] = even(k);
  const int most = (source + size - 1) / size + 1;  // the largest group looked at
  if (most > 4) return groups;                      // far smaller: the even shares
  constexpr long kVanished = 1000, kShifted = 1;
  // lossOf[i * (most + 1) + n]: what merging screen pixels i to i + n - 1 loses, summed over the
  // lines across the axis, each line read once: a pixel that keeps the colour most of the group
  // has other than black loses nothing, one of another colour 1, and kVanished where the whole
  // run of its colour along the line lies in the group.
  const auto width = static_cast<size_t>(mode.width);
  const std::uint8_t* pixels = screen.pixels().data();
  std::vector<long> lossOf(static_cast<size_t>(source + 1) * static_cast<size_t>(most + 1), 0);
  std::vector<std::uint8_t> line(static_cast<size_t>(source));
  std::vector<int> runFrom(static_cast<size_t>(source)), runTo(static_cast<size_t>(source));
  for (int c = 0; c < other; ++c) {
    for (int k = 0; k < source; ++k) {
      const auto along = static_cast<size_t>(k), across = static_cast<size_t>(c);
      line[along] = (down ? pixels[along * width + across] : pixels[across * width + along]) & 15;
    }
    for (int i = 0; i < source;) {
      int j = i + 1;
      while (j < source && line[static_cast<size_t>(j)] == line[static_cast<size_t>(i)]) ++j;
      for (int k = i; k < j; ++k) runFrom[static_cast<size_t>(k)] = i, runTo[static_cast<size_t>(k)] = j;
      i = j;
    }
    // Only a group that holds the start of a run loses anything: each such group once, as the
    // starts come in turn.
    int done[5] = {-1, -1, -1, -1, -1};  // per group size, the last group looked at
    for (int b = runTo[0]; b < source; b = runTo[static_cast<size_t>(b)]) {
      for (int n = 2; n <= most; ++n)
        for (int i = std::max(b - n + 1, done[n] + 1); i < b && i + n <= source; ++i) {
          done[n] = i;
          int counts[16] = {}, best = 0;
          for (int k = i; k < i + n; ++k) {
            const int a = line[static_cast<size_t>(k)];
            if (a != 0 && ++counts[a] > counts[best]) best = a;
          }
          long lost = 0;
          for (int k = i; k < i + n; ++k)
            if (line[static_cast<size_t>(k)] != best)
              lost += runFrom[static_cast<size_t>(k)] >= i && runTo[static_cast<size_t>(k)] <= i + n
                          ? kVanished
                          : 1;
          lossOf[static_cast<size_t>(i) * static_cast<size_t>(most + 1) + static_cast<size_t>(n)] += lost;
        }
    }
  }
  auto lossAt = [&](int i, int n) {
    return lossOf[static_cast<size_t>(i) * static_cast<size_t>(most + 1) + static_cast<size_t>(n)];
  };
  // best[k][i - even(k) + reach]: the least loss of the first k groups ending at screen pixel i.
  constexpr int kReach = 3;
  constexpr long kNone = -1;
  const int window = 2 * kReach + 1;
  std::vector<long> best(static_cast<size_t>(size + 1) * window, kNone);
  std::vector<int> from(static_cast<size_t>(size + 1) * window, 0);
  auto slot = [&](int k, int i) -> long {
    const int d = i - even(k) + kReach;
    return d < 0 || d >= window ? -1 : static_cast<long>(k) * window + d;
  };
  best[static_cast<size_t>(slot(0, 0))] = 0;
  for (int k = 0; k < size; ++k)
    for (int d = 0; d < window; ++d) {
      const int i = even(k) - kReach + d;
      const long here = slot(k, i);
      if (i < 0 || here < 0 || best[static_cast<size_t>(here)] == kNone) continue;
      for (int n = 1; n <= most && i + n <= source; ++n) {
        const long there = slot(k + 1, i + n);
        if (there < 0 || (k + 1 == size && i + n != source)) continue;
        const long c =
            best[static_cast<size_t>(here)] + lossAt(i, n) + kShifted * std::abs(i + n - even(k + 1));
        long& b = best[static_cast<size_t>(there)];
        if (b == kNone || c < b) {
          b = c;
          from[static_cast<size_t>(there)] = i;
        }
      }
    }
  if (best[static_cast<size_t>(slot(size, source))] == kNone) return groups;
  for (int k = size, i = source; k > 0; --k) {
    groups[static_cast<size_t>(k)] = i;
    i = from[static_cast<size_t>(slot(k, i))];
  }
  groups[0] = 0;
  return groups;
}

// Sixel without its black: the terminal leaves the pixels that no colour sets as they are
// (P2 = 1), and it is cleared to black. Each band of six pixel rows sends each colour it holds
// other than black, runs of one sixel counted. The band is read once: each pixel sets its bit in
// its colour's row of sixels.
// The encoder's rows and bands, kept from one picture to the next: new pages from the system
// for each would cost more than the encoding.
struct SixelWork {
  std::vector<unsigned char> indexed;  // the picture's pixels where they are not the screen's own
  std::vector<unsigned char> sixels;
  std::string bands;
};

SixelWork& sixelWork() {
  thread_local SixelWork kept;
  return kept;
}

std::string sixelLeavingBlack(const unsigned char* indexed, int width, int height,
                              const std::vector<unsigned char>& palette) {
  char digits[16];
  auto number = [&digits](std::string& to, int n) {
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    to.append(digits, end);
  };
  const int colours = std::min(static_cast<int>(palette.size() / 3), 256);
  // An entry outside the palette is left black, as black is.
  unsigned char entry[256] = {};
  for (int a = 1; a < colours; ++a) entry[a] = static_cast<unsigned char>(a);
  bool used[256] = {};
  SixelWork& work = sixelWork();
  std::string& bands = work.bands;
  bands.clear();
  const auto w = static_cast<size_t>(width);
  // sixels[a * width + x]: the bits of colour a in column x of the band (row 0: black).
  std::vector<unsigned char>& sixels = work.sixels;
  sixels.assign(static_cast<size_t>(std::max(colours, 1)) * w, 0);
  for (int top = 0; top < height; top += 6) {
    bool inBand[256] = {};
    const int bandRows = std::min(6, height - top);
    const unsigned char* rows[6] = {};
    for (int k = 0; k < bandRows; ++k) rows[k] = &indexed[static_cast<size_t>(top + k) * w];
    auto set = [&](size_t at, int k, unsigned bits) {
      const unsigned char a = entry[rows[k][at]];
      sixels[a * w + at] |= static_cast<unsigned char>(bits);
      inBand[a] = true;
    };
    size_t x = 0;
    if (bandRows == 6) {
      // Eight columns at a time where the six rows agree (a chart's bars and its black): each
      // pixel of the top row then sets all six bits, and black sets none.
      for (; x + 8 <= w; x += 8) {
        std::uint64_t word[6];
        for (int k = 0; k < 6; ++k) std::memcpy(&word[k], rows[k] + x, 8);
        if (word[0] == word[1] && word[0] == word[2] && word[0] == word[3] && word[0] == word[4] &&
            word[0] == word[5]) {
          if (word[0] != 0)
            for (size_t i = x; i < x + 8; ++i) set(i, 0, 63);
          continue;
        }
        for (int k = 0; k < 6; ++k)
          for (size_t i = x; i < x + 8; ++i) set(i, k, 1u << k);
      }
    }
    for (; x < w; ++x)
      for (int k = 0; k < bandRows; ++k) set(x, k, 1u << k);
    bool first = true;
    for (int a = 1; a < colours; ++a) {
      if (!inBand[a]) continue;
      used[a] = true;
      unsigned char* bits = &sixels[static_cast<size_t>(a) * w];
      size_t end = w;
      while (end > 0 && bits[end - 1] == 0) --end;
      if (!first) bands += '$';
      first = false;
      bands += '#';
      number(bands, a);
      for (size_t at = 0; at < end;) {
        const unsigned char b = bits[at];
        size_t n = 1;
        const std::uint64_t eight = b * 0x0101010101010101u;
        for (std::uint64_t word = 0;
             at + n + 8 <= end && (std::memcpy(&word, bits + at + n, 8), word == eight);)
          n += 8;
        while (at + n < end && bits[at + n] == b) ++n;
        const char c = static_cast<char>('?' + b);
        if (n > 3) {
          bands += '!';
          number(bands, static_cast<int>(n));
          bands += c;
        } else {
          bands.append(n, c);
        }
        at += n;
      }
      std::memset(bits, 0, w);
    }
    if (top + 6 < height) bands += '-';
  }
  while (!bands.empty() && bands.back() == '-')
    bands.pop_back();  // empty bands at the foot: the size is told

  std::string out = "\033P0;1;0q\"1;1;";
  out.reserve(bands.size() + 32 * static_cast<size_t>(colours) + 32);
  number(out, width);
  out += ';';
  number(out, height);
  for (int a = 1; a < colours; ++a) {
    if (!used[a]) continue;
    out += '#';
    number(out, a);
    out += ";2";
    for (int k = 0; k < 3; ++k) {
      out += ';';
      number(out, (palette[static_cast<size_t>(3 * a + k)] * 100 + 127) / 255);
    }
  }
  out += bands;
  out += "\033\\";
  return out;
}

}  // namespace

void prepareSixel(const ModeInfo& mode) {
  SixelWork& work = sixelWork();
  // A chart's bands take about a byte for every eight pixels.
  const size_t bands = static_cast<size_t>(mode.width) * static_cast<size_t>(mode.height) / 8 + 64;
  if (work.bands.capacity() >= bands) return;
  work.bands.assign(bands, '\0');
  work.bands.clear();
  work.sixels.assign(16 * static_cast<size_t>(mode.width), 0);
}

std::string sixelPicture(const Screen& screen, int cellWidth, int cellHeight, int terminalRows,
                         bool blackLeft) {
  if (!screen.graphics()) throw std::logic_error("sixel picture of the text screen");
  const ModeInfo& mode = screen.mode();
  const int rows = terminalRows >= 1 && terminalRows < mode.rows ? terminalRows : mode.rows;
  // A terminal may tell any cell size: the picture stays within a sane size.
  cellWidth = std::clamp(cellWidth, 1, kMostPicturePixels / Screen::kColumns);
  cellHeight = std::clamp(cellHeight, 1, kMostPicturePixels / rows);
  const int width = Screen::kColumns * cellWidth, height = rows * cellHeight;
  // Whole pixels only: every pixel of the picture is a pixel of the screen, never a blend.
  // Enlarged, each picture pixel shows the screen pixel of its even share.
  auto groups = [&screen](bool down, int size) {
    const int source = down ? screen.mode().height : screen.mode().width;
    std::vector<std::pair<int, int>> shares(static_cast<size_t>(size));
    if (size >= source) {
      for (int k = 0; k < size; ++k) {
        const int at = static_cast<int>(static_cast<long>(k) * source / size);
        shares[static_cast<size_t>(k)] = {at, at + 1};
      }
      return shares;
    }
    const std::vector<int> starts = pixelGroups(screen, down, size);
    for (size_t k = 0; k < shares.size(); ++k) shares[k] = {starts[k], starts[k + 1]};
    return shares;
  };
  const auto across = groups(false, width), down = groups(true, height);
  bool columnsWide = false;
  for (const auto& [sx, sxEnd] : across) columnsWide = columnsWide || sxEnd - sx > 1;
  // The screen's own size: its pixels are the picture's entries as they stand.
  bool own = width == mode.width && height == mode.height && !columnsWide;
  for (int y = 0; own && y < height; ++y) own = down[static_cast<size_t>(y)] == std::pair{y, y + 1};
  std::vector<unsigned char>& indexed = sixelWork().indexed;
  // Every entry is written below: the last picture's need no clearing first.
  if (!own) indexed.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  const bool twoColours = paletteSize(mode) == 2;
  for (int y = 0; !own && y < height; ++y) {
    const auto [sy, sEnd] = down[static_cast<size_t>(y)];
    const std::uint8_t* source = screen.pixelRow(sy);
    unsigned char* out = &indexed[static_cast<size_t>(y) * static_cast<size_t>(width)];
    if (y > 0 && down[static_cast<size_t>(y - 1)] == down[static_cast<size_t>(y)]) {
      // Enlarged: the same screen rows as the row above.
      std::memcpy(out, out - width, static_cast<size_t>(width));
      continue;
    }
    const bool reduce = columnsWide || sEnd - sy > 1;
    if (!reduce && width == mode.width) {
      // The screen's own width: the row as it stands.
      for (int x = 0; x < width; ++x)
        out[x] = static_cast<unsigned char>(twoColours ? (source[x] != 0 ? 1 : 0) : (source[x] & 15));
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const auto [sx, sxEnd] = across[static_cast<size_t>(x)];
      const int a = reduce ? reducedBlock(screen, sx, sxEnd, sy, sEnd) : source[sx];
      out[x] = static_cast<unsigned char>(twoColours ? (a != 0 ? 1 : 0) : (a & 15));
    }
  }
  std::vector<unsigned char> palette;
  for (int a = 0; a < paletteSize(mode); ++a) {
    Rgb c = paletteColour(mode, a);
    palette.insert(palette.end(), {c.r, c.g, c.b});
  }

  const unsigned char* entries = own ? screen.pixels().data() : indexed.data();
  std::string out;
  if (blackLeft) return sixelLeavingBlack(entries, width, height, palette);
  if (sixelModule().encodeSixel(entries, width, height, palette.data(), paletteSize(mode), appendTo, &out) !=
      0)
    throw RuntimeFailure("the sixel encoder failed");
  return out;
}

std::string kittyPicture(const Screen& screen, int terminalRows) {
  if (!screen.graphics()) throw std::logic_error("kitty picture of the text screen");
  const ModeInfo& mode = screen.mode();
  return kittyPicture(screen, Screen::kColumns,
                      terminalRows >= 1 && terminalRows < mode.rows ? terminalRows : mode.rows);
}

std::string kittyPicture(const Screen& screen, int columns, int rows) {
  if (!screen.graphics()) throw std::logic_error("kitty picture of the text screen");
  const ModeInfo& mode = screen.mode();
  // The palette PNG of the snapshots: a chart is mostly long runs of one colour at 4 bits a
  // pixel. The terminal scales it into the cells.
  const std::string data = base64(screenPng(screen));
  std::string out = "\033_Ga=T,f=100,s=" + std::to_string(mode.width) + ",v=" + std::to_string(mode.height) +
                    ",c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",m=1\033\\";
  constexpr size_t kChunk = 4096;  // characters of base64, the most one chunk may carry
  out.reserve(out.size() + data.size() + (data.size() / kChunk + 2) * 16);
  for (size_t at = 0; at < data.size(); at += kChunk) {
    out += "\033_Gm=1;";
    out.append(data, at, kChunk);
    out += "\033\\";
  }
  out += "\033_Gm=0\033\\";
  return out;
}

}  // namespace drawbank
