/*
 * Checks the glyph tables through glyphRows alone, in each of the three cell heights: printable
 * characters have ink and differ from one another, the rest are blank, and capitals share a foot
 * row.
 */
#include "core/font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace drawbank {
namespace {

// The length is passed along because a blank row is a zero byte, which would otherwise end the
// string early.
std::string rowsOf(int height, unsigned char c) {
  const std::uint8_t* g = glyphRows(height, c);
  return std::string(reinterpret_cast<const char*>(g), static_cast<size_t>(height));
}

TEST(Font, EveryPrintableCharacterHasItsOwnGlyphInEachCellSize) {
  for (int height : {16, 14, 8}) {
    std::set<std::string> seen;
    for (int c = 33; c <= 126; ++c) {
      std::string rows = rowsOf(height, static_cast<unsigned char>(c));
      EXPECT_NE(rows, std::string(static_cast<size_t>(height), '\0')) << "'" << char(c) << "' in " << height;
      // insert gives false when the same rows are already in the set, so a duplicate glyph fails
      // here.
      EXPECT_TRUE(seen.insert(rows).second)
          << "'" << char(c) << "' looks like another character in " << height;
    }
    EXPECT_EQ(rowsOf(height, ' '), std::string(static_cast<size_t>(height), '\0'));
  }
}

TEST(Font, CharactersWithoutAGlyphAreBlank) {
  for (int height : {16, 14, 8})
    for (int c : {0, 9, 12, 31, 127, 128, 200, 255})
      EXPECT_EQ(rowsOf(height, static_cast<unsigned char>(c)), std::string(static_cast<size_t>(height), '\0'))
          << c << " in " << height;
  // No table has cells of 10 rows, so even a printable character comes back blank.
  EXPECT_EQ(rowsOf(10, 'A'), std::string(10, '\0'));
}

TEST(Font, GlyphsSitOnACommonBaseLine) {
  // The foot of "E" is the lowest row of ink of a capital; "g" reaches below it.
  for (int height : {16, 14, 8}) {
    auto lowest = [&](unsigned char c) {
      const std::uint8_t* g = glyphRows(height, c);
      // Stays -1 for a glyph without ink.
      int low = -1;
      for (int y = 0; y < height; ++y)
        if (g[y] != 0) low = y;
      return low;
    };
    EXPECT_EQ(lowest('E'), lowest('H')) << height;
    EXPECT_EQ(lowest('E'), lowest('0')) << height;
    EXPECT_GT(lowest('g'), lowest('E')) << height;
  }
}

}  // namespace
}  // namespace drawbank
