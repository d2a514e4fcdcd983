#pragma once
// The exhaustive proof of a wheel: every way the drawn numbers can fall into the pool.
#include <array>
#include <cstdint>
#include <span>

#include "wheels/tiers.h"
#include "wheels/wheel_pool.h"

namespace drawbank::wheels {

struct Proof {
  int v = 0;
  // cases[h][j]: of the C(v, h) ways h drawn numbers lie in the pool, how many give a best ticket of
  // j matches (the most numbers of the h that one ticket holds).
  std::array<std::array<std::uint64_t, 7>, 7> cases{};

  // The draws of all 13,983,816 that put h numbers in the pool: C(v, h) C(49 - v, 6 - h) in all,
  // C(49 - v, 6 - h) a case.
  std::uint64_t drawsPerCase(int h) const { return choose(kHighest - v, kTicketSize - h); }
  // Draws whose best ticket holds exactly j of the six drawn numbers.
  std::uint64_t drawsWithBest(int j) const;
  // The C(v, m) cases of m numbers in the pool that some ticket holds t of.
  std::uint64_t reached(const Guarantee& g) const;
  bool holds(const Guarantee& g) const { return reached(g) == choose(v, g.m); }
};

// Checks every case for h = 0 to 6, on up to `threads` threads. Tickets are masks over the v places.
Proof proveWheel(int v, std::span<const Mask> tickets, int threads = 1);

}  // namespace drawbank::wheels
