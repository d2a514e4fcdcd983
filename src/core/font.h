#pragma once
// Bitmap fonts for text drawn in the graphics modes: 8 pixels wide, 8, 14 or 16 rows high.
#include <cstdint>

namespace drawbank {

// The rows of character `c` in a cell of `cellHeight` rows (8, 14 or 16), top row first,
// the leftmost pixel in the highest bit. Characters without a glyph give blank rows.
const std::uint8_t* glyphRows(int cellHeight, unsigned char c);

}  // namespace drawbank
