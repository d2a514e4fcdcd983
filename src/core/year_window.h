#pragma once
// The hundred years that the two-digit year of the draw file names.
#include <optional>

namespace drawbank {

struct YearWindow {
  int first = 1900;  // the first year of the hundred

  // A stored year field as the four-digit year: 0 to 99 fall into the window; any other value
  // is added to the window's century, so with 1900 it is exactly 1900 plus the value.
  float fullYear(float stored) const;
  // True for first to first + 99.
  bool holds(int year) const;
  // The two digits that name a year the window holds, 0 to 99.
  int twoDigits(int year) const;
  // A year typed in full that the window holds, judged as a draw line's field rounds it. The
  // window of 1900 takes two digits alone, so there 1992 is no year of the window.
  std::optional<int> fourDigitYear(float typed) const;
  // A year typed at a prompt for its last two digits: a full year of the window as it stands,
  // any other answer as two digits in the window (fullYear).
  float typedYear(float typed) const;
};

}  // namespace drawbank
