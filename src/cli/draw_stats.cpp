#include "cli/draw_stats.h"

// Boost.Math without the standard stream objects' start-up; first.
#include "cli/no_stream_objects.h"
// The lines above come first.
#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>

#include "core/game.h"

// Boost.Math computes its functions' constants before main, by calling the functions from static
// objects: every drawbank command would pay for them at its start, and load the maths library
// for them. Without those objects the constants are made at the first call instead (function
// statics, safe across threads), to the same values. For the precision and policy that the
// distributions below use, with the Boost versions whose objects are known here.
#if BOOST_VERSION >= 107400 && BOOST_VERSION < 108000
namespace boost::math {
namespace detail {
using StatsPolicy = policies::policy<policies::promote_float<false>, policies::promote_double<false>>;
using LongDoubleDigits = integral_constant<int, 64>;
template <>
struct igamma_initializer<long double, StatsPolicy> {
  static void force_instantiate() {}
};
template <>
struct lgamma_initializer<long double, StatsPolicy> {
  static void force_instantiate() {}
};
template <>
struct erf_inv_initializer<long double, StatsPolicy> {
  static void force_instantiate() {}
};
template <>
struct erf_initializer<long double, StatsPolicy, LongDoubleDigits> {
  static void force_instantiate() {}
};
template <>
struct expm1_initializer<long double, StatsPolicy, LongDoubleDigits> {
  static void force_instantiate() {}
};
}  // namespace detail
namespace lanczos {
template <>
struct lanczos_initializer<lanczos17m64, long double> {
  static void force_instantiate() {}
};
}  // namespace lanczos
}  // namespace boost::math
#endif

namespace drawbank::cli {

namespace {

// Each number's draws since it last came and its longest run without it, the draws oldest first.
void countGaps(DrawStats& s, const std::vector<Draw>& dated) {
  std::array<int, 50> run{};
  for (const Draw& d : dated) {
    std::array<bool, 50> in{};
    for (int n : d.numbers) in[static_cast<size_t>(n)] = true;
    if (s.withBonus) in[static_cast<size_t>(d.bonus)] = true;
    for (size_t n = 1; n <= kHighestNumber; ++n) {
      run[n] = in[n] ? 0 : run[n] + 1;
      s.longestGap[n] = std::max(s.longestGap[n], run[n]);
    }
  }
  s.since = run;
}

// What chance gives for the gaps of one number over s.draws draws: the longest gap's
// distribution (entry k: a run of k or more), its mean and its 95 in 100 bound, and the mean
// of the draws since the number last came.
void chanceOfGaps(DrawStats& s) {
  const double miss = 1 - s.chance;
  s.longestAtLeast.assign(1, 1.0);
  for (int k = 1; k <= s.draws; ++k) {
    const double p = longestRunAtLeast(s.draws, miss, k);
    s.longestAtLeast.push_back(p);
    s.expectedLongest += p;
    if (p < 1e-15) break;  // the rest add nothing a table shows
  }
  s.longest95 = 0;
  while (s.longest95 + 1 < static_cast<int>(s.longestAtLeast.size()) &&
         s.longestAtLeast[static_cast<size_t>(s.longest95 + 1)] > 0.05)
    ++s.longest95;
  // The sum of miss^k for k = 1 to draws.
  s.expectedSince = miss * (1 - std::pow(miss, s.draws)) / (1 - miss);
}

}  // namespace

double longestRunAtLeast(int trials, double miss, int run) {
  if (run <= 0) return 1;
  if (run > trials) return 0;
  // none[i]: the chance that the first i draws hold no run of `run` misses. A first such run
  // ends at draw i when draw i - run came (or i == run) and the `run` draws after it missed.
  std::vector<double> none(static_cast<size_t>(trials) + 1, 1.0);
  const double runOfMisses = std::pow(miss, run);
  none[static_cast<size_t>(run)] = 1 - runOfMisses;
  for (int i = run + 1; i <= trials; ++i)
    none[static_cast<size_t>(i)] =
        none[static_cast<size_t>(i - 1)] - (1 - miss) * runOfMisses * none[static_cast<size_t>(i - run - 1)];
  return std::clamp(1 - none[static_cast<size_t>(trials)], 0.0, 1.0);
}

double sinceAtLeast(const DrawStats& s, int gap) { return std::pow(1 - s.chance, gap); }

double longestAtLeast(const DrawStats& s, int gap) {
  if (gap <= 0) return 1;
  return static_cast<size_t>(gap) < s.longestAtLeast.size() ? s.longestAtLeast[static_cast<size_t>(gap)]
                                                            : 0.0;
}

DrawStats drawStats(const std::vector<Draw>& draws, bool withBonus) {
  DrawStats s;
  s.draws = static_cast<int>(draws.size());
  s.withBonus = withBonus;
  for (const Draw& d : draws) {
    for (int n : d.numbers) ++s.counts[static_cast<size_t>(n)];
    if (withBonus) ++s.counts[static_cast<size_t>(d.bonus)];
  }
  const int taken = withBonus ? 7 : 6;
  s.chance = taken / double{kHighestNumber};
  s.expected = s.draws * s.chance;
  if (s.draws == 0) return s;
  std::vector<Draw> dated = draws;
  std::stable_sort(dated.begin(), dated.end(), [](const Draw& a, const Draw& b) { return a.date < b.date; });
  s.first = dated.front().date;
  s.last = dated.back().date;
  countGaps(s, dated);
  chanceOfGaps(s);
  s.chiSquareSound =
      s.draws * taken >= 5 * kHighestNumber;  // each number expected 5 times or more, in whole numbers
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
  for (int n = 1; n <= kHighestNumber; ++n) {
    const double off = s.counts[static_cast<size_t>(n)] - s.expected;
    sum += off * off / s.expected;
  }
  s.chiSquare = sum * (kHighestNumber - 1.0) / (kHighestNumber - taken);
  s.pValue = boost::math::cdf(
      boost::math::complement(boost::math::chi_squared_distribution<double>(48), s.chiSquare));
  return s;
}

std::string chanceSentence(double pValue) {
  const long in100 = std::lround(pValue * 100);
  if (in100 < 1) return "in fewer than 1 of 100 histories like this one";
  if (in100 > 99) return "in more than 99 of 100 histories like this one";
  return "in " + std::to_string(in100) + " of 100 histories like this one";
}

}  // namespace drawbank::cli
