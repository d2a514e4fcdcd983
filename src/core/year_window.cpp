/*
 * Turns stored or typed years into years of the hundred that starts at `first`. typedYear tries
 * fourDigitYear and falls back to fullYear.
 */
#include "core/year_window.h"

#include "core/value.h"

namespace drawbank {

float YearWindow::fullYear(float stored) const {
  const int century = first - first % 100;
  // With first = 1950 the split is 50: 49 becomes 2049 and 50 becomes 1950. With 1900 it is 0, so
  // nothing moves to the next century.
  const float split = static_cast<float>(first % 100);
  if (stored >= 0.0f && stored < 100.0f && stored < split) return stored + static_cast<float>(century + 100);
  return stored + static_cast<float>(century);
}

bool YearWindow::holds(int year) const { return year >= first && year <= first + 99; }

// The added 100 keeps a negative year in range: -1 gives 99.
int YearWindow::twoDigits(int year) const { return ((year % 100) + 100) % 100; }

std::optional<int> YearWindow::fourDigitYear(float typed) const {
  if (first == 1900) return std::nullopt;
  const double field = roundField(typed);
  if (field < 1000 || field > 9999) return std::nullopt;
  const int year = static_cast<int>(field);
  if (!holds(year)) return std::nullopt;
  return year;
}

float YearWindow::typedYear(float typed) const {
  if (std::optional<int> year = fourDigitYear(typed)) return static_cast<float>(*year);
  return fullYear(typed);
}

}  // namespace drawbank
