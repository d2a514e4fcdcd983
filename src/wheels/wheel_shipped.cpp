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

// The affine maps x -> a x + b of GF(16) with a of order 5, on the numbers 1 to 16 (number n is the
// field element n - 1, its bits the coefficients of 1, z, z^2, z^3, z^4 = z + 1): the four
// translations by 1, z, z^2, z^3, then the multiplication by z^3.
const std::vector<const char*> kAffine16 = {
    "2 1 4 3 6 5 8 7 10 9 12 11 14 13 16 15", "3 4 1 2 7 8 5 6 11 12 9 10 15 16 13 14",
    "5 6 7 8 1 2 3 4 13 14 15 16 9 10 11 12", "9 10 11 12 13 14 15 16 1 2 3 4 5 6 7 8",
    "1 9 4 12 7 15 6 14 13 5 16 8 11 3 10 2"};

// Found ahead where a default run falls short: by this program's own search in long runs (40 s on 4
// threads), or as the orbits of a group whose union holds every case (a set cover over the orbits,
// solved by an integer programme: tools/wheel_orbits.cpp).
const std::vector<Prepared>& prepared() {
  static const std::vector<Prepared> table = {
      // 200 tickets: 4 orbits of 80 and 40 under the affine group on 16, number 17 fixed.
      {17, {4, 4}, {"1 2 3 4 5 7", "3 4 5 6 9 10", "1 3 5 7 9 13", "1 4 5 6 9 17"}, kAffine16},
      // 416 tickets: 18 orbits under the same group, numbers 17 to 20 fixed.
      {20,
       {4, 4},
       {"2 3 5 7 9 10", "2 3 4 7 11 13", "3 6 9 10 11 13", "2 4 6 7 9 17", "3 6 9 10 11 17", "1 2 9 10 17 18",
        "2 4 6 7 9 19", "3 6 9 10 11 19", "1 2 5 6 17 19", "3 4 5 6 18 19", "3 4 5 6 17 20", "1 2 3 4 18 20",
        "1 2 5 6 18 20", "1 3 5 7 18 20", "2 4 5 7 18 20", "3 4 9 10 18 20", "1 2 9 10 19 20",
        "1 3 17 18 19 20"},
       kAffine16},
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
