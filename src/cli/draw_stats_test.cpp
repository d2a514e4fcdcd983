#include "cli/draw_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cli/stats_chart.h"

namespace drawbank::cli {
namespace {

Draw draw(std::array<int, 6> numbers, int bonus) {
  return Draw{std::chrono::year{1992} / 3 / 5, numbers, bonus};
}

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
  } cases[] = {{0.37, "in 37 of 100"},
               {0.004, "in fewer than 1 of 100"},
               {0.005, "in 1 of 100"},
               {0.994, "in 99 of 100"},
               {0.996, "in more than 99 of 100"}};
  for (const Case& c : cases) EXPECT_EQ(chanceSentence(c.p).rfind(c.says, 0), 0u) << c.p;
}

// The longest run of misses over n draws, counted over all 2^n patterns of hits and misses with
// their chances: an independent count of what the recursion gives.
double longestAtLeastByEnumeration(int n, double miss, int run) {
  double total = 0;
  for (unsigned pattern = 0; pattern < (1u << n); ++pattern) {
    int current = 0, longest = 0, misses = 0;
    for (int i = 0; i < n; ++i) {
      const bool missed = (pattern >> i) & 1u;
      current = missed ? current + 1 : 0;
      misses += missed;
      longest = std::max(longest, current);
    }
    if (longest >= run) total += std::pow(miss, misses) * std::pow(1 - miss, n - misses);
  }
  return total;
}

TEST(DrawStats, TheLongestGapAgainstEveryPatternOfDraws) {
  for (double miss : {43.0 / 49, 42.0 / 49, 0.5})
    for (int n : {1, 2, 3, 7, 12})
      for (int run = 0; run <= n + 1; ++run)
        EXPECT_NEAR(longestRunAtLeast(n, miss, run), longestAtLeastByEnumeration(n, miss, run), 1e-12)
            << "miss " << miss << ", " << n << " draws, run " << run;
}

TEST(DrawStats, GapsWorkedOutByHand) {
  // Given out of date order: the gaps count the draws by their dates.
  std::vector<Draw> draws = {draw({1, 2, 3, 4, 5, 6}, 7), draw({10, 20, 30, 40, 49, 1}, 11),
                             draw({1, 2, 3, 4, 5, 7}, 8)};
  draws[1].date = std::chrono::year{1993} / 4 / 2;
  draws[2].date = std::chrono::year{1992} / 3 / 12;
  DrawStats s = drawStats(draws, false);
  EXPECT_EQ(s.first, std::chrono::year{1992} / 3 / 5);
  EXPECT_EQ(s.last, std::chrono::year{1993} / 4 / 2);
  struct Case {
    int number, since, longest;
  } cases[] = {{1, 0, 0}, {2, 1, 1}, {6, 2, 2}, {7, 1, 1}, {8, 3, 3}, {49, 0, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(s.since[static_cast<size_t>(c.number)], c.since) << c.number;
    EXPECT_EQ(s.longestGap[static_cast<size_t>(c.number)], c.longest) << c.number;
  }
  // Over 3 draws, p = 6/49 and q = 43/49: a run of 1 or more 1 - p^3, of 2 or more q^3 + 2 p q^2 (MMM, MMH,
  // HMM), of 3 q^3; the mean their sum; the draws since q + q^2 + q^3.
  const double p = 6.0 / 49, q = 43.0 / 49;
  EXPECT_NEAR(longestAtLeast(s, 1), 1 - p * p * p, 1e-12);
  EXPECT_NEAR(longestAtLeast(s, 2), q * q * q + 2 * p * q * q, 1e-12);
  EXPECT_NEAR(longestAtLeast(s, 3), q * q * q, 1e-12);
  EXPECT_EQ(longestAtLeast(s, 4), 0.0);
  EXPECT_NEAR(s.expectedLongest, 1 - p * p * p + q * q * q + 2 * p * q * q + q * q * q, 1e-12);
  EXPECT_NEAR(s.expectedSince, q + q * q + q * q * q, 1e-12);
  EXPECT_NEAR(sinceAtLeast(s, 2), q * q, 1e-12);
  EXPECT_EQ(s.longest95, 3);  // a run of all 3 comes 67.6 times in 100
  EXPECT_FALSE(s.chiSquareSound);

  // With the bonus, 7 of 49: 8 came as the bonus of the second draw.
  DrawStats b = drawStats(draws, true);
  EXPECT_EQ(b.since[8], 1);
  EXPECT_EQ(b.longestGap[8], 1);
  EXPECT_NEAR(sinceAtLeast(b, 2), (42.0 / 49) * (42.0 / 49), 1e-12);
}

// Over a long history the longest gap is far beyond the mean gap of 49/6: over 1000 draws chance
// gives about ln(1000 x 6/49) / ln(49/43) + 0.577 / ln(49/43) + 0.5 (the extreme-value estimate
// of a longest run), some 40 draws; the exact mean must lie close to it.
TEST(DrawStats, TheLongestGapOfAThousandDraws) {
  std::vector<Draw> draws;
  for (int i = 0; i < 1000; ++i) {
    std::array<int, 6> n{};
    for (int k = 0; k < 6; ++k) n[static_cast<size_t>(k)] = (i * 6 + k) % 49 + 1;
    draws.push_back(draw(n, (i * 6 + 6) % 49 + 1));
    draws.back().date = std::chrono::sys_days{std::chrono::year{1990} / 1 / 1} + std::chrono::days{i};
  }
  DrawStats s = drawStats(draws, false);
  const double l = std::log(49.0 / 43);
  const double estimate = std::log(1000 * 6.0 / 49) / l + 0.5772 / l + 0.5;
  EXPECT_NEAR(s.expectedLongest, estimate, 1.5);
  EXPECT_GT(s.longest95, s.expectedLongest);
  EXPECT_NEAR(longestAtLeast(s, s.longest95 + 1), 0.05, 0.05);
  EXPECT_LE(longestAtLeast(s, s.longest95 + 1), 0.05);
  EXPECT_GT(longestAtLeast(s, s.longest95), 0.05);
  EXPECT_NEAR(s.expectedSince, 43.0 / 6, 1e-9);
  EXPECT_TRUE(s.chiSquareSound);
  // Drawn in turn, every number comes every 49 / 6 draws: no gap longer than 8.
  for (int n = 1; n <= 49; ++n) EXPECT_LE(s.longestGap[static_cast<size_t>(n)], 8) << n;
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
}  // namespace drawbank::cli
