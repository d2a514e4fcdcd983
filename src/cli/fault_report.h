#pragma once
// The faults of a file told at once: each kind that happens often once, with its count and its
// line ranges, then the few others as FILE:LINE each. Memory stays bounded whatever the count.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace drawbank::cli {

enum class FaultWeight { Refuses, Warns };

class FaultReport {
 public:
  // A kind with at least this many faults is told as one line.
  static constexpr size_t kGroupFrom = 4;

  // A fault of `kind` (its words for many: "dates that are not real calendar dates") on `line`,
  // told alone as `what`. Faults of a kind come in line order.
  void add(std::string_view kind, FaultWeight weight, int line, std::string what);
  // Whether a fault of `kind` added now would be told alone: when not, its own text may be
  // left empty (it is counted and its line kept in the ranges).
  bool wantsText(std::string_view kind) const;
  // The sentence that tells `kind` when it is told as a group, in place of "COUNT KIND; the
  // first, line L: what".
  void setSummary(std::string_view kind, std::string sentence);

  size_t refusals() const { return refusals_; }
  // Lines with a fault that refuses (a row with several counts once).
  size_t refusedRows() const { return refusedRows_; }
  size_t warnings() const { return warnings_; }
  // How many faults of `kind` there are.
  size_t count(std::string_view kind) const;
  // Every fault that is told alone, in line order, as FILE:LINE: what (warnings say so).
  void tell(std::ostream& to, std::string_view file) const;

 private:
  struct Kind {
    std::string words;
    FaultWeight weight;
    size_t count = 0;
    std::vector<std::pair<int, int>> ranges;  // first and last line of each run, the first few
    bool moreRanges = false;
    std::vector<std::pair<int, std::string>> some;  // the first faults, told alone when few
    std::string summary;
  };
  Kind& kind(std::string_view words, FaultWeight weight);
  std::vector<Kind> kinds_;
  size_t refusals_ = 0, warnings_ = 0, refusedRows_ = 0;
  int lastRefused_ = 0;
};

// 2336 as "2,336".
std::string counted(size_t n);

}  // namespace drawbank::cli
