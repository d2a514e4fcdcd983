#pragma once
// Where the 49 bars of a chart stand on the 640-pixel graphics screen: number n's bar is seven
// pixel columns wide from 96 + 8 (n - 1), in text column 12 + n, a blank column before the next.
#include "core/screen.h"

namespace drawbank {

constexpr int kBarWidth = 7;
constexpr int kBarPitch = 8;

// The pixel column of the first of the seven pixels of number n's bar.
constexpr int barLeft(int n) { return 96 + kBarPitch * (n - 1); }
// The text column over number n's bar, 13 to 61.
constexpr int barTextColumn(int n) { return barLeft(n) / 8 + 1; }

// Number n's bar: seven vertical lines from the foot row up to the top row.
inline void drawBar(Screen& screen, int n, float foot, float top, float colour) {
  screen.plotColumns(static_cast<float>(barLeft(n)), static_cast<float>(barLeft(n) + kBarWidth - 1), foot,
                     top, colour);
}

}  // namespace drawbank
