// The picture libraries behind the graphics screen, built as a module that numpick opens when it
// first shows one. Plain C inside as well: the module carries no C++ runtime of its own.
#include "terminal/graphics_module.h"

#include <chafa.h>
#include <png.h>
#include <sixel.h>

#include <csetjmp>

namespace {

// Judges by the environment variables alone, through chafa's table of terminals: 2 for kitty
// pictures, 1 for sixels, 0 for neither. Kitty is asked first, so a terminal with both gives 2.
int terminalPictures(char** environment) {
  chafa_set_n_threads(1);
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
  if (info == nullptr) return 0;
  int pictures = 0;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) pictures = 2;
  else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) pictures = 1;
  chafa_term_info_unref(info);
  return pictures;
}

// Pixels along each side of a cell. The caller's picture must match: 80 columns by 25 rows need
// 640 by 200 pixels, each row 640 * 4 = 2560 bytes.
constexpr int kCellSize = 8;

// Fills three arrays of columns * rows entries, row by row: the Unicode character of each cell and
// its two colours as packed RGB, or -1 for transparent. Without a canvas it returns -1 and leaves
// them untouched.
int matchSymbols(const uint8_t* rgba, int columns, int rows, int ascii, int thorough, uint32_t* symbols, int32_t* fg,
                 int32_t* bg) {
  chafa_set_n_threads(1);
  ChafaSymbolMap* map = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(map, ascii ? ChafaSymbolTags(CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE)
                                          : ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, columns, rows);
  chafa_canvas_config_set_cell_geometry(config, kCellSize, kCellSize);
  chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  // The cells of a chart hold a few flat colours each: for block symbols the quickest search
  // finds the same symbols and colours as the full one (the tests compare them on every
  // chart); ASCII shapes need the full search.
  chafa_canvas_config_set_work_factor(config, thorough || ascii ? 1.0f : 0.0f);
  chafa_canvas_config_set_symbol_map(config, map);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  // The canvas keeps what it needs of the configuration, so both references go here, ahead of the
  // null test, and neither path leaks them.
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(map);
  if (canvas == nullptr) return -1;
  // Each cell arrives at chafa's own cell size, so chafa never resamples across cells.
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba, columns * kCellSize, rows * kCellSize,
                               columns * kCellSize * 4);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // In a grid of 80 columns, row 2, column 5 is entry 165.
      const int i = r * columns + c;
      gint f = -1, b = -1;
      chafa_canvas_get_colors_at(canvas, c, r, &f, &b);
      symbols[i] = chafa_canvas_get_char_at(canvas, c, r);
      fg[i] = f;
      bg[i] = b;
    }
  chafa_canvas_unref(canvas);
  return 0;
}

// Packs the callback and its context behind the one private pointer that libsixel hands back.
struct SixelSink {
  DrawbankSink sink;
  void* context;
};

// Returns 0 whatever the sink did, so a sink that fails must remember it in its own context.
int writeSixel(char* data, int size, void* priv) {
  auto* s = static_cast<SixelSink*>(priv);
  s->sink(data, static_cast<size_t>(size), s->context);
  return 0;
}

// Takes one palette index per byte and a palette of three bytes per colour. The sink may already
// have received part of the picture when this returns -1.
int encodeSixel(const uint8_t* indexed, int width, int height, const uint8_t* palette, int colours, DrawbankSink sink,
                void* context) {
  SixelSink s{sink, context};
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  SIXELSTATUS status = sixel_output_new(&output, writeSixel, &s, nullptr);
  if (SIXEL_SUCCEEDED(status)) status = sixel_dither_new(&dither, colours, nullptr);
  if (SIXEL_SUCCEEDED(status)) {
    // Keeps the control codes to seven bits, as escape sequences: single bytes from 128 up would
    // not be valid UTF-8 to the terminal.
    sixel_output_set_8bit_availability(output, 0);
    sixel_dither_set_palette(dither, const_cast<unsigned char*>(palette));
    // Without this libsixel would read the indices as RGB triples, three bytes per pixel.
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    status = sixel_encode(const_cast<unsigned char*>(indexed), width, height, 0, dither, output);
  }
  if (dither != nullptr) sixel_dither_unref(dither);
  if (output != nullptr) sixel_output_unref(output);
  return SIXEL_SUCCEEDED(status) ? 0 : -1;
}

struct PngSink {
  DrawbankSink sink;
  void* context;
};

void writePng(png_structp png, png_bytep data, png_size_t size) {
  auto* s = static_cast<PngSink*>(png_get_io_ptr(png));
  s->sink(reinterpret_cast<const char*>(data), size, s->context);
}

// Nothing is buffered here. A null pointer in its place would select libpng's own flush, which
// takes the I/O pointer for a FILE*.
void flushPng(png_structp) {}

// libpng reports faults by longjmp; nothing here has a destructor to skip.
int encodePng(const uint8_t* packed, size_t rowBytes, int width, int height, int bitDepth, const uint8_t* palette,
              int colours, DrawbankSink sink, void* context) {
  // Keeps the loop below within the 256 entries, and comes before anything is allocated.
  if (colours < 1 || colours > 256) return -1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return -1;
  png_infop info = png_create_info_struct(png);
  // A fault in any later libpng call lands here again with a nonzero value. png and info are not
  // changed between setjmp and the final destroy, so they still hold after the jump.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return -1;
  }
  PngSink s{sink, context};
  png_set_write_fn(png, &s, writePng, flushPng);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color entries[256];
  // Colour 2 takes palette bytes 6, 7 and 8.
  for (int a = 0; a < colours; ++a) entries[a] = png_color{palette[3 * a], palette[3 * a + 1], palette[3 * a + 2]};
  png_set_PLTE(png, info, entries, colours);
  // Size and palette must be set before this call, which writes them out ahead of the first row.
  png_write_info(png, info);
  // Rows hold packed pixels without a filter byte, which libpng adds: 640 pixels at 4 bits are 320
  // bytes.
  for (int y = 0; y < height; ++y) png_write_row(png, packed + rowBytes * static_cast<size_t>(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return 0;
}

const DrawbankGraphicsModule kModule = {
    DRAWBANK_GRAPHICS_MODULE_VERSION, terminalPictures, matchSymbols, encodeSixel, encodePng,
};

}  // namespace

// C linkage gives the name a loader can look up. The table is static, so the caller must not free
// it, nor use it once the module is closed.
extern "C" [[gnu::visibility("default")]] const DrawbankGraphicsModule* drawbank_graphics_module(void) {
  return &kModule;
}
