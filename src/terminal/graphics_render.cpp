#include "terminal/graphics_render.h"

#include <chafa.h>
#include <sixel.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "shell/screen.h"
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

// The screen's pixels as RGBA, each text cell reduced to `rowsPerCell` pixel rows (0: as is).
// A reduced row takes the colour that most of its source rows show other than black, so that
// a line one pixel high is never lost.
std::vector<guint8> rgbaPixels(const Screen& screen, int rowsPerCell) {
  const ModeInfo& mode = screen.mode();
  const int cellHeight = mode.cellHeight;
  const int outRows = rowsPerCell > 0 ? rowsPerCell : cellHeight;
  const int height = mode.rows * outRows;
  std::vector<guint8> rgba(static_cast<size_t>(mode.width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    const int cellTop = (y / outRows) * cellHeight;
    const int j = y % outRows;
    const int from = cellTop + j * cellHeight / outRows;
    const int to = std::max(from + 1, cellTop + (j + 1) * cellHeight / outRows);
    for (int x = 0; x < mode.width; ++x) {
      int counts[16] = {};
      int best = 0;
      for (int sy = from; sy < to; ++sy) {
        int a = screen.pixel(x, sy) & 15;
        if (a != 0 && ++counts[a] > counts[best]) best = a;
      }
      Rgb c = paletteColour(mode, best);
      guint8* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(mode.width) + static_cast<size_t>(x)) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
  return rgba;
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

std::vector<SymbolCell> symbolCells(const Screen& screen, SymbolSet set) {
  if (!screen.graphics()) throw std::logic_error("symbol cells of the text screen");
  const ModeInfo& mode = screen.mode();
  const int columns = Screen::kColumns, rows = mode.rows;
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
  std::vector<guint8> rgba = rgbaPixels(screen, kSymbolCellSize);
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), mode.width,
                               rows * kSymbolCellSize, mode.width * 4);

  std::vector<SymbolCell> cells(static_cast<size_t>(columns * rows));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      SymbolCell& cell = cells[static_cast<size_t>(r * columns + c)];
      const auto text = static_cast<unsigned char>(screen.cell(r + 1, c + 1));
      if (text > ' ' && text < 127) {
        cell = {std::string(1, static_cast<char>(text)), 15, 0};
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

std::string sixelPicture(const Screen& screen, int cellWidth, int cellHeight) {
  if (!screen.graphics()) throw std::logic_error("sixel picture of the text screen");
  const ModeInfo& mode = screen.mode();
  const int width = Screen::kColumns * cellWidth, height = mode.rows * cellHeight;
  // Whole pixels only: every pixel of the picture is a pixel of the screen, never a blend.
  std::vector<unsigned char> indexed(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>(static_cast<long>(y) * mode.height / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<long>(x) * mode.width / width);
      int a = screen.pixel(sx, sy);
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
  if (SIXEL_FAILED(status)) throw std::runtime_error("the sixel encoder failed");
  return out;
}

std::string kittyPicture(const Screen& screen) {
  if (!screen.graphics()) throw std::logic_error("kitty picture of the text screen");
  const ModeInfo& mode = screen.mode();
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
    throw std::runtime_error("the kitty picture could not be compressed");
  deflated.resize(deflatedSize);

  std::string out;
  gchar seq[CHAFA_TERM_SEQ_LENGTH_MAX + 1];
  auto emit = [&](gchar* end) { out.append(seq, static_cast<size_t>(end - seq)); };
  emit(chafa_term_info_emit_begin_kitty_immediate_image_v1(info.get(), seq, 24, static_cast<guint>(mode.width),
                                                             static_cast<guint>(mode.height), Screen::kColumns,
                                                             static_cast<guint>(mode.rows)));
  // The key for the compression joins the keys of the first command, before its end.
  constexpr std::string_view kEnd = "\033\\";
  if (out.size() < kEnd.size() || out.compare(out.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
    throw std::runtime_error("unexpected start of a kitty image");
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
