#include "wheels/wheel_proof.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace drawbank::wheels {
namespace {

using Counts = std::array<std::uint64_t, 7>;

// The tickets as columns of bytes: member[p * width + k] = 1 when ticket k holds place p, so the
// matches of every ticket grow by one add per chosen place, many tickets to an instruction.
struct Columns {
  size_t width = 0;
  std::vector<std::uint8_t> member;
};

Columns columnsOf(int v, std::span<const Mask> tickets) {
  Columns c;
  c.width = (tickets.size() + 31) / 32 * 32;
  c.member.assign(static_cast<size_t>(v) * c.width, 0);
  for (size_t k = 0; k < tickets.size(); ++k)
    for (int p = 0; p < v; ++p)
      if (tickets[k] >> p & 1) c.member[static_cast<size_t>(p) * c.width + k] = 1;
  return c;
}

// Chooses the remaining `left` places from `from` on, with `held` the matches so far per ticket.
void walk(const Columns& c, int v, int from, int left, const std::uint8_t* held, std::uint8_t* scratch,
          Counts& counts) {
  const size_t w = c.width;
  if (left == 1) {
    for (int p = from; p < v; ++p) {
      const std::uint8_t* add = c.member.data() + static_cast<size_t>(p) * w;
      std::uint8_t best = 0;
      for (size_t k = 0; k < w; ++k) best = std::max(best, static_cast<std::uint8_t>(held[k] + add[k]));
      ++counts[best];
    }
    return;
  }
  std::uint8_t* next = scratch;
  for (int p = from; p <= v - left; ++p) {
    const std::uint8_t* add = c.member.data() + static_cast<size_t>(p) * w;
    for (size_t k = 0; k < w; ++k) next[k] = static_cast<std::uint8_t>(held[k] + add[k]);
    walk(c, v, p + 1, left - 1, next, scratch + w, counts);
  }
}

}  // namespace

std::uint64_t Proof::drawsWithBest(int j) const {
  std::uint64_t draws = 0;
  for (int h = 0; h <= kTicketSize; ++h) draws += cases[h][j] * drawsPerCase(h);
  return draws;
}

std::uint64_t Proof::reached(const Guarantee& g) const {
  std::uint64_t n = 0;
  for (int j = g.t; j <= kTicketSize; ++j) n += cases[g.m][j];
  return n;
}

Proof proveWheel(int v, std::span<const Mask> tickets, int threads) {
  Proof proof;
  proof.v = v;
  proof.cases[0][0] = 1;
  const Columns c = columnsOf(v, tickets);
  const size_t w = c.width;
  // The work is cut by the first two places of a case, handed out in turn.
  std::vector<std::pair<int, int>> tasks;
  for (int a = 0; a < v; ++a) {
    tasks.push_back({a, -1});
    for (int b = a + 1; b < v; ++b) tasks.push_back({a, b});
  }
  std::atomic<size_t> nextTask{0};
  std::vector<std::array<Counts, 7>> partial(static_cast<size_t>(std::max(threads, 1)));
  auto work = [&](std::array<Counts, 7>& mine) {
    std::vector<std::uint8_t> scratch(w * 8, 0);
    std::uint8_t* first = scratch.data();
    std::uint8_t* second = first + w;
    for (size_t i; (i = nextTask++) < tasks.size();) {
      const auto [a, b] = tasks[i];
      const std::uint8_t* addA = c.member.data() + static_cast<size_t>(a) * w;  // no tickets: w is 0
      if (b < 0) {                                                              // the case {a} itself
        std::uint8_t best = 0;
        for (size_t k = 0; k < w; ++k) best = std::max(best, addA[k]);
        ++mine[1][best];
        continue;
      }
      const std::uint8_t* addB = c.member.data() + static_cast<size_t>(b) * w;
      for (size_t k = 0; k < w; ++k) first[k] = static_cast<std::uint8_t>(addA[k] + addB[k]);
      std::uint8_t best = 0;
      for (size_t k = 0; k < w; ++k) best = std::max(best, first[k]);
      ++mine[2][best];
      for (int h = 3; h <= kTicketSize; ++h)
        if (b + 1 <= v - (h - 2)) walk(c, v, b + 1, h - 2, first, second, mine[h]);
    }
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < partial.size(); ++t) pool.emplace_back(work, std::ref(partial[t]));
  work(partial[0]);
  for (auto& thread : pool) thread.join();
  for (const auto& mine : partial)
    for (int h = 1; h <= kTicketSize; ++h)
      for (int j = 0; j <= kTicketSize; ++j) proof.cases[h][j] += mine[h][j];
  return proof;
}

}  // namespace drawbank::wheels
