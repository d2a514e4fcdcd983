/*
 * Gathers the faults found in a file and tells them briefly. add() files each fault under its
 * kind, the pair of words and weight, and keeps a count, line ranges and the first few texts.
 * tell() then splits the kinds by count: from kGroupFrom faults on, a kind becomes one line with
 * its ranges; below that its faults are told one by one.
 */
#include "cli/fault_report.h"

#include <algorithm>
#include <ostream>
#include <tuple>

namespace drawbank::cli {
namespace {

constexpr size_t kMostRanges = 8;

// The runs {3,3} and {5,7} with `more` set give "3,5-7,...".
std::string lines(const std::vector<std::pair<int, int>>& ranges, bool more) {
  std::string text;
  for (const auto& [first, last] : ranges) {
    if (!text.empty()) text += ",";
    text += std::to_string(first);
    if (last != first) text += "-" + std::to_string(last);
  }
  return more ? text + ",..." : text;
}

}  // namespace

std::string counted(size_t n) {
  std::string digits = std::to_string(n), text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // Without i > 0 a three-digit number would start with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// The reference holds only until another kind is added, since push_back may move the vector.
FaultReport::Kind& FaultReport::kind(std::string_view words, FaultWeight weight) {
  for (Kind& k : kinds_)
    if (k.words == words && k.weight == weight) return k;
  kinds_.push_back(Kind{std::string(words), weight, 0, {}, false, {}, {}});
  return kinds_.back();
}

void FaultReport::add(std::string_view words, FaultWeight weight, int line, std::string what) {
  Kind& k = kind(words, weight);
  ++k.count;
  (weight == FaultWeight::Refuses ? refusals_ : warnings_) += 1;
  // A row counts once only while its refusals come one after another, whatever their kinds.
  if (weight == FaultWeight::Refuses && line != lastRefused_) {
    ++refusedRows_;
    lastRefused_ = line;
  }
  if (!k.ranges.empty() && (line == k.ranges.back().second || line == k.ranges.back().second + 1))
    k.ranges.back().second = line;
  else if (k.ranges.size() < kMostRanges)
    k.ranges.emplace_back(line, line);
  else
    k.moreRanges = true;
  if (k.some.size() < kGroupFrom) k.some.emplace_back(line, std::move(what));
}

// Reaches only kinds that already have a fault, so it has to come after add().
void FaultReport::setSummary(std::string_view words, std::string sentence) {
  for (Kind& k : kinds_)
    if (k.words == words) k.summary = sentence;
}

bool FaultReport::wantsText(std::string_view words) const {
  for (const Kind& k : kinds_)
    if (k.words == words && k.some.size() >= kGroupFrom) return false;
  return true;
}

size_t FaultReport::count(std::string_view words) const {
  size_t n = 0;
  for (const Kind& k : kinds_)
    if (k.words == words) n += k.count;
  return n;
}

void FaultReport::tell(std::ostream& to, std::string_view file) const {
  // The groups by their first line, then the single faults by theirs.
  std::vector<const Kind*> groups;
  std::vector<std::tuple<int, const Kind*, const std::string*>> singles;
  for (const Kind& k : kinds_) {
    if (k.count >= kGroupFrom) {
      groups.push_back(&k);
    } else {
      // Below kGroupFrom, `some` still holds every fault of the kind.
      for (const auto& [line, what] : k.some) singles.emplace_back(line, &k, &what);
    }
  }
  std::stable_sort(groups.begin(), groups.end(), [](const Kind* a, const Kind* b) {
    return a->ranges.front().first < b->ranges.front().first;
  });
  std::stable_sort(singles.begin(), singles.end(),
                   [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  for (const Kind* k : groups) {
    to << file << ":" << lines(k->ranges, k->moreRanges) << ": "
       << (k->weight == FaultWeight::Warns ? "warning: " : "");
    if (!k->summary.empty())
      to << k->summary << "\n";
    else
      to << counted(k->count) << " " << k->words << "; the first, line " << k->some.front().first << ": "
         << k->some.front().second << "\n";
  }
  for (const auto& [line, k, what] : singles)
    to << file << ":" << line << ": " << (k->weight == FaultWeight::Warns ? "warning: " : "") << *what
       << "\n";
}

}  // namespace drawbank::cli
