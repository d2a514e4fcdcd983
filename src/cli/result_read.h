#pragma once
// Result files read into compact rows and a report of their faults: RFC 4180 CSV (comma or
// semicolon, with or without a header row) or the JSON that export writes, one draw a row,
// read in blocks so that memory grows only by the rows kept.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/draw_file.h"
#include "cli/fault_report.h"
#include "cli/result_dates.h"
#include "core/devices.h"
#include "core/year_window.h"

namespace drawbank::cli {

// No date or number of a result file is longer: a longer field is refused, not kept.
constexpr size_t kLongestField = 64;
// Columns a row may have (a file's extra columns are passed over, up to this many).
constexpr size_t kMostColumns = 64;

// One sound draw of a result file, in 16 bytes.
struct ResultRow {
  std::int32_t line = 0;                  // where the row starts, counted from 1
  std::int32_t day = 0;                   // days since 1970-01-01
  std::array<std::uint8_t, 6> numbers{};  // in the file's order
  std::uint8_t bonus = 0;
  std::uint8_t spare = 0;

  std::chrono::sys_days date() const { return std::chrono::sys_days{std::chrono::days{day}}; }
  Draw draw() const;
};

struct ReadOptions {
  // How dates whose day and month could be swapped read; Unknown lets the rows decide.
  DateOrder order = DateOrder::Unknown;
  // Rows whose dates are out of step with the rows around them are kept by their dates
  // (warned of) instead of refused as probable mistyped years.
  bool trustDates = false;
};

// The weekdays a history is drawn on, bit d for weekday d (0 Sunday to 6 Saturday); 0 when the
// file has too few rows to tell.
using Weekdays = unsigned;

struct ResultRead {
  std::vector<ResultRow> rows;  // the sound rows, in file order (no row with a fault that refuses)
  FaultReport faults;           // every fault of a row, and the warnings
  std::string refused;          // the file as a whole cannot be read: why (no rows then)
  Weekdays drawDays = 0;        // learnt from the rows
};

// Reads the result file `file` (named `name` in messages). Two-digit years need a date order
// and fall into `window`.
ResultRead readResults(File& file, std::string_view name, const YearWindow& window,
                       const ReadOptions& options = {});

// The same on bytes in memory, for tests and callers that hold the file already.
ResultRead readResultBytes(std::string_view bytes, const YearWindow& window, const ReadOptions& options = {});

// `rows` by date and, on one date, by `before`: by counting where the dates span no more days
// than a long history does, else by comparison.
void sortByDate(std::vector<ResultRow>& rows, bool (*before)(const ResultRow&, const ResultRow&));

// `rows` become the first row (by line) of each date, oldest date first; `repeat(first, row)` is
// told each later row of a date. Rows in line order whose dates span no more days than a long
// history does, as a file's do, go in one pass over a table of each date's first row, in the
// order they are in memory; others by a sort.
template <typename Repeat>
void keepFirstOfEachDate(std::vector<ResultRow>& rows, Repeat repeat) {
  const auto byLine = [](const ResultRow& a, const ResultRow& b) { return a.line < b.line; };
  constexpr std::int64_t kLongHistory = 65536;  // days, 179 years
  std::int64_t span = 0;
  std::int32_t low = 0;
  if (!rows.empty()) {
    const auto [least, most] = std::minmax_element(
        rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) { return a.day < b.day; });
    low = least->day;
    span = std::int64_t{most->day} - low + 1;
  }
  if (span > kLongHistory + 2 * static_cast<std::int64_t>(rows.size()) ||
      !std::is_sorted(rows.begin(), rows.end(), byLine)) {
    sortByDate(rows, byLine);
    size_t kept = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (kept > 0 && rows[kept - 1].day == rows[i].day) {
        repeat(rows[kept - 1], rows[i]);
        continue;
      }
      rows[kept++] = rows[i];
    }
    rows.resize(kept);
    return;
  }
  constexpr std::uint32_t kNone = UINT32_MAX;
  std::vector<std::uint32_t> first(static_cast<size_t>(span), kNone);
  size_t dates = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    std::uint32_t& f = first[static_cast<size_t>(rows[i].day - low)];
    if (f == kNone) {
      f = static_cast<std::uint32_t>(i);
      ++dates;
    } else {
      repeat(rows[f], rows[i]);
    }
  }
  std::vector<ResultRow> kept;
  kept.reserve(dates);
  for (const std::uint32_t f : first)
    if (f != kNone) kept.push_back(rows[f]);
  rows.swap(kept);
}

// "Wednesdays and Saturdays".
std::string weekdaysNamed(Weekdays days);

}  // namespace drawbank::cli
