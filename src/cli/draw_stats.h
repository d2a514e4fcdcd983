#pragma once
// What chance says about a history: each number's count against the binomial band, and the
// chi-square test of all 49 counts.
#include <array>
#include <string>
#include <vector>

#include "cli/draw_file.h"
#include "core/game.h"

namespace drawbank::cli {

struct DrawStats {
  int draws = 0;
  bool withBonus = false;
  std::array<int, kHighestNumber + 1> counts{};  // index 1 to 49
  double chance = 0;                             // of one number in one draw: 6 / 49, with the bonus 7 / 49
  double expected = 0;                           // draws times chance
  int bandLow = 0;  // chance keeps each count from bandLow to bandHigh 95 times in 100
  int bandHigh = 0;
  double outsideChance = 0;     // of one count falling outside the band
  double chiSquare = 0;         // for drawing without replacement, 48 degrees of freedom
  double pValue = 1;            // chance of a chi-square at least this large
  bool chiSquareSound = false;  // false where a number is expected fewer than 5 times
  year_month_day first, last;   // the dates of the oldest and the newest draw counted
  // Gaps, in draws: since a number was last drawn (all draws when never), and its longest run
  // of draws without it, the first and last runs included.
  std::array<int, 50> since{};
  std::array<int, 50> longestGap{};
  double expectedSince = 0;            // chance's average of `since` over this many draws
  double expectedLongest = 0;          // chance's average of a number's longest gap over this many draws
  int longest95 = 0;                   // the longest gap that chance keeps a number within 95 times in 100
  std::vector<double> longestAtLeast;  // entry k: chance of a longest gap of k draws or more
};

// The draws are counted in the order of their dates.
DrawStats drawStats(const std::vector<Draw>& draws, bool withBonus);

// The chance that `trials` draws, each without a given number with chance `miss`, hold a run of
// at least `run` draws in a row without it.
double longestRunAtLeast(int trials, double miss, int run);

// The chance that a number goes `gap` draws or more without coming: miss to the power gap.
double sinceAtLeast(const DrawStats& s, int gap);
// The chance of a longest gap of `gap` draws or more over the draws counted.
double longestAtLeast(const DrawStats& s, int gap);

// "in 37 of 100 histories like this one", for the p-value.
std::string chanceSentence(double pValue);

}  // namespace drawbank::cli
