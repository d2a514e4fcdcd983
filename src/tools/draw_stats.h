#pragma once
// What chance says about a history: each number's count against the binomial band, and the
// chi-square test of all 49 counts.
#include <array>
#include <string>
#include <vector>

#include "tools/draw_file.h"

namespace drawbank::tools {

struct DrawStats {
  int draws = 0;
  bool withBonus = false;
  std::array<int, 50> counts{};  // index 1 to 49
  double chance = 0;             // of one number in one draw: 6 / 49, with the bonus 7 / 49
  double expected = 0;           // draws times chance
  int bandLow = 0;               // chance keeps each count from bandLow to bandHigh 95 times in 100
  int bandHigh = 0;
  double outsideChance = 0;      // of one count falling outside the band
  double chiSquare = 0;          // for drawing without replacement, 48 degrees of freedom
  double pValue = 1;             // chance of a chi-square at least this large
};

DrawStats drawStats(const std::vector<Draw>& draws, bool withBonus);

// "in 37 of 100 histories like this one", for the p-value.
std::string chanceSentence(double pValue);

}  // namespace drawbank::tools
