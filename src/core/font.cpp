/*
 * Finds a character's bitmap rows in one of three glyph tables chosen by cell height, with blank
 * rows as the answer to everything else.
 */
#include "core/font.h"

namespace drawbank {
namespace {

#include "core/font_glyphs.inc"

constexpr unsigned char kFirst = 32;
constexpr unsigned char kLast = 126;
// Sixteen rows, so that a caller may read the tallest cell from it.
constexpr std::uint8_t kBlank[16] = {};

}  // namespace

const std::uint8_t* glyphRows(int cellHeight, unsigned char c) {
  if (c < kFirst || c > kLast) return kBlank;
  const int index = c - kFirst;
  switch (cellHeight) {
    case 16:
      return kGlyphs16[index];
    case 14:
      return kGlyphs14[index];
    case 8:
      return kGlyphs8[index];
    default:
      return kBlank;
  }
}

}  // namespace drawbank
