#include <sstream>

#include "wheels/wheel_make.h"

namespace drawbank::wheels {
namespace {

struct Prepared {
  int v;
  Guarantee g;
  std::vector<const char*> tickets;  // the numbers 1 to v of each ticket
};

// Found by this program's own search in long runs (40 s on 4 threads), where a default run falls short.
const std::vector<Prepared>& prepared() {
  static const std::vector<Prepared> table = {
      {15,
       {4, 5},
       {"1 2 3 4 14 15",   "1 2 4 10 13 15",  "1 2 5 6 11 12",  "1 2 5 7 8 9",     "1 2 7 10 11 13",
        "1 2 8 10 11 13",  "1 2 10 11 12 13", "1 3 4 6 8 10",   "1 3 4 9 11 14",   "1 3 5 7 10 12",
        "1 3 6 9 13 15",   "1 4 5 6 7 13",    "1 4 5 6 7 14",   "1 4 5 9 12 15",   "1 5 7 8 11 15",
        "1 5 8 12 13 14",  "1 6 9 10 14 15",  "2 3 4 5 13 15",  "2 3 5 7 11 14",   "2 3 6 7 10 11",
        "2 3 8 9 10 12",   "2 4 5 10 14 15",  "2 4 6 9 11 15",  "2 4 7 8 11 12",   "2 6 7 8 12 15",
        "2 6 8 11 13 14",  "2 7 9 12 13 14",  "3 4 5 6 8 10",   "3 4 5 9 11 13",   "3 4 6 12 13 14",
        "3 4 7 9 10 15",   "3 5 6 9 14 15",   "3 7 8 10 13 14", "3 8 10 11 12 15", "4 5 9 10 11 14",
        "4 6 10 12 13 14", "4 8 9 13 14 15",  "5 6 9 10 13 15", "6 7 8 9 11 12",   "7 11 12 13 14 15"}},
  };
  return table;
}

}  // namespace

std::optional<std::vector<Mask>> shippedWheel(int v, const Guarantee& g) {
  for (const Prepared& p : prepared()) {
    if (p.v != v || p.g.t != g.t || p.g.m != g.m) continue;
    std::vector<Mask> tickets;
    for (const char* text : p.tickets) {
      std::istringstream numbers(text);
      Mask ticket = 0;
      for (int n; numbers >> n;) ticket |= Mask{1} << (n - 1);
      tickets.push_back(ticket);
    }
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
