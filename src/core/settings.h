#pragma once
// The programs' settings: the data folder's stored ones (drawbank.db), then the environment as a
// one-run override. Parsed once in main/ and handed down: nothing below main/ reads the environment.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/year_window.h"

namespace drawbank {

// Charts as specified, or scaled so that the highest bar just fits ("charts=fit").
enum class ChartFit { AsSpecified, Fit };
// The entire list in one run, or stopped every screenful and paged on paper ("list=paged").
enum class ListPaging { AsSpecified, Paged };

struct Settings {
  YearWindow years;                           // the hundred years that a two-digit year names
  ChartFit charts = ChartFit::AsSpecified;    // stored "charts"
  ListPaging list = ListPaging::AsSpecified;  // stored "list"
  int pageLength = 66;                        // printer lines a page of the paged list ("page-length")
  std::string printer;                        // NUMPICK_PRINTER; empty: numpick.prn
  std::string graphics;                       // NUMPICK_GRAPHICS as given; empty: asked of the terminal
  std::string snapshots;                      // NUMPICK_SNAPSHOTS; empty: no snapshots
  std::string tiers;                          // stored "tiers": the ticket checker's tiers and prizes
  std::vector<std::string> problems;          // what was ignored, one line each, told once by main/
};

// The bounds of the settings that are numbers, wherever they are given.
constexpr int kFirstWindowYear = 1000, kLastWindowYear = 9900;
constexpr int kShortestPage = 10, kLongestPage = 999;

// A setting's number: digits alone, from `low` to `high`.
inline std::optional<int> settingNumber(std::string_view text, int low, int high) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace drawbank
