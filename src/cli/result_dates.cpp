/*
 * Turns the text of a date field into a calendar date in two steps, so that a file's day and month
 * order can be settled between them. splitDate recognises the form and keeps the parts as plain
 * integers, with no check that they make a real date. orderShownBy tells whether one slashed or
 * dashed date gives its order away, which the row reader gathers over the whole file. readDate
 * then puts the parts in their places by form and order and refuses what the calendar does not
 * hold. No state is kept between calls.
 */
#include "cli/result_dates.h"

#include <cctype>
#include <vector>

namespace drawbank::cli {
namespace {

// The place in the table gives the month: index 8, "september", is month 9.
constexpr std::string_view kMonths[12] = {"january",   "february", "march",    "april",
                                          "may",       "june",     "july",     "august",
                                          "september", "october",  "november", "december"};
constexpr std::string_view kWeekdays[7] = {"monday", "tuesday",  "wednesday", "thursday",
                                           "friday", "saturday", "sunday"};

std::string lower(std::string_view t) {
  std::string s(t);
  // The cast keeps bytes of 0x80 and up, as in UTF-8 text, from reaching std::tolower as negative
  // values, which is undefined.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A month name in full, as its first three letters, or as "sept".
int monthNumber(std::string_view word) {
  std::string w = lower(word);
  // "Sept." becomes "sept"; a lone "." stays as it is and matches no month.
  if (w.size() > 1 && w.back() == '.') w.pop_back();
  for (int i = 0; i < 12; ++i)
    if (w == kMonths[i] || (w.size() == 3 && kMonths[i].substr(0, 3) == w) || (i == 8 && w == "sept"))
      return i + 1;
  return 0;
}

bool weekday(std::string_view word) {
  std::string w = lower(word);
  for (std::string_view d : kWeekdays)
    if (w == d || (w.size() == 3 && d.substr(0, 3) == w)) return true;
  return false;
}

bool digits(std::string_view t, size_t least, size_t most) {
  if (t.size() < least || t.size() > most) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// Checks nothing: callers pass text that digits has accepted, four characters at most, so v stays
// within 9999.
int value(std::string_view t) {
  int v = 0;
  for (char c : t) v = v * 10 + (c - '0');
  return v;
}

// A run of separators counts as one, so "December 24, 2026" gives three words and no empty one.
// The words point into the caller's text.
std::vector<std::string_view> words(std::string_view t, std::string_view separators) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && separators.find(t[i]) != std::string_view::npos) ++i;
    size_t start = i;
    while (i < t.size() && separators.find(t[i]) == std::string_view::npos) ++i;
    if (i > start) out.push_back(t.substr(start, i - start));
  }
  return out;
}

}  // namespace

// Kind and parts are set only once a whole form has matched; any other text leaves NotADate and
// zeros. The digit forms allow no blanks around them, so the caller trims first.
DateText splitDate(std::string_view text) {
  DateText d;
  // 2026-12-24, 24/12/2026 and 24.12.2026, the forms of most files, without the search below.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-' && digits(text.substr(0, 4), 4, 4) &&
      digits(text.substr(5, 2), 2, 2) && digits(text.substr(8, 2), 2, 2)) {
    d.kind = DateText::YearFirst;
    d.parts[0] = value(text.substr(0, 4));
    d.parts[1] = value(text.substr(5, 2));
    d.parts[2] = value(text.substr(8, 2));
    return d;
  }
  // Both separators must be the same: "24/12.2026" matches neither here nor in the loop below.
  if (text.size() == 10 && (text[2] == '/' || text[2] == '.') && text[5] == text[2] &&
      digits(text.substr(0, 2), 2, 2) && digits(text.substr(3, 2), 2, 2) && digits(text.substr(6, 4), 4, 4)) {
    d.kind = text[2] == '.' ? DateText::Dotted : DateText::Swappable;
    d.parts[0] = value(text.substr(0, 2));
    d.parts[1] = value(text.substr(3, 2));
    d.parts[2] = value(text.substr(6, 4));
    return d;
  }
  // All digits: three groups with one kind of separator.
  for (char sep : {'-', '/', '.'}) {
    size_t one = text.find(sep);
    if (one == std::string_view::npos) continue;
    size_t two = text.find(sep, one + 1);
    // Exactly two separators must be there; with one, or three and more, the next kind is tried.
    if (two == std::string_view::npos || text.find(sep, two + 1) != std::string_view::npos) continue;
    std::string_view a = text.substr(0, one), b = text.substr(one + 1, two - one - 1),
                     c = text.substr(two + 1);
    if (!digits(b, 1, 2)) continue;
    if (digits(a, 4, 4) && digits(c, 1, 2)) {
      d.kind = DateText::YearFirst;
    } else if (digits(a, 1, 2) && digits(c, 4, 4)) {
      d.kind = sep == '.' ? DateText::Dotted : DateText::Swappable;
    } else if (digits(a, 1, 2) && digits(c, 2, 2)) {
      d.kind = DateText::TwoDigitYear;
    } else {
      continue;
    }
    // Outside YearFirst the first two parts have at most two digits. The row reader relies on this
    // when it packs them into seven bits each.
    d.parts[0] = value(a);
    d.parts[1] = value(b);
    d.parts[2] = value(c);
    return d;
  }
  // A month name: "December 24, 2026", "24 Dec 2026", "24-Dec-2026", a weekday before either.
  std::vector<std::string_view> w = words(text, " ,-");
  // The weekday is dropped without being compared with the date.
  if (!w.empty() && weekday(w[0])) w.erase(w.begin());
  // The year must come last and have four digits, so "2026 Dec 24" is no date.
  if (w.size() != 3 || !digits(w[2], 4, 4)) return d;
  int month = 0;
  std::string_view day;
  if ((month = monthNumber(w[0])) != 0)
    day = w[1];
  else if ((month = monthNumber(w[1])) != 0)
    day = w[0];
  if (month == 0) return d;
  if (day.size() > 1 && day.back() == '.') day.remove_suffix(1);  // "24. Dec 2026"
  if (!digits(day, 1, 2)) return d;
  d.kind = DateText::Named;
  d.parts[0] = value(day);
  d.parts[1] = month;
  d.parts[2] = value(w[2]);
  return d;
}

DateOrder orderShownBy(const DateText& d) {
  if (d.kind != DateText::Swappable) return DateOrder::Unknown;
  // 24/12 shows the day first, 12/24 the month first, and 5/6 nothing. With both parts above 12,
  // as in 13/13, no order is shown either, and readDate refuses it in both.
  if (d.parts[0] > 12 && d.parts[1] <= 12) return DateOrder::DayMonthYear;
  if (d.parts[1] > 12 && d.parts[0] <= 12) return DateOrder::MonthDayYear;
  return DateOrder::Unknown;
}

std::optional<std::chrono::year_month_day> readDate(const DateText& d, DateOrder order,
                                                    const YearWindow& window) {
  int y = 0, m = 0, day = 0;
  switch (d.kind) {
    case DateText::NotADate:
      return std::nullopt;
    case DateText::YearFirst:
      y = d.parts[0], m = d.parts[1], day = d.parts[2];
      break;
    case DateText::Named:
      day = d.parts[0], m = d.parts[1], y = d.parts[2];
      break;
    case DateText::Dotted:
    case DateText::Swappable:
    case DateText::TwoDigitYear:
      if (order == DateOrder::YearMonthDay) {
        // These forms end in a four-digit year, so year first cannot fit them; 24-12-26 can be
        // read so, as 24 December 26.
        if (d.kind != DateText::TwoDigitYear) return std::nullopt;
        y = d.parts[0], m = d.parts[1], day = d.parts[2];
      } else if (order == DateOrder::MonthDayYear) {
        m = d.parts[0], day = d.parts[1], y = d.parts[2];
      } else if (order == DateOrder::DayMonthYear || d.kind == DateText::Dotted) {
        // A dotted date falls back to day first only when the order is Unknown: with MonthDayYear
        // given, 12.24.2026 has been read as 24 December above.
        day = d.parts[0], m = d.parts[1], y = d.parts[2];
      } else {
        return std::nullopt;
      }
      if (d.kind == DateText::TwoDigitYear) {
        if (y > 99) return std::nullopt;
        y = static_cast<int>(window.fullYear(static_cast<float>(y)));
      }
      break;
  }
  std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                   std::chrono::day{static_cast<unsigned>(day)}};
  // Month and day are checked as integers because the chrono types may keep only their low byte,
  // where 257 could pass for 1. ok() then refuses days the month lacks, such as 30 February, or 29
  // February outside a leap year.
  if (m < 1 || m > 12 || day < 1 || day > 31 || !date.ok()) return std::nullopt;
  return date;
}

}  // namespace drawbank::cli
