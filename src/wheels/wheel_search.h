#pragma once
// The search for a small wheel: a local search over swaps of one number in one ticket.
#include <cstdint>
#include <vector>

#include "wheels/wheel_pool.h"

namespace drawbank::wheels {

struct SearchSettings {
  int v = 0;
  Guarantee g;
  Mask keys = 0;       // places on every ticket
  int budget = 0;      // at most this many tickets; 0: no bound
  int target = 0;      // a full wheel of this size or fewer ends the search
  double seconds = 3;  // the search ends after this long at the latest
  std::uint64_t seed = 1;
  int threads = 1;
  std::vector<Mask> start;          // tickets to begin from (a full wheel to shrink); empty: built at random
  std::uint64_t patience = 200000;  // steps without a full cover before going back to the last one
};

struct SearchResult {
  std::vector<Mask> tickets;
  bool full = false;            // every case that can be reached is reached
  std::uint64_t unreached = 0;  // the m-cases no ticket holds t of
  std::uint64_t excluded = 0;   // the m-cases no ticket with the keys can hold t of
  double seconds = 0;           // when this result was found, from the start of the search
};

// Builds a full wheel (or, under a budget too small for one, the tickets that reach the most cases),
// then takes the least useful ticket out whenever every case is reached and mends the cover by swaps,
// weighting the cases left out each time the search is stuck. Runs `threads` searches with their own
// seeds and returns the smallest full wheel found.
SearchResult searchWheel(const SearchSettings& settings);

// The bytes one search needs for the cell's bookkeeping.
std::uint64_t searchMemory(int v, const Guarantee& g);

}  // namespace drawbank::wheels
