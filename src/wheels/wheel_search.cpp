/*
 * Searches for a small set of tickets that keeps the guarantee, by local search on one or more
 * threads. Each Walker counts, for every way M numbers can lie in the pool (a case), the tickets
 * that reach it, and lists the cases still unreached. It starts from given or greedily built
 * tickets, then swaps one place at a time until the list is empty, drops a ticket and goes on with
 * fewer. The walkers share a stop flag and a deadline, and searchWheel joins them and returns the
 * best result.
 */
#include "wheels/wheel_search.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <limits>
#include <thread>

namespace drawbank::wheels {
namespace {

using Clock = std::chrono::steady_clock;
// Marks in where_ for a case that is not in left_: kNone when a ticket reaches it, kExcluded when
// no ticket holding all the keys can. Both lie far above any real position in left_.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kExcluded = kNone - 1;
// Rank lookups one step may spend on judging moves; beyond it a random share of the moves is judged.
constexpr std::uint64_t kStepWork = 24000;

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // 0 to n-1.
  std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : next() % n; }
  // One set place of `mask`, at random.
  int placeOf(Mask mask) {
    // Clears a random number of low bits and takes the next. The mask must not be empty: the
    // result would be 64, which is no place.
    int skip = static_cast<int>(below(static_cast<std::uint64_t>(std::popcount(mask))));
    for (; skip > 0; --skip) mask &= mask - 1;
    return std::countr_zero(mask);
  }

 private:
  std::uint64_t state_;
};

// The times are set before any thread starts and only read afterwards, so the flag alone needs to
// be atomic.
struct Shared {
  std::atomic<bool> stop{false};
  Clock::time_point start;
  Clock::time_point end;
};

// The subsets of `from` with `k` places, each handed to `f` as a mask.
template <typename F>
void forSubsets(Mask from, int k, F&& f) {
  int places[64];
  int n = 0;
  for (Mask rest = from; rest; rest &= rest - 1) places[n++] = std::countr_zero(rest);
  if (k > n) return;
  if (k == 0) {
    f(Mask{0});
    return;
  }
  int index[7];
  for (int i = 0; i < k; ++i) index[i] = i;
  for (;;) {
    Mask mask = 0;
    for (int i = 0; i < k; ++i) mask |= Mask{1} << places[index[i]];
    f(mask);
    // Finds the rightmost index that can still move up, then packs those after it close behind.
    // With n = 4 and k = 2, {0,3} is followed by {1,2}.
    int i = k - 1;
    while (i >= 0 && index[i] == n - k + i) --i;
    if (i < 0) return;
    ++index[i];
    for (int j = i + 1; j < k; ++j) index[j] = index[j - 1] + 1;
  }
}

// One search with its own counters. Between changes, cover_[r] is the number of tickets meeting
// case r in T or more places, left_ holds exactly the cases with count 0 that are not excluded,
// and where_ gives each one's position there. Tickets change through add, remove and swap, which
// keep these in step.
class Walker {
 public:
  Walker(const SearchSettings& s, std::uint64_t seed, Shared& shared)
      : v_(s.v),
        t_(s.g.t),
        m_(s.g.m),
        keys_(s.keys),
        budget_(s.budget),
        target_(s.target),
        random_(seed),
        shared_(shared) {
    all_ = v_ == 64 ? ~Mask{0} : (Mask{1} << v_) - 1;
    for (int n = 0; n < 64; ++n)
      for (int k = 0; k <= 6; ++k) binomial_[n][k] = static_cast<std::uint32_t>(choose(n, k));
    const std::uint64_t cases = choose(v_, m_);
    cover_.assign(cases, 0);
    weight_.assign(cases, 1);
    where_.assign(cases, kNone);
    left_.reserve(cases);
    const int keyCount = std::popcount(keys_);
    Mask mask = (Mask{1} << m_) - 1;
    for (std::uint32_t r = 0; r < cases; ++r) {
      const int inKeys = std::popcount(mask & keys_);
      // The best a ticket with all the keys can do is the keys in the case plus as many other
      // places as it has room for. With five keys and 3 if 3, a case holding one key gets at most
      // 1 + min(1, 2) = 2, so it is excluded.
      if (inKeys + std::min(kTicketSize - keyCount, m_ - inKeys) < t_) {
        where_[r] = kExcluded;
        ++excluded_;
      } else {
        where_[r] = static_cast<std::uint32_t>(left_.size());
        left_.push_back(r);
      }
      // The masks come in the order rank() numbers them, so r is the rank of `mask` without
      // computing it: 0111 is followed by 1011. M must be at least 1, or `low` would be 0 and the
      // division fail.
      const Mask low = mask & (~mask + 1), ripple = mask + low;  // the next mask in colex order
      mask = (((ripple ^ mask) >> 2) / low) | ripple;
    }
    // Needs the counters and left_ filled in above. Start tickets are taken as they stand; the
    // keys are not added to them.
    for (Mask ticket : s.start) add(ticket);
    patience_ = std::max<std::uint64_t>(s.patience, 1);
  }

  SearchResult run() {
    if (tickets_.empty()) build();
    std::uint64_t step = 0;
    std::uint64_t bestLeft = std::numeric_limits<std::uint64_t>::max();
    for (;;) {
      // The clock and the flag are looked at when the step count is a multiple of 256, so a walker
      // may run on for a while after another has set the flag.
      if ((step & 255) == 0 && (shared_.stop.load(std::memory_order_relaxed) || Clock::now() >= shared_.end))
        break;
      // Comes before the test for a full cover, so a start above the budget is cut down first.
      if (budget_ > 0 && static_cast<int>(tickets_.size()) > budget_) {
        removeLeastUseful();
        continue;
      }
      if (left_.empty()) {
        if (best_.tickets.empty() || !best_.full || tickets_.size() < best_.tickets.size()) keep(true);
        // At the target all walkers are told to stop. A single ticket also ends the search, as
        // removing it would leave improve() nothing to swap.
        if (static_cast<int>(tickets_.size()) <= target_ || tickets_.size() <= 1) {
          shared_.stop = true;
          break;
        }
        removeLeastUseful();
        sinceFull_ = 0;
        continue;
      }
      // Stuck one ticket short: back to the last full cover, fresh weights, another ticket out.
      if (best_.full && ++sinceFull_ > patience_) {
        restart();
        continue;
      }
      // Until a first full cover exists, the attempt with the fewest unreached cases is kept; with
      // a budget, only one of exactly that many tickets.
      if (!best_.full && (budget_ == 0 || static_cast<int>(tickets_.size()) == budget_) &&
          left_.size() < bestLeft) {
        bestLeft = left_.size();
        keep(false);
      }
      ++step;
      improve();
    }
    if (best_.tickets.empty()) keep(false);
    best_.excluded = excluded_;
    return best_;
  }

 private:
  // Colex rank: the i-th lowest place p, counting from 1, adds C(p, i). Places {0,2,3} give C(0,1)
  // + C(2,2) + C(3,3) = 2, after {0,1,2} and {0,1,3}.
  std::uint32_t rank(Mask mask) const {
    std::uint32_t r = 0;
    for (int i = 1; mask; mask &= mask - 1, ++i) r += binomial_[std::countr_zero(mask)][i];
    return r;
  }
  // Undoes rank() from the highest place down, each time taking the largest p with C(p, i) <= r.
  // For r = 2 and M = 3 it takes 3, then 2, then 0.
  Mask unrank(std::uint32_t r) const {
    Mask mask = 0;
    int p = v_ - 1;
    for (int i = m_; i >= 1; --i) {
      while (binomial_[p][i] > r) --p;
      r -= binomial_[p][i];
      mask |= Mask{1} << p;
      --p;
    }
    return mask;
  }

  void reached(std::uint32_t r) {  // the case went from no ticket to one
    const std::uint32_t at = where_[r];
    if (at == kExcluded) return;
    // The last entry fills the gap, so removal takes constant time. where_[r] is written last
    // because r may itself be the last entry.
    const std::uint32_t last = left_.back();
    left_[at] = last;
    where_[last] = at;
    left_.pop_back();
    where_[r] = kNone;
  }
  void lost(std::uint32_t r) {  // the case went from one ticket to none
    if (where_[r] == kExcluded) return;
    where_[r] = static_cast<std::uint32_t>(left_.size());
    left_.push_back(r);
  }

  // Every case that meets `ticket` in t or more places.
  template <typename F>
  void forCovered(Mask ticket, F&& f) const {
    // A case splits in just one way into places on the ticket and places off it, so each is
    // visited once. For 3 if 4 on 10 places: C(6,3) * 4 + C(6,4) = 95 cases.
    for (int j = t_; j <= std::min(m_, kTicketSize); ++j)
      forSubsets(ticket, j, [&](Mask inside) {
        forSubsets(all_ & ~ticket, m_ - j, [&](Mask outside) { f(rank(inside | outside)); });
      });
  }

  void add(Mask ticket) {
    forCovered(ticket, [&](std::uint32_t r) {
      if (cover_[r]++ == 0) reached(r);
    });
    tickets_.push_back(ticket);
    tabu_.resize(tickets_.size() * 64, 0);
  }

  void remove(size_t k) {
    forCovered(tickets_[k], [&](std::uint32_t r) {
      if (--cover_[r] == 0) lost(r);
    });
    // The last ticket takes over number k, so its tabu row must move with it, and a ticket number
    // held from before may now mean another ticket.
    tickets_[k] = tickets_.back();
    tickets_.pop_back();
    std::copy_n(tabu_.begin() + static_cast<long>(tickets_.size() * 64), 64,
                tabu_.begin() + static_cast<long>(k * 64));
    tabu_.resize(tickets_.size() * 64);
  }

  // Greedy at random: a ticket through t places of a case no ticket reaches yet, until none is left.
  void build() {
    const int room = kTicketSize - std::popcount(keys_);
    while (!left_.empty() && (budget_ == 0 || static_cast<int>(tickets_.size()) < budget_)) {
      const Mask wanted = unrank(left_[random_.below(left_.size())]);
      Mask ticket = keys_;
      Mask rest = wanted & ~keys_;
      // Cases in left_ are never excluded, so the places needed always fit beside the keys. Each
      // new ticket therefore reaches the case it was drawn for, left_ shrinks and the loop ends.
      int need = std::max(0, t_ - std::popcount(wanted & keys_));
      if (t_ == m_) need = std::min(room, std::popcount(rest));
      for (; need > 0 && rest; --need) {
        const Mask bit = Mask{1} << random_.placeOf(rest);
        ticket |= bit;
        rest &= ~bit;
      }
      while (std::popcount(ticket) < kTicketSize) ticket |= Mask{1} << random_.placeOf(all_ & ~ticket);
      add(ticket);
    }
  }

  // The weight of the cases that only ticket k reaches.
  std::uint64_t onlyBy(size_t k) const {
    std::uint64_t sum = 0;
    forCovered(tickets_[k], [&](std::uint32_t r) {
      if (cover_[r] == 1) sum += weight_[r];
    });
    return sum;
  }

  void removeLeastUseful() {
    // The product below is roughly C(v, M) again, the cost of judging every ticket. Five of 49
    // gives 1,906,884 and all are judged; six of 49 gives nearly 14 million, and 16 random picks
    // stand in.
    const std::uint64_t reach = choose(v_, m_) / std::max<std::uint64_t>(1, tickets_.size());
    const size_t looked =
        reach * tickets_.size() > 4000000 ? std::min<size_t>(16, tickets_.size()) : tickets_.size();
    size_t chosen = 0;
    std::uint64_t least = std::numeric_limits<std::uint64_t>::max();
    for (size_t i = 0; i < looked; ++i) {
      const size_t k = looked == tickets_.size() ? i : random_.below(tickets_.size());
      // The factor 64 leaves room for a random tie-break that cannot upset the order: weight 5
      // gives 320 to 383, weight 6 starts at 384.
      const std::uint64_t value = onlyBy(k) * 64 + random_.below(64);
      if (value < least) {
        least = value;
        chosen = k;
      }
    }
    remove(chosen);
  }

  // Each case a swap of x for y in `ticket` changes: S + x + R lost where one ticket held it, S + y + R
  // reached, S a (t-1)-subset of the ticket without x, R an (m-t)-subset outside the ticket and y.
  template <typename F>
  void forSwap(Mask ticket, int x, int y, F&& f) const {
    // Cases holding both x and y keep their number of matches, so y is left out of `outside`. The
    // others cross the threshold only with exactly T - 1 matches among the kept places.
    const Mask kept = ticket & ~(Mask{1} << x), outside = all_ & ~ticket & ~(Mask{1} << y);
    forSubsets(kept, t_ - 1, [&](Mask s) {
      forSubsets(outside, m_ - t_,
                 [&](Mask r) { f(rank(s | r | Mask{1} << x), rank(s | r | Mask{1} << y)); });
    });
  }

  // Weight of the cases that would be lost less that of those gained, so negative is an
  // improvement. The two groups never overlap, so the counts can be read without making the swap.
  std::int64_t change(Mask ticket, int x, int y) const {
    std::int64_t delta = 0;
    forSwap(ticket, x, y, [&](std::uint32_t out, std::uint32_t in) {
      if (cover_[out] == 1) delta += weight_[out];
      if (cover_[in] == 0) delta -= weight_[in];
    });
    return delta;
  }

  void swap(size_t k, int x, int y) {
    forSwap(tickets_[k], x, y, [&](std::uint32_t out, std::uint32_t in) {
      if (--cover_[out] == 0) lost(out);
      if (cover_[in]++ == 0) reached(in);
    });
    tickets_[k] = (tickets_[k] & ~(Mask{1} << x)) | Mask{1} << y;
    // improve() bars a place while its entry is above step_, so x cannot return for the next 2 to
    // 9 steps.
    tabu_[k * 64 + static_cast<size_t>(x)] = step_ + 3 + random_.below(8);  // x stays out a while
  }

  struct Move {
    std::uint32_t k;
    std::uint8_t x, y;
  };

  // One step: a case no ticket reaches, and the best swap that makes a ticket reach it.
  void improve() {
    ++step_;
    const std::uint32_t r = left_[random_.below(left_.size())];
    const Mask wanted = unrank(r);
    moves_.clear();
    for (std::uint32_t k = 0; k < tickets_.size(); ++k) {
      const Mask ticket = tickets_[k];
      // With exactly T - 1 matches, one swap that brings in a missing place and gives up a place
      // outside the case reaches it. Keys are never given up.
      if (std::popcount(ticket & wanted) != t_ - 1) continue;
      for (Mask xs = ticket & ~wanted & ~keys_; xs; xs &= xs - 1)
        for (Mask ys = wanted & ~ticket; ys; ys &= ys - 1)
          moves_.push_back({k, static_cast<std::uint8_t>(std::countr_zero(xs)),
                            static_cast<std::uint8_t>(std::countr_zero(ys))});
    }
    if (moves_.empty()) {  // no ticket is one place short: bring one closer at random
      const size_t k = random_.below(tickets_.size());
      const Mask xs = tickets_[k] & ~wanted & ~keys_, ys = wanted & ~tickets_[k];
      if (xs && ys) swap(k, random_.placeOf(xs), random_.placeOf(ys));
      weight_[r] += 1;
      return;
    }
    // Rank lookups per move: for 3 if 4 on 10 places, C(5,2) * C(3,1) * 2 = 60, so up to 400 moves
    // are all judged. It is 0 on 7 places when M > T; the test below is then false and the
    // division is not reached.
    const std::uint64_t perMove = choose(kTicketSize - 1, t_ - 1) * choose(v_ - 7, m_ - t_) * 2;
    size_t judged = moves_.size();
    if (perMove * judged > kStepWork) {
      judged = std::max<size_t>(1, kStepWork / perMove);
      // A partial shuffle: the first `judged` moves become a random sample without repeats.
      for (size_t i = 0; i < judged; ++i) std::swap(moves_[i], moves_[i + random_.below(moves_.size() - i)]);
    }
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    Move chosen = moves_[0];
    // The n-th move that equals the best replaces it with chance 1 in n, which makes tied moves
    // equally likely.
    int ties = 0;
    for (size_t i = 0; i < judged; ++i) {
      const Move move = moves_[i];
      if (tabu_[move.k * 64 + move.y] > step_) continue;
      const std::int64_t delta = change(tickets_[move.k], move.x, move.y);
      if (delta < best) {
        best = delta;
        chosen = move;
        ties = 1;
      } else if (delta == best && random_.below(static_cast<std::uint64_t>(++ties)) == 0) {
        chosen = move;
      }
    }
    if (best == std::numeric_limits<std::int64_t>::max()) {  // every move is tabu
      weight_[r] += 1;
      return;
    }
    if (best >= 0) {  // stuck: the cases left out weigh more from now on
      if (left_.size() <= 256)
        for (std::uint32_t c : left_) weight_[c] += 1;
      else
        weight_[r] += 1;
      // Halving keeps the weights within bounds while roughly keeping their proportions. Rounding
      // up keeps a weight of 1 at 1, so no case stops counting.
      if (weight_[r] > (1u << 30))
        for (auto& w : weight_) w = (w + 1) / 2;
    }
    // Made even when it loses ground, which lets the search leave a local optimum; the tabu entry
    // stops it from being undone at once.
    swap(chosen.k, chosen.x, chosen.y);
  }

  // Removing from the end renumbers no other ticket and brings every count back to 0 before the
  // best cover is added again. Needs a full cover in best_; a random ticket is dropped so that
  // attempts differ.
  void restart() {
    while (!tickets_.empty()) remove(tickets_.size() - 1);
    std::fill(weight_.begin(), weight_.end(), 1u);
    for (Mask ticket : best_.tickets) add(ticket);
    remove(random_.below(tickets_.size()));
    sinceFull_ = 0;
  }

  void keep(bool full) {
    best_.tickets = tickets_;
    best_.full = full;
    // Excluded cases count as unreached even in a full result, where `full` means that every case
    // the keys allow is reached.
    best_.unreached = left_.size() + excluded_;
    best_.seconds = std::chrono::duration<double>(Clock::now() - shared_.start).count();
  }

  int v_, t_, m_;
  Mask keys_, all_ = 0;
  int budget_, target_;
  Random random_;
  Shared& shared_;
  std::uint32_t binomial_[64][7];
  std::vector<std::uint16_t> cover_;
  std::vector<std::uint32_t> weight_, where_, left_;
  std::uint64_t excluded_ = 0;
  std::vector<Mask> tickets_;
  std::vector<std::uint64_t> tabu_;  // tabu_[k * 64 + p]: the step until which p may not enter ticket k
  std::vector<Move> moves_;
  std::uint64_t step_ = 0;
  std::uint64_t sinceFull_ = 0, patience_ = 0;
  SearchResult best_;
};

// Strict, so of two equal results the earlier one stays. Unreached cases matter only when neither
// is full.
bool better(const SearchResult& a, const SearchResult& b) {
  if (a.full != b.full) return a.full;
  if (a.full) return a.tickets.size() < b.tickets.size();
  if (a.unreached != b.unreached) return a.unreached < b.unreached;
  return a.tickets.size() < b.tickets.size();
}

}  // namespace

// Fourteen bytes a case: two in cover_ and four each in weight_, where_ and left_.
std::uint64_t searchMemory(int v, const Guarantee& g) { return choose(v, g.m) * 14; }

SearchResult searchWheel(const SearchSettings& settings) {
  Shared shared;
  shared.start = Clock::now();
  shared.end = shared.start +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.seconds));
  // Every search keeps its own counters: no more searches than about a gigabyte holds.
  const std::uint64_t perSearch = std::max<std::uint64_t>(1, searchMemory(settings.v, settings.g));
  // With M = 6 on 49 places a search takes 13,983,816 * 14 = 195,773,424 bytes, so at most five
  // run, however many threads are asked for. At least one always runs.
  const int threads = static_cast<int>(std::clamp<std::uint64_t>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max(settings.threads, 1)),
                              (1ULL << 30) / perSearch),
      1, 256));
  std::vector<SearchResult> results(static_cast<size_t>(threads));
  auto work = [&](int i) {
    // The thread number is below 256, so threads of one run, and runs with neighbouring seeds,
    // start their generators from different states.
    Walker walker(settings, settings.seed * 1000003 + static_cast<std::uint64_t>(i), shared);
    results[static_cast<size_t>(i)] = walker.run();
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work, i);
  // The calling thread does search 0 itself. `results` has its full size already, so each search
  // writes its own slot without a lock, and the joins come before any slot is read.
  work(0);
  for (auto& thread : pool) thread.join();
  SearchResult best = results[0];
  for (const auto& r : results)
    if (better(r, best)) best = r;
  return best;
}

}  // namespace drawbank::wheels
