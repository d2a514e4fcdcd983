#pragma once
// The picture libraries are reached through modules of their own, each opened when the first
// picture of its form is made: chafa with glib for the ASCII symbols and the terminal's entry
// in chafa's table (block symbols need no library), libsixel for sixel pictures (kitty pictures
// and the snapshots are PNG files that the program writes itself). The title, the text screens and vidsel
// load none of them, and a form loads only its own. Each module's face is plain C, so that nothing of either
// side's C++ runtime crosses it.
#include <stddef.h>
#include <stdint.h>

extern "C" {

// Receives the bytes of an encoded picture, in order.
typedef void (*DrawbankSink)(const char* bytes, size_t size, void* context);

// drawbank-symbols.so (chafa).
struct DrawbankSymbolModule {
  int version;  // DRAWBANK_GRAPHICS_MODULE_VERSION

  // What the terminal of `environment` (ending with a null pointer) shows of pictures:
  // 2 kitty images, 1 sixel images, 0 neither.
  int (*terminalPictures)(char** environment);

  // The symbol of each cell of `columns` x `rows` cells of 8 x 8 pixels (RGBA, row by row):
  // a Unicode code point and its foreground and background as 0xRRGGBB (-1: none). Block
  // symbols (to compare the program's own matcher with), or ASCII with `ascii`; `thorough` searches every
  // pair of colours of a cell. Returns 0, or -1 when chafa cannot start.
  int (*matchSymbols)(const uint8_t* rgba, int columns, int rows, int ascii, int thorough, uint32_t* symbols,
                      int32_t* fg, int32_t* bg);
};

// drawbank-sixel.so (libsixel).
struct DrawbankSixelModule {
  int version;

  // Indexed pixels (one byte each) with a palette of `colours` RGB triples as one sixel image
  // in 7-bit codes. Returns 0, or -1.
  int (*encodeSixel)(const uint8_t* indexed, int width, int height, const uint8_t* palette, int colours,
                     DrawbankSink sink, void* context);
};

#define DRAWBANK_GRAPHICS_MODULE_VERSION 2

// Each module's one exported symbol.
#define DRAWBANK_SYMBOL_MODULE_ENTRY "drawbank_symbol_module"
#define DRAWBANK_SIXEL_MODULE_ENTRY "drawbank_sixel_module"
const DrawbankSymbolModule* drawbank_symbol_module(void);
const DrawbankSixelModule* drawbank_sixel_module(void);

}  // extern "C"
