#include "core/year_window.h"

#include <cstdlib>
#include <string_view>

#include "core/value.h"

namespace drawbank {

float YearWindow::fullYear(float stored) const {
  const int century = first - first % 100;
  const float split = static_cast<float>(first % 100);
  if (stored >= 0.0f && stored < 100.0f && stored < split) return stored + static_cast<float>(century + 100);
  return stored + static_cast<float>(century);
}

bool YearWindow::holds(int year) const { return year >= first && year <= first + 99; }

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

YearSetting parseYearSetting(const char* text) {
  YearSetting s;
  if (text == nullptr || *text == '\0') return s;
  std::string_view t(text);
  bool digits = !t.empty() && t.size() <= 4;
  for (char c : t) digits = digits && c >= '0' && c <= '9';
  const int year = digits ? std::atoi(text) : 0;
  if (!digits || year < 1000 || year > 9900) {
    s.problem = "NUMPICK_YEARS=" + std::string(t) +
                " is not a year from 1000 to 9900; two-digit years are read as 1900 to 1999";
    return s;
  }
  s.window.first = year;
  return s;
}

YearSetting yearSettingFromEnvironment() { return parseYearSetting(std::getenv("NUMPICK_YEARS")); }

}  // namespace drawbank
