/*
 * Folds a history's draws into the rows read from a result file, leaving one row a date. History
 * draws become rows with negative line numbers, and that sign tells the two sides apart from then
 * on. After the sort equal dates are neighbours, so a single pass can keep the first, drop the
 * rest and collect the conflicts, which are reported last.
 */
#include "cli/draw_merge.h"

#include <algorithm>

namespace drawbank::cli {
namespace {

using std::chrono::sys_days;

constexpr std::string_view kConflict = "dates already there with other numbers";

bool sameNumbers(const ResultRow& a, const ResultRow& b) {
  auto x = a.numbers, y = b.numbers;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y && a.bonus == b.bonus;
}

}  // namespace

// Needs numbers that fit a byte, as 1 to 49 do, and a line of at least 1, since a negated 0 would
// not be below zero. Days count from 1970-01-01: 1992-03-05 is 8099.
ResultRow historyRow(const FileDraw& d) {
  ResultRow r;
  r.line = -d.line;
  r.day = static_cast<std::int32_t>(sys_days(d.draw.date).time_since_epoch().count());
  for (size_t i = 0; i < 6; ++i) r.numbers[i] = static_cast<std::uint8_t>(d.draw.numbers[i]);
  r.bonus = static_cast<std::uint8_t>(d.draw.bonus);
  return r;
}

Merged mergeDraws(const std::vector<FileDraw>& history, std::vector<ResultRow>& rows,
                  std::string_view historyName, std::string_view sourceName, FaultReport& faults) {
  for (const FileDraw& d : history) rows.push_back(historyRow(d));
  // By date; on one date the history first, then the rows in file order.
  sortByDate(rows, [](const ResultRow& a, const ResultRow& b) {
    if ((a.line < 0) != (b.line < 0)) return a.line < 0;
    return a.line < b.line;
  });
  struct Conflict {
    int line;
    std::int32_t day;
    int otherLine;  // negative: a line of the history
    bool operator<(const Conflict& o) const { return line < o.line; }
  };
  std::vector<Conflict> conflicts;  // told in the file's line order
  Merged m;
  // The rows before `kept` are the result so far; `kept` never passes i, so no unread row is
  // overwritten.
  size_t kept = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ResultRow r = rows[i];
    if (kept > 0 && rows[kept - 1].day == r.day) {
      const ResultRow& first = rows[kept - 1];  // the history's draw of the date, or the file's first
      if (!sameNumbers(first, r))
        conflicts.push_back({r.line, r.day, first.line});
      else if (first.line < 0)
        ++m.alreadyThere;
      // A row that repeats an earlier row of its own file, numbers included, is dropped here
      // without being counted.
      continue;
    }
    if (r.line > 0) ++m.imported;
    rows[kept++] = r;
  }
  rows.resize(kept);
  std::sort(conflicts.begin(), conflicts.end());
  for (const Conflict& c : conflicts)
    faults.add(kConflict, FaultWeight::Refuses, c.line,
               isoDate(std::chrono::year_month_day{sys_days{std::chrono::days{c.day}}}) +
                   " is already there with other numbers (" +
                   std::string(c.otherLine < 0 ? historyName : sourceName) + ":" +
                   std::to_string(c.otherLine < 0 ? -c.otherLine : c.otherLine) + ")");
  return m;
}

}  // namespace drawbank::cli
