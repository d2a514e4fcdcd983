/*
 * Merges two lists by walking both in date order at once, without changing either. The history is
 * sorted as pointers and the rows as indices; for each row the older history draws go out first,
 * then the row is added, counted as known, or noted as a conflict. Conflicts reach the fault
 * report only after the walk.
 */
#include "tools/draw_merge.h"

#include <algorithm>
#include <numeric>

namespace drawbank::tools {
namespace {

using std::chrono::sys_days;

constexpr std::string_view kConflict = "dates already there with other numbers";

}  // namespace

Merged mergeDraws(const std::vector<FileDraw>& history, const std::vector<ResultRow>& rows,
                  std::string_view historyName, std::string_view sourceName, FaultReport& faults) {
  std::vector<const FileDraw*> old;
  old.reserve(history.size());
  for (const FileDraw& d : history) old.push_back(&d);
  std::stable_sort(old.begin(), old.end(),
                   [](const FileDraw* a, const FileDraw* b) { return sys_days(a->draw.date) < sys_days(b->draw.date); });
  std::vector<std::uint32_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0u);
  // Stable, so rows of one day keep their order and the first of them is the one that stands.
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return rows[a].day < rows[b].day; });

  Merged m;
  m.draws.reserve(old.size() + rows.size());
  struct Conflict {
    int line;
    std::int32_t day;
    int otherLine;
    bool inHistory;
    bool operator<(const Conflict& o) const { return line < o.line; }
  };
  std::vector<Conflict> conflicts;  // told in the file's line order
  size_t h = 0;
  const auto takeHistoryUpTo = [&](sys_days day) {
    // Strictly earlier days only: a draw of the row's own day stays at old[h] to be compared, and
    // goes out with a later call.
    while (h < old.size() && sys_days(old[h]->draw.date) < day) {
      m.draws.push_back(old[h++]->draw);
      m.fresh.push_back(false);
    }
  };
  for (size_t i = 0; i < order.size(); ++i) {
    const ResultRow& r = rows[order[i]];
    takeHistoryUpTo(r.date());
    const Draw draw = r.draw();
    if (i > 0 && rows[order[i - 1]].day == r.day) {
      // The same date on an earlier row of the file: the first of them stands.
      size_t first = i - 1;
      while (first > 0 && rows[order[first - 1]].day == r.day) --first;
      // With sorted days 3, 5, 5, 5 the last row steps back from index 2 to 1, where the run of
      // fives begins.
      const ResultRow& earlier = rows[order[first]];
      const bool inHistory = h < old.size() && sys_days(old[h]->draw.date) == r.date();
      // The history outranks the earlier row. When the history lacks the date, a repeat with the
      // same numbers is neither counted nor told.
      if (inHistory) {
        if (sameNumbers(old[h]->draw, draw)) ++m.alreadyThere;
        else conflicts.push_back({r.line, r.day, old[h]->line, true});
      } else if (!sameNumbers(earlier.draw(), draw)) {
        conflicts.push_back({r.line, r.day, earlier.line, false});
      }
      continue;
    }
    if (h < old.size() && sys_days(old[h]->draw.date) == r.date()) {
      if (sameNumbers(old[h]->draw, draw)) ++m.alreadyThere;
      else conflicts.push_back({r.line, r.day, old[h]->line, true});
      continue;
    }
    m.draws.push_back(draw);
    m.fresh.push_back(true);
    ++m.imported;
  }
  // Whatever is left is no earlier than the last row's date; without rows this takes the whole
  // history.
  takeHistoryUpTo(sys_days::max());
  while (h < old.size()) {
    m.draws.push_back(old[h++]->draw);
    m.fresh.push_back(false);
  }
  std::sort(conflicts.begin(), conflicts.end());
  for (const Conflict& c : conflicts)
    faults.add(kConflict, FaultWeight::Refuses, c.line,
               isoDate(std::chrono::year_month_day{sys_days{std::chrono::days{c.day}}}) +
                   " is already there with other numbers (" +
                   std::string(c.inHistory ? historyName : sourceName) + ":" + std::to_string(c.otherLine) + ")");
  return m;
}

}  // namespace drawbank::tools
