#pragma once
// drawbank stats as a player reads it: the counts, the gaps and what chance says of them.
#include <ostream>
#include <string>

#include "cli/draw_stats.h"
#include "core/settings.h"

namespace drawbank::cli {

// "2 draws from 1992-03-05 to 1992-03-12", "1 draw on 1992-03-05".
std::string statsPeriod(const DrawStats& s);

// The table of the 49 numbers and the sentences under it.
void writeStatsText(std::ostream& out, const DrawStats& s);

// After an import: a line saying that numpick's charts can fit their counts, where the highest
// count of its view (`view`, the bonus counted) passes the top of a chart and they do not fit
// already; empty otherwise.
std::string chartFitHint(const std::vector<Draw>& view, ChartFit charts);

}  // namespace drawbank::cli
