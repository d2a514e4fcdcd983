/*
 * Tells new draws from known ones by their day number, and joins lists of draws in date order.
 * mergeDraws only sorts out what is offered and changes neither list; its additions can then go to
 * merged, which returns the joined list. newest relies on that order, since it takes the end of
 * the list as the latest draws.
 */
#include "history/merge.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>

namespace drawbank::history {

bool sameNumbers(const HistoryDraw& a, const HistoryDraw& b) {
  // Sorts copies, so both draws keep the order their numbers came in.
  auto x = a.numbers, y = b.numbers;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y && a.bonus == b.bonus;
}

Merge mergeDraws(const std::vector<HistoryDraw>& history, const std::vector<Incoming>& offered) {
  Merge result;
  // Both maps point into the caller's vectors; what goes into the result is copied.
  std::map<long, const HistoryDraw*> held;
  for (const HistoryDraw& d : history) held.emplace(d.dayNumber(), &d);
  std::map<long, const Incoming*> fresh;
  for (const Incoming& in : offered) {
    const long day = in.draw.dayNumber();
    if (auto at = held.find(day); at != held.end()) {
      if (sameNumbers(*at->second, in.draw))
        ++result.alreadyThere;
      else
        result.conflicts.push_back({in.place, in.line, in.draw, *at->second, ""});
      continue;
    }
    // The first offered draw of a new day stays the one later ones are measured against: A, B, A
    // on one day gives one added, one conflict and one repeated.
    auto [at, added] = fresh.emplace(day, &in);
    if (added) continue;
    if (sameNumbers(at->second->draw, in.draw))
      ++result.repeated;
    else
      result.conflicts.push_back({in.place, in.line, in.draw, at->second->draw, at->second->place});
  }
  // The map runs by day number, which puts the additions oldest first.
  for (const auto& [day, in] : fresh) result.added.push_back(in->draw);
  return result;
}

namespace {

// Real dates: their fields in turn give the order of their days.
bool earlier(const HistoryDraw& a, const HistoryDraw& b) {
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

}  // namespace

std::vector<HistoryDraw> merged(const std::vector<HistoryDraw>& history, std::vector<HistoryDraw>&& added) {
  if (history.empty() && std::is_sorted(added.begin(), added.end(), earlier)) return std::move(added);
  return merged(history, std::as_const(added));
}

std::vector<HistoryDraw> merged(const std::vector<HistoryDraw>& history,
                                const std::vector<HistoryDraw>& added) {
  std::vector<HistoryDraw> all;
  all.reserve(history.size() + added.size());
  // Both in order already, as a history and a merge's additions are: one pass.
  if (std::is_sorted(history.begin(), history.end(), earlier) &&
      std::is_sorted(added.begin(), added.end(), earlier)) {
    // On equal dates the history's draw comes first, as in the stable sort below.
    std::merge(history.begin(), history.end(), added.begin(), added.end(), std::back_inserter(all), earlier);
    return all;
  }
  all = history;
  all.insert(all.end(), added.begin(), added.end());
  std::stable_sort(all.begin(), all.end(), earlier);
  return all;
}

std::vector<HistoryDraw> newest(const std::vector<HistoryDraw>& history, size_t count) {
  if (history.size() <= count) return history;
  return std::vector<HistoryDraw>(history.end() - static_cast<long>(count), history.end());
}

}  // namespace drawbank::history
