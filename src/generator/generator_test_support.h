#pragma once
// What the generator tests need from the outside: a generator of their own, worked out from
// its formula, and the sets it must give.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace drawbank::generator_testing {

// state = (214013 * state + 2531011) mod 2^24, the value state / 2^24.
struct ReferenceRandom {
  std::uint32_t state = 0;
  float next() {
    state = static_cast<std::uint32_t>((214013ULL * state + 2531011ULL) & 0xFFFFFFULL);
    return static_cast<float>(state) / 16777216.0f;
  }
};

// The state whose next value is `target`.
inline std::uint32_t stateBefore(std::uint32_t target) {
  std::uint64_t inverse = 214013;  // Newton steps for the inverse of 214013 modulo 2^24
  for (int i = 0; i < 5; ++i) inverse = (inverse * (2 - 214013 * inverse)) & 0xFFFFFF;
  std::uint64_t diff = (static_cast<std::uint64_t>(target) + 16777216ULL - 2531011ULL) & 0xFFFFFF;
  return static_cast<std::uint32_t>((diff * inverse) & 0xFFFFFF);
}

// Six different values 1 to `range`, each redraw taking its own random number; mapped
// through `chosen` (positions 1 to 14) when given; ascending.
inline std::array<float, 6> referenceSet(ReferenceRandom& g, int range, const float* chosen) {
  std::vector<int> drawn;
  while (drawn.size() < 6) {
    float product = static_cast<float>(range) * g.next();  // single precision, as the system
    float sum = product + 1.0f;
    int v = static_cast<int>(std::floor(sum));
    if (std::find(drawn.begin(), drawn.end(), v) == drawn.end()) drawn.push_back(v);
  }
  std::array<float, 6> set{};
  for (size_t k = 0; k < 6; ++k) set[k] = chosen ? chosen[drawn[k]] : static_cast<float>(drawn[k]);
  std::sort(set.begin(), set.end());
  return set;
}

// A set in "## ## ## ## ## ##": each value to the nearest whole number, halves up.
inline std::string setLine(const std::array<float, 6>& s) {
  char line[64];
  int v[6];
  for (size_t k = 0; k < 6; ++k) v[k] = static_cast<int>(std::floor(s[k] + 0.5f));
  std::snprintf(line, sizeof line, "%2d %2d %2d %2d %2d %2d", v[0], v[1], v[2], v[3], v[4], v[5]);
  return line;
}

}  // namespace drawbank::generator_testing
