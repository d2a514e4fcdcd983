#pragma once
// The default palettes of the graphics modes, as the pictures and the terminal show them.
#include <array>
#include <cstdint>

#include "core/screen.h"

namespace drawbank {

struct Rgb {
  std::uint8_t r, g, b;
};

// Attributes 0 to 15 of the 16-colour modes.
inline constexpr std::array<Rgb, 16> kDefaultPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// How many attributes the mode shows: 16, or 2 (black and white) in the 2-colour mode.
inline int paletteSize(const ModeInfo& mode) { return mode.topAttribute + 1; }

// The colour of an attribute of the mode.
inline Rgb paletteColour(const ModeInfo& mode, int attribute) {
  if (paletteSize(mode) == 2) return attribute != 0 ? kDefaultPalette[15] : kDefaultPalette[0];
  return kDefaultPalette[static_cast<size_t>(attribute & 15)];
}

}  // namespace drawbank
