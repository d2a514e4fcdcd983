#include "tools/draw_stats.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/stats_chart.h"

namespace drawbank::tools {
namespace {

Draw draw(std::array<int, 6> numbers, int bonus) { return Draw{std::chrono::year{1992} / 3 / 5, numbers, bonus}; }

// The chance that chi-square with 48 degrees of freedom exceeds x, by the closed form for an
// even number of degrees: e^(-x/2) times the sum of (x/2)^i / i! for i below 24.
double chiSquareTail48(double x) {
  double term = 1, sum = 0;
  for (int i = 0; i < 24; ++i) {
    if (i > 0) term *= (x / 2) / i;
    sum += term;
  }
  return std::exp(-x / 2) * sum;
}

TEST(DrawStats, TwoDrawsWorkedOutByHand) {
  // Counts: 1 to 5 twice, 6 and 7 once, the other 42 numbers never.
  const std::vector<Draw> draws = {draw({1, 2, 3, 4, 5, 6}, 7), draw({1, 2, 3, 4, 5, 7}, 8)};
  DrawStats s = drawStats(draws, false);
  EXPECT_EQ(s.draws, 2);
  EXPECT_EQ(s.counts[1], 2);
  EXPECT_EQ(s.counts[6], 1);
  EXPECT_EQ(s.counts[7], 1);
  EXPECT_EQ(s.counts[8], 0);
  EXPECT_DOUBLE_EQ(s.expected, 12.0 / 49);
  // P(0) = 1849/2401, P(1) = 516/2401, P(2) = 36/2401: at most 2.5 in 100 lie above 1, none below 0.
  EXPECT_EQ(s.bandLow, 0);
  EXPECT_EQ(s.bandHigh, 1);
  EXPECT_NEAR(s.outsideChance, 36.0 / 2401, 1e-12);
  // (5 (86/49)^2 + 2 (37/49)^2 + 42 (12/49)^2) / (12/49) = 45766 / 588, times 48 / 43.
  const double chi = 45766.0 / 588 * 48 / 43;
  EXPECT_NEAR(s.chiSquare, chi, 1e-9);
  EXPECT_NEAR(s.pValue, chiSquareTail48(chi), 1e-9);
  EXPECT_NEAR(chi, 86.8837, 1e-4);

  // With the bonus: 7 of 49 a draw; 7 and 8 counted once more each.
  DrawStats b = drawStats(draws, true);
  EXPECT_EQ(b.counts[7], 2);
  EXPECT_EQ(b.counts[8], 1);
  EXPECT_DOUBLE_EQ(b.expected, 14.0 / 49);
  // 6 numbers twice, 2 once, 41 never; scaled by 48 / 42.
  const double e = 14.0 / 49;
  const double bonusChi = (6 * (2 - e) * (2 - e) + 2 * (1 - e) * (1 - e) + 41 * e * e) / e * 48 / 42;
  EXPECT_NEAR(b.chiSquare, bonusChi, 1e-9);
}

TEST(DrawStats, EvenCountsAndTheBandAgainstBinomialSums) {
  // 49 draws of six numbers in a row: every number exactly 6 times, as often as chance expects.
  std::vector<Draw> draws;
  for (int i = 0; i < 49; ++i) {
    std::array<int, 6> n{};
    for (int k = 0; k < 6; ++k) n[static_cast<size_t>(k)] = (i + k) % 49 + 1;
    draws.push_back(draw(n, (i + 6) % 49 + 1));
  }
  DrawStats s = drawStats(draws, false);
  EXPECT_DOUBLE_EQ(s.expected, 6.0);
  for (int n = 1; n <= 49; ++n) EXPECT_EQ(s.counts[static_cast<size_t>(n)], 6) << n;
  EXPECT_DOUBLE_EQ(s.chiSquare, 0.0);
  EXPECT_DOUBLE_EQ(s.pValue, 1.0);
  EXPECT_EQ(chanceSentence(s.pValue), "in more than 99 of 100 histories like this one");
  // The band by summing binomial terms: the lowest k with P(X <= k) >= 0.025, the lowest k with
  // P(X > k) <= 0.025.
  const double p = 6.0 / 49;
  double cdf = 0;
  int low = -1, high = -1;
  for (int k = 0; k <= 49; ++k) {
    cdf += std::exp(std::lgamma(50.0) - std::lgamma(k + 1.0) - std::lgamma(50.0 - k) + k * std::log(p) +
                    (49 - k) * std::log(1 - p));
    if (low < 0 && cdf >= 0.025) low = k;
    if (high < 0 && 1 - cdf <= 0.025) high = k;
  }
  EXPECT_EQ(s.bandLow, low);
  EXPECT_EQ(s.bandHigh, high);
  EXPECT_EQ(low, 2);
  EXPECT_EQ(high, 11);
}

TEST(DrawStats, TheSentenceRoundsToWholeHistoriesInAHundred) {
  struct Case {
    double p;
    const char* says;
  } cases[] = {{0.37, "in 37 of 100"}, {0.004, "in fewer than 1 of 100"}, {0.005, "in 1 of 100"},
               {0.994, "in 99 of 100"}, {0.996, "in more than 99 of 100"}};
  for (const Case& c : cases) EXPECT_EQ(chanceSentence(c.p).rfind(c.says, 0), 0u) << c.p;
}

TEST(StatsChart, BarsInTheBandsColoursWithTheBandLinesAcross) {
  std::vector<Draw> draws = {draw({1, 2, 3, 4, 5, 6}, 7), draw({1, 2, 3, 4, 5, 7}, 8)};
  DrawStats s = drawStats(draws, false);
  Screen screen;
  drawStatsChart(screen, s, "2 draws");
  EXPECT_EQ(screen.mode().number, 12);
  // Bar 1 (count 2) is above the band, bar 6 (count 1) inside it, bar 8 (count 0) has none.
  EXPECT_EQ(screen.pixel(barLeft(1) + 3, kBaseLine - 5), kAboveBand);
  EXPECT_EQ(screen.pixel(barLeft(1) + 3, kBaseLine - kTallest + 1), kAboveBand);
  EXPECT_EQ(screen.pixel(barLeft(1) + 3, kBaseLine - kTallest - 2), 0);
  EXPECT_EQ(screen.pixel(barLeft(6) + 3, kBaseLine - 10), kInsideBand);
  EXPECT_EQ(screen.pixel(barLeft(6) + 3, kBaseLine - kTallest / 2 - 2), 0);  // half as tall
  EXPECT_EQ(screen.pixel(barLeft(8) + 3, kBaseLine - 10), 0);
  // The upper band line at a count of 1, half the tallest bar, between two bars.
  EXPECT_EQ(screen.pixel(barLeft(20) + 7, kBaseLine - kTallest / 2), kBandLine);
  EXPECT_EQ(screen.rowText(1).substr(0, 7), "2 draws");
  EXPECT_EQ(screen.rowText(27).substr(12, 10), "1234567890");
}

}  // namespace
}  // namespace drawbank::tools
