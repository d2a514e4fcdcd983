#pragma once
// The dates of result files: 2026-12-24, 24.12.2026, 24/12/2026, 12/24/2026, "December 24, 2026",
// "24 Dec 2026", and two-digit years when the order of the parts is given.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/year_window.h"

namespace drawbank::cli {

enum class DateOrder { Unknown, DayMonthYear, MonthDayYear, YearMonthDay };

// A date field taken apart, before the order of its parts is known.
struct DateText {
  enum Kind {
    NotADate,
    YearFirst,     // 2026-12-24: the order is plain
    Dotted,        // 24.12.2026: day first unless told otherwise
    Swappable,     // 24/12/2026 or 12/24/2026: day or month first
    TwoDigitYear,  // 24/12/26: needs the order
    Named,         // a month name: the order is plain
  } kind = NotADate;
  int parts[3] = {0, 0, 0};  // as they stand; for Named: day, month, year
};

DateText splitDate(std::string_view text);

// What a Swappable date tells of the order: DayMonthYear when its first part cannot be a
// month, MonthDayYear when its second cannot, Unknown when either could.
DateOrder orderShownBy(const DateText& d);

// The date in the given order (Unknown: day first for Dotted); the year of a two-digit year in
// `window`. Empty when the parts make no real calendar date.
std::optional<std::chrono::year_month_day> readDate(const DateText& d, DateOrder order,
                                                    const YearWindow& window);

}  // namespace drawbank::cli
