#include "shell/font.h"

namespace drawbank {
// Placeholder until the bitmap fonts are in: every character is blank.
const std::uint8_t* glyphRows(int, unsigned char) { return nullptr; }
}  // namespace drawbank
