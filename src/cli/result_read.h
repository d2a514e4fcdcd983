#pragma once
// Result files read into compact rows and a report of their faults: RFC 4180 CSV (comma or
// semicolon, with or without a header row) or the JSON that export writes, one draw a row,
// read in blocks so that memory grows only by the rows kept.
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

// "Wednesdays and Saturdays".
std::string weekdaysNamed(Weekdays days);

}  // namespace drawbank::cli
