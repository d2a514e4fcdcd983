#include "tools/draw_stats.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>

namespace drawbank::tools {

DrawStats drawStats(const std::vector<Draw>& draws, bool withBonus) {
  DrawStats s;
  s.draws = static_cast<int>(draws.size());
  s.withBonus = withBonus;
  for (const Draw& d : draws) {
    for (int n : d.numbers) ++s.counts[static_cast<size_t>(n)];
    if (withBonus) ++s.counts[static_cast<size_t>(d.bonus)];
  }
  const int taken = withBonus ? 7 : 6;
  s.chance = taken / 49.0;
  s.expected = s.draws * s.chance;
  if (s.draws == 0) return s;
  // The narrowest band with at most 2.5 in 100 below it and at most 2.5 in 100 above it: the
  // smallest counts whose distribution reaches 0.025 and 0.975.
  using RoundUp = boost::math::policies::policy<
      boost::math::policies::discrete_quantile<boost::math::policies::integer_round_up>>;
  boost::math::binomial_distribution<double, RoundUp> one(s.draws, s.chance);
  s.bandLow = static_cast<int>(boost::math::quantile(one, 0.025));
  s.bandHigh = static_cast<int>(boost::math::quantile(one, 0.975));
  s.outsideChance = (s.bandLow > 0 ? boost::math::cdf(one, s.bandLow - 1) : 0.0) +
                    boost::math::cdf(boost::math::complement(one, s.bandHigh));
  // A draw takes its numbers without replacement, so the 49 counts vary less than 49 free
  // counts would: the plain sum is scaled by (49 - 1) / (49 - taken) to follow chi-square.
  double sum = 0;
  for (int n = 1; n <= 49; ++n) {
    const double off = s.counts[static_cast<size_t>(n)] - s.expected;
    sum += off * off / s.expected;
  }
  s.chiSquare = sum * 48.0 / (49.0 - taken);
  s.pValue = boost::math::cdf(boost::math::complement(boost::math::chi_squared_distribution<double>(48), s.chiSquare));
  return s;
}

std::string chanceSentence(double pValue) {
  const long in100 = std::lround(pValue * 100);
  if (in100 < 1) return "in fewer than 1 of 100 histories like this one";
  if (in100 > 99) return "in more than 99 of 100 histories like this one";
  return "in " + std::to_string(in100) + " of 100 histories like this one";
}

}  // namespace drawbank::tools
