/*
 * Puts the results of a DrawStats into words: a table with a row for each number, then sentences
 * that explain its columns and the chi-square test. The statistics arrive worked out, and only the
 * marks, the percentages and the tally outside the band are made here. chartFitHint stands apart
 * from this: it counts a list of draws itself to see whether numpick's bars would overflow.
 */
#include "cli/stats_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/game.h"

namespace drawbank::cli {
namespace {

std::string plural(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A chance as a percentage to one place, below 0.1 as "<0.1%".
std::string percent(double p) {
  // The cut is where one decimal starts to round up to 0.1: 0.0007 prints as 0.1% and 0.0004 as
  // <0.1%. The leading space makes both forms six characters wide, which keeps the columns
  // straight.
  if (p < 0.0005) return " <0.1%";
  char text[16];
  std::snprintf(text, sizeof text, "%5.1f%%", 100 * p);
  return text;
}

// The fewest draws in which each of 49 numbers, `taken` a draw, is expected 5 times.
int drawsForFive(int taken) { return (5 * kHighestNumber + taken - 1) / taken; }

}  // namespace

std::string statsPeriod(const DrawStats& s) {
  if (s.draws == 1) return "1 draw on " + isoDate(s.first);
  return plural(s.draws, "draw", "draws") + " from " + isoDate(s.first) + " to " + isoDate(s.last);
}

void writeStatsText(std::ostream& out, const DrawStats& s) {
  // Shared by the snprintf calls below, so it must hold the longest paragraph; anything longer is
  // cut short.
  char line[512];
  std::snprintf(line, sizeof line, "%s, %s; each number expected %.2f times\n", statsPeriod(s).c_str(),
                s.withBonus ? "six numbers and the bonus each" : "six numbers each, the bonus not counted",
                s.expected);
  out << line;
  out << "number  count  expected  95% band          since  chance  longest  chance\n";
  int outsideCount = 0;
  for (int n = 1; n <= kHighestNumber; ++n) {
    const size_t i = static_cast<size_t>(n);
    const int c = s.counts[i];
    // A count equal to either edge is inside the band and gets no mark.
    const char* mark = c < s.bandLow ? "below" : c > s.bandHigh ? "above" : "";
    if (*mark) ++outsideCount;
    std::snprintf(line, sizeof line, "%6d  %5d  %8.2f  %3d to %-3d %-5s  %5d  %s  %7d  %s\n", n, c,
                  s.expected, s.bandLow, s.bandHigh, mark, s.since[i],
                  percent(sinceAtLeast(s, s.since[i])).c_str(), s.longestGap[i],
                  percent(longestAtLeast(s, s.longestGap[i])).c_str());
    out << line;
  }
  std::snprintf(line, sizeof line, "%d of 49 numbers outside the band, where chance puts %.1f on average.\n",
                outsideCount, kHighestNumber * s.outsideChance);
  out << line;
  // A p below 0.001 gets six decimals, so that 0.0004 reads 0.000400 and not 0.000.
  if (s.chiSquareSound) {
    std::snprintf(line, sizeof line,
                  "Chi-square %.2f with 48 degrees of freedom (drawn without replacement), p = %.*f:\n",
                  s.chiSquare, s.pValue < 0.001 ? 6 : 3, s.pValue);
    out << line;
    out << "chance gives counts at least as uneven as these " << chanceSentence(s.pValue) << ".\n";
  } else {
    // The division rounds up: with six taken, 250 / 6 gives 41 draws, as 40 would expect only 4.90
    // times; with seven, 251 / 7 gives 35.
    const int need = drawsForFive(s.withBonus ? 7 : 6);
    std::snprintf(
        line, sizeof line,
        "No p-value: each number is expected %.2f times, and the chi-square test of the counts means\n"
        "something only where each is expected 5 times or more (%d draws or more).\n",
        s.expected, need);
    out << line;
  }
  // With six taken a number misses 43 draws in 49, so staying away 10 draws or more has a chance
  // of (43/49)^10, about 27%.
  const int taken = s.withBonus ? 7 : 6;
  std::snprintf(
      line, sizeof line,
      "Since: draws since the number last came (all %d where it never came). A number misses a draw\n"
      "%d times in 49, so it stays away k draws or more (%d/49)^k of the time: the chance column.\n"
      "Over %s chance gives %.1f on average; from one of its draws to the next, %.1f (49/%d).\n",
      s.draws, kHighestNumber - taken, kHighestNumber - taken, plural(s.draws, "draw", "draws").c_str(),
      s.expectedSince, double{kHighestNumber} / taken, taken);
  out << line;
  std::snprintf(line, sizeof line,
                "Longest: its longest run of draws without it. Over %s chance gives %.1f on average, and\n"
                "at most %d in 95 of 100 histories; the chance column: a longest run at least this long.\n",
                plural(s.draws, "draw", "draws").c_str(), s.expectedLongest, s.longest95);
  out << line;
  out << "A number that is \"due\" is not more likely to come: every draw is new, and each number has the\n"
         "same "
      << taken << " in 49 in it, however long it has stayed away.\n";
}

std::string chartFitHint(const std::vector<Draw>& view, ChartFit charts) {
  if (charts == ChartFit::Fit) return "";
  // Indexed by the number itself, so 49 needs 50 entries and entry 0 stays unused; the draws must
  // hold numbers from 1 to 49.
  std::array<int, 50> counts{};
  for (const Draw& d : view) {
    for (int n : d.numbers) ++counts[static_cast<size_t>(n)];
    ++counts[static_cast<size_t>(d.bonus)];
  }
  // The lowest top of numpick's charts: VGA's bars reach it at 70 (the text chart at 75, EGA at
  // 76, CGA at 100).
  constexpr int kLowestTop = 70;
  // An empty view leaves a highest count of 0 and so gives no hint, as does a count of exactly 70.
  const int highest = *std::max_element(counts.begin(), counts.end());
  if (highest <= kLowestTop) return "";
  return "numpick's charts count up to " + std::to_string(highest) +
         " here, past the top of their bars (70); drawbank settings charts=fit makes them fit\n";
}

}  // namespace drawbank::cli
