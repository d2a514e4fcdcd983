#pragma once
// The stats as a bar chart on the 640 x 480 graphics screen: a bar for each number, the band
// that chance keeps a count in 95 times in 100, and the bars outside it in their own colours.
#include <string>

#include "cli/draw_stats.h"
#include "core/bar_geometry.h"
#include "core/screen.h"

namespace drawbank::cli {

// Colours of the 16-colour palette.
constexpr int kInsideBand = 2;     // green
constexpr int kBelowBand = 9;      // light blue
constexpr int kAboveBand = 12;     // light red
constexpr int kBandLine = 15;      // white
constexpr int kExpectedLine = 14;  // yellow
constexpr int kBaseLine = 399;     // the pixel row the bars stand on
constexpr int kTallest = 320;      // pixels of the tallest bar or band line

// Draws the chart on `screen`; `title` heads it.
void drawStatsChart(Screen& screen, const DrawStats& stats, const std::string& title);

}  // namespace drawbank::cli
