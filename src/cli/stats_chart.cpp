/*
 * Turns the counts of a DrawStats into a picture. One scale is worked out first, and its `height`
 * conversion serves the bars, the band lines and the expected line alike, so a bar's top can be
 * read against a line. Bars are drawn before the lines that cross them, and the words and digits
 * come last.
 */
#include "cli/stats_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/display_adapter.h"
#include "core/game.h"

namespace drawbank::cli {
namespace {

void text(Screen& screen, int row, int column, const std::string& t) {
  screen.moveCursor(static_cast<float>(row), static_cast<float>(column));
  screen.write(t.substr(0, static_cast<size_t>(Screen::kColumns - column)));
}

}  // namespace

void drawStatsChart(Screen& screen, const DrawStats& s, const std::string& title) {
  screen.enterMode(static_cast<float>(adapterValues(DisplayAdapter::Vga).screenMode));  // drawn as on VGA
  // Starting from the band's upper edge keeps its line within kTallest when no count reaches it.
  // With a band up to 20 and a highest count of 25, 25 takes 320 pixels and 20 takes 256.
  int top = s.bandHigh;
  for (int n = 1; n <= kHighestNumber; ++n) top = std::max(top, s.counts[static_cast<size_t>(n)]);
  const double scale = top > 0 ? static_cast<double>(kTallest) / top : 0;
  auto height = [&](double count) { return static_cast<float>(std::lround(count * scale)); };
  const float base = kBaseLine;
  for (int n = 1; n <= kHighestNumber; ++n) {
    const int c = s.counts[static_cast<size_t>(n)];
    const int colour = c < s.bandLow ? kBelowBand : c > s.bandHigh ? kAboveBand : kInsideBand;
    // A count of 0 would put the bar's top one row below its base.
    if (c == 0) continue;
    drawBar(screen, n, base, base - height(c) + 1, static_cast<float>(colour));
  }
  const float left = static_cast<float>(barLeft(1) - 4),
              right = static_cast<float>(barLeft(kHighestNumber) + 10);
  for (int edge : {s.bandLow, s.bandHigh})
    screen.plotLine(left, base - height(edge), right, base - height(edge), kBandLine);
  screen.plotLine(left, base - height(s.expected), right, base - height(s.expected), kExpectedLine);
  screen.plotLine(left, base + 1, right, base + 1, kBandLine);

  text(screen, 1, 1, title);
  char line[120];
  std::snprintf(line, sizeof line, "%d", s.bandHigh);
  // Pixel row to 16-pixel text row, counted from 1: an edge at 143 gives 143 / 16 + 1 = row 9. The
  // clamp keeps the label off the title's row and the rows of digits.
  text(screen, std::clamp(static_cast<int>((base - height(s.bandHigh)) / 16) + 1, 2, 25), 8, line);
  std::snprintf(line, sizeof line, "%d", s.bandLow);
  text(screen, std::clamp(static_cast<int>((base - height(s.bandLow)) / 16) + 1, 2, 25), 8, line);
  // Each number's two digits under its bar, the tens above the units.
  for (int n = 1; n <= kHighestNumber; ++n) {
    const int column = barTextColumn(n);
    if (n >= 10) text(screen, 26, column, std::to_string(n / 10));
    text(screen, 27, column, std::to_string(n % 10));
  }
  std::snprintf(line, sizeof line, "White lines: the band that holds a count 95 times in 100 (%d to %d)",
                s.bandLow, s.bandHigh);
  text(screen, 28, 1, line);
  std::snprintf(line, sizeof line, "Yellow: the count chance expects (%.1f). Red above, blue below the band.",
                s.expected);
  text(screen, 29, 1, line);
  text(screen, 30, 1, "Chance gives counts like these " + chanceSentence(s.pValue) + ".");
}

}  // namespace drawbank::cli
