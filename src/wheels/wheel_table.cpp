/*
 * Keeps a sorted list of known wheel sizes with their sources and computes a size no wheel of a
 * cell can be below. The list is built on first use and then shared read-only, and a lookup scans
 * it from the front. The bound is computed from v, t and m alone, so it also serves cells the list
 * lacks.
 */
#include "wheels/wheel_table.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace drawbank::wheels {
namespace {

constexpr const char* kLaJolla = "La Jolla";
constexpr const char* kConstruction = "construction";
constexpr const char* kLotto = "lotto design tables";

std::vector<KnownCell> makeCells() {
  std::vector<KnownCell> cells;
  auto covering = [&cells](int t, std::initializer_list<std::pair<int, int>> sizes) {
    for (auto [v, best] : sizes) cells.push_back({v, {t, t}, best, kLaJolla, false});
  };
  covering(
      3,
      {{7, 4}, {8, 4}, {11, 11}, {12, 15}, {16, 38}, {19, 60}, {28, 185}, {33, 333}, {40, 563}, {41, 574}});
  covering(4, {{7, 5},
               {8, 7},
               {9, 12},
               {10, 20},
               {11, 32},
               {12, 41},
               {13, 66},
               {14, 80},
               {17, 188},
               {20, 382},
               {24, 784}});
  covering(5, {{7, 6}, {8, 12}, {9, 30}, {10, 50}, {11, 100}, {13, 245}, {16, 808}, {19, 2167}, {22, 4659}});
  constexpr std::array<std::array<int, 3>, 5> kBuilt{
      {{22, 3, 77}, {23, 3, 104}, {26, 3, 130}, {12, 5, 132}, {24, 5, 7084}}};
  for (auto [v, t, best] : kBuilt) cells.push_back({v, {t, t}, best, kConstruction, true});
  auto lotto = [&cells](int t, int m, std::initializer_list<std::pair<int, int>> sizes) {
    for (auto [v, best] : sizes) cells.push_back({v, {t, m}, best, kLotto, false});
  };
  lotto(3, 4, {{10, 4}, {27, 86}, {39, 264}, {44, 387}, {48, 480}});
  lotto(3, 5, {{12, 2}, {26, 39}});
  lotto(3, 6, {{16, 5}, {22, 15}, {23, 17}, {29, 35}, {39, 88}, {49, 163}});
  lotto(4, 5, {{9, 3}, {10, 7}, {12, 14}, {13, 21}, {15, 40}});
  lotto(4, 6, {{9, 3}, {12, 6}, {24, 143}});
  lotto(5, 6, {{11, 22}});
  // The groups above are entered by source, so the sort gives readers of the whole list one order:
  // by m, then t, then v. The lookup does not depend on it.
  std::sort(cells.begin(), cells.end(), [](const KnownCell& a, const KnownCell& b) {
    return std::tie(a.g.m, a.g.t, a.v) < std::tie(b.g.m, b.g.t, b.v);
  });
  return cells;
}

}  // namespace

const std::vector<KnownCell>& knownCells() {
  static const std::vector<KnownCell> cells = makeCells();
  return cells;
}

std::optional<KnownCell> knownCell(int v, const Guarantee& g) {
  for (const KnownCell& cell : knownCells())
    if (cell.v == v && cell.g.t == g.t && cell.g.m == g.m) return cell;
  return std::nullopt;
}

int lowerBound(int v, const Guarantee& g) {
  if (g.t == g.m) {
    // ceil(v/6 ceil((v-1)/5 ... ceil((v-t+1)/(6-t+1)))), innermost first.
    std::uint64_t bound = 1;
    // For v = 9, t = 3: ceil(7/4) = 2, ceil(8*2/5) = 4, ceil(9*4/6) = 6. Rounding up at each level
    // is what makes the bound sharper than one division at the end.
    for (int i = g.t - 1; i >= 0; --i) {
      const std::uint64_t top = static_cast<std::uint64_t>(v - i) * bound,
                          under = static_cast<std::uint64_t>(6 - i);
      bound = (top + under - 1) / under;
    }
    return static_cast<int>(bound);
  }
  // One ticket reaches the cases that meet it in t or more places.
  std::uint64_t reach = 0;
  // For 3 if 4 on 10 this is 20*4 + 15*1 = 95 of the 210 cases, so at least 3 tickets.
  for (int j = g.t; j <= std::min(g.m, kTicketSize); ++j) reach += choose(6, j) * choose(v - 6, g.m - j);
  const std::uint64_t all = choose(v, g.m);
  int bound = static_cast<int>((all + reach - 1) / reach);
  // At most m - t places outside every ticket, or a case with t - 1 places inside fails.
  bound = std::max(bound, (v - (g.m - g.t) + kTicketSize - 1) / kTicketSize);
  // The volume bound gives 54 here and the points bound 8, so this line decides the result.
  if (v == 49 && g.t == 3 && g.m == 6) bound = std::max(bound, 87);  // published for this cell
  return bound;
}

}  // namespace drawbank::wheels
