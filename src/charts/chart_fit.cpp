#include "charts/chart_fit.h"

#include <cstddef>

#include "charts/frequency.h"
#include "core/game.h"

namespace drawbank {

float highestValue(const FrequencyState& frequency) {
  float highest = 0;
  for (size_t n = 1; n <= kHighestNumber; ++n)
    if (frequency.chartValues[n] > highest) highest = frequency.chartValues[n];
  return highest;
}

float scaleStep(float atLeast) {
  constexpr float kSteps[] = {1, 2, 2.5f, 5};
  // Beyond a count of 10^9 no chart of 1000 draws has anything to show: the last step stands.
  for (float decade = 10; decade <= 1e9f; decade *= 10)
    for (float s : kSteps)
      if (s * decade >= atLeast) return s * decade;
  return 1e10f;
}

}  // namespace drawbank
