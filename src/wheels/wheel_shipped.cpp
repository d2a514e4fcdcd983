#include <algorithm>
#include <set>
#include <sstream>

#include "wheels/wheel_make.h"

namespace drawbank::wheels {
namespace {

struct Prepared {
  int v;
  Guarantee g;
  std::vector<const char*> tickets;  // the numbers 1 to v of each ticket; with a group, one of each orbit
  std::vector<const char*> group;    // the group's generators, each the images of 1 to n (past n: fixed)
};

// The translations x -> x + b of GF(16) on the numbers 1 to 16 (number n is the field element n - 1,
// its bits the coefficients of 1, z, z^2, z^3, with z^4 = z + 1): by 1, z, z^2 and z^3.
const std::vector<const char*> kTranslations16 = {
    "2 1 4 3 6 5 8 7 10 9 12 11 14 13 16 15", "3 4 1 2 7 8 5 6 11 12 9 10 15 16 13 14",
    "5 6 7 8 1 2 3 4 13 14 15 16 9 10 11 12", "9 10 11 12 13 14 15 16 1 2 3 4 5 6 7 8"};
// The affine maps x -> a x + b with a of order 5: the translations and the multiplication by z^3.
const std::vector<const char*> kAffine16 = {kTranslations16[0], kTranslations16[1], kTranslations16[2],
                                            kTranslations16[3], "1 9 4 12 7 15 6 14 13 5 16 8 11 3 10 2"};

// Found ahead where a default run falls short: by this program's own search in long runs (40 s on 4
// threads), or as the orbits of a group whose union holds every case (a set cover over the orbits,
// solved by a local search with row weights or an integer programme: tools/wheel_orbits.cpp).
const std::vector<Prepared>& prepared() {
  static const std::vector<Prepared> table = {
      // 200 tickets: four orbits (one of 80, three of 40) under the affine maps, number 17 fixed.
      {17, {4, 4}, {"1 2 3 4 5 7", "3 4 5 6 9 10", "1 3 5 7 9 13", "1 4 5 6 9 17"}, kAffine16},
      // 416 tickets: 18 orbits under the affine maps, numbers 17 to 20 fixed.
      {20,
       {4, 4},
       {"2 3 5 7 9 10", "2 3 4 7 11 13", "3 6 9 10 11 13", "2 4 6 7 9 17", "3 6 9 10 11 17", "1 2 9 10 17 18",
        "2 4 6 7 9 19", "3 6 9 10 11 19", "1 2 5 6 17 19", "3 4 5 6 18 19", "3 4 5 6 17 20", "1 2 3 4 18 20",
        "1 2 5 6 18 20", "1 3 5 7 18 20", "2 4 5 7 18 20", "3 4 9 10 18 20", "1 2 9 10 19 20",
        "1 3 17 18 19 20"},
       kAffine16},
      // 815 tickets: 177 orbits under the translations of GF(16), numbers 17 to 24 fixed.
      {24,
       {4, 4},
       {"3 7 9 13 18 19",    "17 19 20 22 23 24", "1 2 9 10 21 22",    "6 7 10 11 17 20", "1 4 10 11 19 20",
        "2 3 10 11 20 23",   "1 2 5 6 18 21",     "1 3 5 7 18 22",     "1 3 21 22 23 24", "7 9 17 18 23 24",
        "2 7 12 13 18 23",   "2 3 6 7 19 23",     "6 8 9 11 18 21",    "5 8 10 11 20 22", "5 6 7 9 10 11",
        "2 4 9 11 18 19",    "3 5 11 13 18 24",   "4 7 10 13 20 21",   "3 5 11 13 17 23", "1 9 19 20 21 22",
        "2 4 9 11 22 23",    "1 3 9 11 19 23",    "1 2 3 4 20 21",     "1 8 9 10 11 13",  "2 3 4 9 10 11",
        "1 8 12 13 17 23",   "1 8 12 13 19 22",   "2 4 9 11 17 20",    "2 3 10 11 18 21", "1 2 5 6 19 24",
        "6 7 10 11 21 24",   "1 3 5 7 17 24",     "2 7 12 13 20 24",   "3 6 12 13 20 23", "17 18 21 22 23 24",
        "2 4 6 9 11 13",     "1 3 9 11 22 24",    "2 5 10 13 21 24",   "2 3 5 10 11 13",  "5 6 9 10 18 22",
        "2 9 18 19 22 23",   "1 2 9 10 17 19",    "5 6 9 10 17 24",    "5 6 9 10 21 23",  "2 4 9 11 21 24",
        "1 4 10 11 17 24",   "5 6 9 10 19 20",    "1 4 10 11 21 23",   "1 7 11 13 18 21", "1 2 3 4 18 24",
        "5 8 10 11 23 24",   "2 4 5 7 17 18",     "3 4 5 6 9 10",      "3 4 5 6 21 24",   "2 5 17 20 21 24",
        "2 3 19 20 23 24",   "3 6 12 13 17 22",   "1 5 9 13 19 21",    "1 4 6 7 20 24",   "2 8 11 13 22 24",
        "3 8 10 13 21 23",   "3 7 9 13 17 20",    "2 4 5 7 10 13",     "1 6 10 13 19 23", "3 6 12 13 18 21",
        "2 5 6 9 10 13",     "5 8 10 11 17 18",   "2 8 11 13 18 20",   "8 9 18 19 21 24", "4 6 11 13 23 24",
        "2 4 5 7 20 22",     "1 5 9 13 20 22",    "1 2 9 10 18 23",    "3 8 10 13 19 20", "3 5 7 9 11 13",
        "2 3 6 7 9 13",      "3 4 7 9 10 13",     "1 4 6 7 18 23",     "1 2 9 10 20 24",  "1 3 9 11 18 20",
        "5 7 9 11 20 24",    "3 4 9 10 17 18",    "2 3 10 11 19 24",   "1 5 9 13 23 24",  "2 3 6 7 17 21",
        "17 18 19 20 21 23", "1 7 11 13 19 24",   "17 18 19 21 22 24", "1 8 12 13 18 24", "4 7 10 13 19 22",
        "4 9 17 20 22 23",   "3 4 5 6 11 13",     "2 9 17 18 19 20",   "6 8 9 11 20 23",  "2 5 10 13 18 19",
        "2 6 9 13 19 22",    "3 4 9 10 20 22",    "1 2 3 4 19 22",     "2 6 9 13 18 24",  "1 7 11 13 17 22",
        "4 8 9 13 21 22",    "4 8 9 13 20 24",    "5 8 10 11 19 21",   "3 6 12 13 19 24", "2 3 6 7 10 11",
        "7 8 9 10 22 24",    "6 7 10 11 18 19",   "1 2 5 6 20 23",     "2 4 5 7 9 11",    "1 5 9 13 17 18",
        "4 6 11 13 19 21",   "1 3 5 7 21 23",     "2 3 6 7 18 20",     "1 2 3 4 17 23",   "2 8 11 13 19 23",
        "3 4 9 10 19 21",    "2 6 9 13 20 21",    "2 4 5 7 23 24",     "2 5 10 13 17 20", "1 4 10 11 18 22",
        "2 8 11 13 17 21",   "1 7 11 13 20 23",   "1 4 6 7 21 22",     "5 7 9 11 21 22",  "1 3 5 7 19 20",
        "1 6 10 13 18 20",   "3 5 17 18 21 22",   "18 19 20 22 23 24", "5 7 9 11 17 19",  "1 5 18 20 22 24",
        "4 7 10 13 18 24",   "4 8 9 13 18 23",    "7 8 9 10 18 20",    "6 8 9 11 19 24",  "4 5 12 13 17 24",
        "4 6 11 13 17 18",   "3 5 11 13 20 21",   "1 6 10 13 17 21",   "1 8 12 13 20 21", "6 7 10 11 22 23",
        "2 4 5 7 19 21",     "3 8 10 13 17 24",   "3 8 10 13 18 22",   "2 6 9 13 17 23",  "4 6 11 13 20 22",
        "3 4 5 6 22 23",     "17 18 20 21 22 24", "1 3 9 11 17 21",    "7 8 9 10 17 21",  "3 4 5 6 18 19",
        "2 5 17 19 22 24",   "6 8 9 11 17 22",    "4 5 12 13 21 23",   "5 7 9 11 18 23",  "7 8 9 10 19 23",
        "2 7 12 13 21 22",   "2 5 10 13 22 23",   "2 3 4 5 6 7",       "1 4 6 7 17 19",   "3 4 5 6 17 20",
        "3 7 9 13 21 24",    "3 7 9 13 22 23",    "4 5 12 13 18 22",   "4 7 10 13 17 23", "1 2 5 6 17 22",
        "2 3 10 11 17 22",   "2 3 6 7 22 24",     "3 4 9 10 23 24",    "1 5 18 20 21 23", "4 5 12 13 19 20",
        "4 6 7 10 11 13",    "4 5 17 19 21 23",   "3 5 11 13 19 22",   "2 7 12 13 17 19", "19 20 21 22 23 24",
        "4 8 9 13 17 19",    "1 6 10 13 22 24"},
       kTranslations16},
      {15,
       {4, 5},
       {"1 2 3 4 14 15",   "1 2 4 10 13 15",  "1 2 5 6 11 12",  "1 2 5 7 8 9",     "1 2 7 10 11 13",
        "1 2 8 10 11 13",  "1 2 10 11 12 13", "1 3 4 6 8 10",   "1 3 4 9 11 14",   "1 3 5 7 10 12",
        "1 3 6 9 13 15",   "1 4 5 6 7 13",    "1 4 5 6 7 14",   "1 4 5 9 12 15",   "1 5 7 8 11 15",
        "1 5 8 12 13 14",  "1 6 9 10 14 15",  "2 3 4 5 13 15",  "2 3 5 7 11 14",   "2 3 6 7 10 11",
        "2 3 8 9 10 12",   "2 4 5 10 14 15",  "2 4 6 9 11 15",  "2 4 7 8 11 12",   "2 6 7 8 12 15",
        "2 6 8 11 13 14",  "2 7 9 12 13 14",  "3 4 5 6 8 10",   "3 4 5 9 11 13",   "3 4 6 12 13 14",
        "3 4 7 9 10 15",   "3 5 6 9 14 15",   "3 7 8 10 13 14", "3 8 10 11 12 15", "4 5 9 10 11 14",
        "4 6 10 12 13 14", "4 8 9 13 14 15",  "5 6 9 10 13 15", "6 7 8 9 11 12",   "7 11 12 13 14 15"},
       {}},
  };
  return table;
}

std::vector<int> numbers(const char* text) {
  std::istringstream in(text);
  std::vector<int> out;
  for (int n; in >> n;) out.push_back(n);
  return out;
}

Mask image(const std::vector<int>& map, Mask ticket) {
  Mask out = 0;
  for (int p = 0; p < static_cast<int>(map.size()); ++p)
    if (ticket >> p & 1) out |= Mask{1} << map[static_cast<size_t>(p)];
  return out;
}

// Every map of the group the generators make, as the image of each place 0 to v-1.
std::vector<std::vector<int>> groupOf(int v, const std::vector<const char*>& generators) {
  std::vector<std::vector<int>> made;
  for (const char* text : generators) {
    std::vector<int> map(static_cast<size_t>(v));
    const std::vector<int> images = numbers(text);
    for (int p = 0; p < v; ++p)
      map[static_cast<size_t>(p)] =
          p < static_cast<int>(images.size()) ? images[static_cast<size_t>(p)] - 1 : p;
    made.push_back(std::move(map));
  }
  std::vector<int> same(static_cast<size_t>(v));
  for (int p = 0; p < v; ++p) same[static_cast<size_t>(p)] = p;
  std::set<std::vector<int>> seen{same};
  std::vector<std::vector<int>> all{same};
  for (size_t i = 0; i < all.size(); ++i)
    for (const auto& map : made) {
      std::vector<int> product(static_cast<size_t>(v));
      for (size_t p = 0; p < product.size(); ++p) product[p] = map[static_cast<size_t>(all[i][p])];
      if (seen.insert(product).second) all.push_back(std::move(product));
    }
  return all;
}

}  // namespace

std::optional<std::vector<Mask>> shippedWheel(int v, const Guarantee& g) {
  for (const Prepared& p : prepared()) {
    if (p.v != v || p.g.t != g.t || p.g.m != g.m) continue;
    const auto group = groupOf(v, p.group);
    std::vector<Mask> tickets;
    for (const char* text : p.tickets) {
      Mask ticket = 0;
      for (int n : numbers(text)) ticket |= Mask{1} << (n - 1);
      for (const auto& map : group) tickets.push_back(image(map, ticket));
    }
    std::sort(tickets.begin(), tickets.end());
    tickets.erase(std::unique(tickets.begin(), tickets.end()), tickets.end());
    return tickets;
  }
  return std::nullopt;
}

std::vector<std::pair<int, Guarantee>> shippedCells() {
  std::vector<std::pair<int, Guarantee>> cells;
  for (const Prepared& p : prepared()) cells.push_back({p.v, p.g});
  return cells;
}

}  // namespace drawbank::wheels
