#pragma once
// drawbank stats as a player reads it: the counts, the gaps and what chance says of them.
#include <ostream>
#include <string>

#include "tools/draw_stats.h"

namespace drawbank::tools {

// "2 draws from 1992-03-05 to 1992-03-12", "1 draw on 1992-03-05".
std::string statsPeriod(const DrawStats& s);

// The table of the 49 numbers and the sentences under it.
void writeStatsText(std::ostream& out, const DrawStats& s);

}  // namespace drawbank::tools
