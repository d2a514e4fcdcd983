#pragma once
// The picture libraries (chafa with glib, libsixel, libpng) are reached through a module of
// their own, opened when the first graphics screen is shown: the title, the text screens and
// vidsel never load them. The module's face is plain C, so that nothing of either side's C++
// runtime crosses it.
#include <stddef.h>
#include <stdint.h>

extern "C" {

// Receives the bytes of an encoded picture, in order.
typedef void (*DrawbankSink)(const char* bytes, size_t size, void* context);

struct DrawbankGraphicsModule {
  int version;  // DRAWBANK_GRAPHICS_MODULE_VERSION

  // What the terminal of `environment` (ending with a null pointer) shows of pictures:
  // 2 kitty images, 1 sixel images, 0 neither.
  int (*terminalPictures)(char** environment);

  // The symbol of each cell of `columns` x `rows` cells of 8 x 8 pixels (RGBA, row by row):
  // a Unicode code point and its foreground and background as 0xRRGGBB (-1: none). Block
  // symbols, or ASCII with `ascii`; `thorough` searches every pair of colours of a cell.
  // Returns 0, or -1 when chafa cannot start.
  int (*matchSymbols)(const uint8_t* rgba, int columns, int rows, int ascii, int thorough, uint32_t* symbols,
                      int32_t* fg, int32_t* bg);

  // Indexed pixels (one byte each) with a palette of `colours` RGB triples as one sixel image
  // in 7-bit codes. Returns 0, or -1.
  int (*encodeSixel)(const uint8_t* indexed, int width, int height, const uint8_t* palette, int colours,
                     DrawbankSink sink, void* context);

  // Indexed pixels packed at `bitDepth` (1, 2, 4 or 8), each row `rowBytes` long, leftmost
  // pixel in the highest bits, as a palette PNG. Returns 0, or -1.
  int (*encodePng)(const uint8_t* packed, size_t rowBytes, int width, int height, int bitDepth,
                   const uint8_t* palette, int colours, DrawbankSink sink, void* context);
};

#define DRAWBANK_GRAPHICS_MODULE_VERSION 1
#define DRAWBANK_GRAPHICS_MODULE_ENTRY "drawbank_graphics_module"

// The module's one exported symbol.
const DrawbankGraphicsModule* drawbank_graphics_module(void);

}  // extern "C"
