#pragma once
// The best-known wheel sizes with their sources, and the lower bounds.
#include <optional>
#include <string>
#include <vector>

#include "wheels/wheel_pool.h"

namespace drawbank::wheels {

struct KnownCell {
  int v = 0;
  Guarantee g;
  int best = 0;        // the smallest size known
  const char* source;  // where it comes from, as the report names it
  bool constructed;    // an algebraic construction reaches it
};

// The listed cell, when there is one.
std::optional<KnownCell> knownCell(int v, const Guarantee& g);

// Every listed cell, for the reach benchmark.
const std::vector<KnownCell>& knownCells();

// A size no wheel of the cell can be below. t = m: the Schonheim bound. m > t: the larger of the
// volume bound (cases over the most one ticket reaches), the points a wheel must use, and a value
// published for the cell.
int lowerBound(int v, const Guarantee& g);

}  // namespace drawbank::wheels
