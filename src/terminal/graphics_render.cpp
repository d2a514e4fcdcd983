#include "terminal/graphics_render.h"

#include <chafa.h>
#include <sixel.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "core/failure.h"
#include "core/screen.h"
#include "terminal/screen_palette.h"

namespace drawbank {
namespace {

constexpr int kSymbolCellSize = 8;  // chafa matches each terminal cell as 8 x 8 pixels

template <typename T, void (*Release)(T*)>
struct Releaser {
  void operator()(T* p) const {
    if (p != nullptr) Release(p);
  }
};
using CanvasConfig = std::unique_ptr<ChafaCanvasConfig, Releaser<ChafaCanvasConfig, chafa_canvas_config_unref>>;
using Canvas = std::unique_ptr<ChafaCanvas, Releaser<ChafaCanvas, chafa_canvas_unref>>;
using SymbolMap = std::unique_ptr<ChafaSymbolMap, Releaser<ChafaSymbolMap, chafa_symbol_map_unref>>;
using TermInfo = std::unique_ptr<ChafaTermInfo, Releaser<ChafaTermInfo, chafa_term_info_unref>>;

void freeString(GString* s) { g_string_free(s, TRUE); }
using String = std::unique_ptr<GString, Releaser<GString, freeString>>;

const char* lookUp(char** environment, std::string_view name) {
  for (char** e = environment; e != nullptr && *e != nullptr; ++e) {
    std::string_view entry(*e);
    if (entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=')
      return *e + name.size() + 1;
  }
  return nullptr;
}

TermInfo detectTerminal(char** environment) {
  return TermInfo(chafa_term_db_detect(chafa_term_db_get_default(), environment));
}

// The colour that most of the pixel rows from `from` to `to` show in column x other than black:
// a picture with fewer pixel rows than the screen loses no line one pixel high.
int reducedPixel(const Screen& screen, int x, int from, int to) {
  int counts[16] = {};
  int best = 0;
  for (int y = from; y < to; ++y) {
    int a = screen.pixel(x, y) & 15;
    if (a != 0 && ++counts[a] > counts[best]) best = a;
  }
  return best;
}

// The screen's pixels as RGBA for the symbols, each terminal row as 8 pixel rows made of the
// pixel rows of the text rows it shows (`place`: the terminal row of each text row).
std::vector<guint8> symbolPixels(const Screen& screen, const std::vector<int>& place, int terminalRows) {
  const ModeInfo& mode = screen.mode();
  const int height = terminalRows * kSymbolCellSize;
  std::vector<guint8> rgba(static_cast<size_t>(mode.width) * static_cast<size_t>(height) * 4);
  std::vector<int> first(static_cast<size_t>(terminalRows), mode.rows),
      count(static_cast<size_t>(terminalRows), 0);
  for (int r = 0; r < mode.rows; ++r) {
    const auto t = static_cast<size_t>(place[static_cast<size_t>(r)]);
    first[t] = std::min(first[t], r);
    ++count[t];
  }
  for (int y = 0; y < height; ++y) {
    const auto t = static_cast<size_t>(y / kSymbolCellSize);
    const int j = y % kSymbolCellSize;
    const int top = first[t] * mode.cellHeight, length = count[t] * mode.cellHeight;
    const int from = top + j * length / kSymbolCellSize;
    const int to = std::max(from + 1, top + (j + 1) * length / kSymbolCellSize);
    for (int x = 0; x < mode.width; ++x) {
      Rgb c = paletteColour(mode, reducedPixel(screen, x, from, to));
      guint8* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(mode.width) + static_cast<size_t>(x)) * 4];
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
int nearestColour(const ModeInfo& mode, gint packed) {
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

std::string utf8(gunichar c) {
  char bytes[8] = {};
  int n = g_unichar_to_utf8(c, bytes);
  return std::string(bytes, static_cast<size_t>(n));
}

// The block symbol that covers exactly the other dots of a cell, where there is one.
std::string_view complement(std::string_view glyph) {
  static constexpr std::string_view kPairs[][2] = {
      {" ", "█"}, {"▉", "▕"}, {"▌", "▐"}, {"▀", "▄"}, {"▔", "▇"}, {"▖", "▜"},
      {"▗", "▛"}, {"▘", "▟"}, {"▝", "▙"}, {"▚", "▞"},
  };
  for (const auto& pair : kPairs) {
    if (glyph == pair[0]) return pair[1];
    if (glyph == pair[1]) return pair[0];
  }
  return {};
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

int writeTo(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<size_t>(size));
  return 0;
}

}  // namespace

GraphicsMethod chooseGraphicsMethod(const char* setting, char** environment) {
  const std::string_view s = setting != nullptr ? setting : "";
  if (s == "sixel") return GraphicsMethod::Sixel;
  if (s == "kitty") return GraphicsMethod::Kitty;
  if (s == "symbols") return GraphicsMethod::Symbols;
  if (lookUp(environment, "TMUX") != nullptr) return GraphicsMethod::Symbols;
  chafa_set_n_threads(1);
  TermInfo info = detectTerminal(environment);
  if (info && chafa_term_info_have_seq(info.get(), CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    return GraphicsMethod::Kitty;
  if (info && chafa_term_info_have_seq(info.get(), CHAFA_TERM_SEQ_BEGIN_SIXELS)) return GraphicsMethod::Sixel;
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
        for (int x = c * 8; x < c * 8 + 8; ++x)
          if (screen.pixel(x, y) != 0) {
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
  // cell outweighs every shift from the even places together.
  constexpr long kHiddenCell = 1L << 20;
  constexpr long kNone = -1;
  std::vector<long> cost(index(rows + 1, 0, T + 1), kNone);
  std::vector<int> from(index(rows + 1, 0, T + 1), 0);
  cost[index(0, 0, T + 1)] = 0;
  for (int t = 1; t <= T; ++t)
    for (int j = t; j <= rows - (T - t); ++j)
      for (int i = j - 1; i >= t - 1; --i) {
        const long before = cost[index(i, t - 1, T + 1)];
        if (before == kNone) continue;
        long c = before + kHiddenCell * lost[index(i, j, rows + 1)];
        for (int r = i; r < j; ++r) c += std::abs(t - 1 - even[static_cast<size_t>(r)]);
        long& best = cost[index(j, t, T + 1)];
        if (best == kNone || c < best) {
          best = c;
          from[index(j, t, T + 1)] = i;
        }
      }
  for (int t = T, j = rows; t > 0; --t) {
    const int i = from[index(j, t, T + 1)];
    for (int r = i; r < j; ++r) place[static_cast<size_t>(r)] = t - 1;
    j = i;
  }
  return place;
}

std::vector<SymbolCell> symbolCells(const Screen& screen, SymbolSet set, int terminalRows) {
  if (!screen.graphics()) throw std::logic_error("symbol cells of the text screen");
  const ModeInfo& mode = screen.mode();
  const int columns = Screen::kColumns;
  const int rows = terminalRows >= 1 && terminalRows < mode.rows ? terminalRows : mode.rows;
  const std::vector<int> place = textRowPlaces(screen, rows);
  chafa_set_n_threads(1);

  SymbolMap symbols(chafa_symbol_map_new());
  chafa_symbol_map_add_by_tags(symbols.get(), set == SymbolSet::Blocks
                                                  ? ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE)
                                                  : ChafaSymbolTags(CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE));
  CanvasConfig config(chafa_canvas_config_new());
  chafa_canvas_config_set_geometry(config.get(), columns, rows);
  chafa_canvas_config_set_cell_geometry(config.get(), kSymbolCellSize, kSymbolCellSize);
  chafa_canvas_config_set_pixel_mode(config.get(), CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
  chafa_canvas_config_set_work_factor(config.get(), 1.0f);
  chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
  Canvas canvas(chafa_canvas_new(config.get()));

  // Each cell arrives at chafa's own cell size, so chafa never resamples across cells.
  std::vector<guint8> rgba = symbolPixels(screen, place, rows);
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), mode.width,
                               rows * kSymbolCellSize, mode.width * 4);

  // The characters of the text rows, a later row's over an earlier one's on a shared row.
  std::vector<char> text(static_cast<size_t>(columns * rows), ' ');
  for (int r = 0; r < mode.rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (const char ch = screen.cell(r + 1, c + 1); isCharacter(ch))
        text[static_cast<size_t>(place[static_cast<size_t>(r)] * columns + c)] = ch;

  std::vector<SymbolCell> cells(static_cast<size_t>(columns * rows));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      SymbolCell& cell = cells[static_cast<size_t>(r * columns + c)];
      if (const char ch = text[static_cast<size_t>(r * columns + c)]; ch != ' ') {
        cell = {std::string(1, ch), 15, 0};
        continue;
      }
      gint fg = 0, bg = 0;
      chafa_canvas_get_colors_at(canvas.get(), c, r, &fg, &bg);
      cell.glyph = utf8(chafa_canvas_get_char_at(canvas.get(), c, r));
      cell.bg = nearestColour(mode, bg);
      cell.fg = cell.glyph == " " ? cell.bg : nearestColour(mode, fg);
      if (set == SymbolSet::Blocks) colourInFront(cell);
    }
  }
  return cells;
}

std::string sixelPicture(const Screen& screen, int cellWidth, int cellHeight, int terminalRows) {
  if (!screen.graphics()) throw std::logic_error("sixel picture of the text screen");
  const ModeInfo& mode = screen.mode();
  const int rows = terminalRows >= 1 && terminalRows < mode.rows ? terminalRows : mode.rows;
  // A terminal may tell any cell size: the picture stays within a sane size.
  cellWidth = std::clamp(cellWidth, 1, kMostPicturePixels / Screen::kColumns);
  cellHeight = std::clamp(cellHeight, 1, kMostPicturePixels / rows);
  const int width = Screen::kColumns * cellWidth, height = rows * cellHeight;
  // Whole pixels only: every pixel of the picture is a pixel of the screen, never a blend.
  std::vector<unsigned char> indexed(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>(static_cast<long>(y) * mode.height / height);
    const int sEnd = std::max(sy + 1, static_cast<int>(static_cast<long>(y + 1) * mode.height / height));
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<long>(x) * mode.width / width);
      int a = sEnd - sy > 1 ? reducedPixel(screen, sx, sy, sEnd) : screen.pixel(sx, sy);
      indexed[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          static_cast<unsigned char>(paletteSize(mode) == 2 ? (a != 0 ? 1 : 0) : (a & 15));
    }
  }
  std::vector<unsigned char> palette;
  for (int a = 0; a < paletteSize(mode); ++a) {
    Rgb c = paletteColour(mode, a);
    palette.insert(palette.end(), {c.r, c.g, c.b});
  }

  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  SIXELSTATUS status = sixel_output_new(&output, writeTo, &out, nullptr);
  if (SIXEL_SUCCEEDED(status)) status = sixel_dither_new(&dither, paletteSize(mode), nullptr);
  if (SIXEL_SUCCEEDED(status)) {
    sixel_output_set_8bit_availability(output, 0);
    sixel_dither_set_palette(dither, palette.data());
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    status = sixel_encode(indexed.data(), width, height, 0, dither, output);
  }
  if (dither != nullptr) sixel_dither_unref(dither);
  if (output != nullptr) sixel_output_unref(output);
  if (SIXEL_FAILED(status)) throw RuntimeFailure("the sixel encoder failed");
  return out;
}

std::string kittyPicture(const Screen& screen, int terminalRows) {
  if (!screen.graphics()) throw std::logic_error("kitty picture of the text screen");
  const ModeInfo& mode = screen.mode();
  const int rows = terminalRows >= 1 && terminalRows < mode.rows ? terminalRows : mode.rows;
  chafa_set_n_threads(1);
  char term[] = "TERM=xterm-kitty";
  char* environment[] = {term, nullptr};
  TermInfo info = detectTerminal(environment);
  // The pixels go out as they are, in RGB: chafa's canvas would resample them and leave
  // stray alpha. The terminal scales the image into the cells.
  Rgb colours[16];
  for (int a = 0; a < 16; ++a) colours[a] = paletteColour(mode, a);
  const std::vector<std::uint8_t>& pixels = screen.pixels();
  std::vector<Bytef> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const Rgb& c = colours[pixels[i] & 15];
    rgb[i * 3] = c.r;
    rgb[i * 3 + 1] = c.g;
    rgb[i * 3 + 2] = c.b;
  }
  // Deflated: a chart is mostly long runs of one colour, so a VGA picture shrinks from 670 KB
  // to a few KB. The fastest level already finds those runs.
  uLongf deflatedSize = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<Bytef> deflated(deflatedSize);
  if (compress2(deflated.data(), &deflatedSize, rgb.data(), static_cast<uLong>(rgb.size()), Z_BEST_SPEED) != Z_OK)
    throw RuntimeFailure("the kitty picture could not be compressed");
  deflated.resize(deflatedSize);

  std::string out;
  gchar seq[CHAFA_TERM_SEQ_LENGTH_MAX + 1];
  auto emit = [&](gchar* end) { out.append(seq, static_cast<size_t>(end - seq)); };
  emit(chafa_term_info_emit_begin_kitty_immediate_image_v1(info.get(), seq, 24, static_cast<guint>(mode.width),
                                                             static_cast<guint>(mode.height), Screen::kColumns,
                                                             static_cast<guint>(rows)));
  // The key for the compression joins the keys of the first command, before its end.
  constexpr std::string_view kEnd = "\033\\";
  if (out.size() < kEnd.size() || out.compare(out.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
    throw RuntimeFailure("unexpected start of a kitty image");
  out.insert(out.size() - kEnd.size(), ",o=z");
  constexpr size_t kChunk = 3072;  // 4096 characters of base64, the most one chunk may carry
  for (size_t at = 0; at < deflated.size(); at += kChunk) {
    emit(chafa_term_info_emit_begin_kitty_image_chunk(info.get(), seq));
    gchar* text = g_base64_encode(&deflated[at], std::min(kChunk, deflated.size() - at));
    out.append(text);
    g_free(text);
    emit(chafa_term_info_emit_end_kitty_image_chunk(info.get(), seq));
  }
  emit(chafa_term_info_emit_end_kitty_image(info.get(), seq));
  return out;
}

}  // namespace drawbank
