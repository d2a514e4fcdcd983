// chafa behind the ASCII symbols and its table of terminals, opened when first asked for either.
// Plain C inside as well: the module carries no C++ runtime of its own.
#include <chafa.h>

#include "terminal/graphics_module.h"

namespace {

int terminalPictures(char** environment) {
  chafa_set_n_threads(1);
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
  if (info == nullptr) return 0;
  int pictures = 0;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    pictures = 2;
  else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
    pictures = 1;
  chafa_term_info_unref(info);
  return pictures;
}

constexpr int kCellSize = 8;

int matchSymbols(const uint8_t* rgba, int columns, int rows, int ascii, int thorough, uint32_t* symbols,
                 int32_t* fg, int32_t* bg) {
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
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(map);
  if (canvas == nullptr) return -1;
  // Each cell arrives at chafa's own cell size, so chafa never resamples across cells.
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba, columns * kCellSize,
                               rows * kCellSize, columns * kCellSize * 4);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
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

const DrawbankSymbolModule kModule = {
    DRAWBANK_GRAPHICS_MODULE_VERSION,
    terminalPictures,
    matchSymbols,
};

}  // namespace

extern "C" [[gnu::visibility("default")]] const DrawbankSymbolModule* drawbank_symbol_module(void) {
  return &kModule;
}
