// Wheels invariant under a group of permutations of the pool, found offline: the t-subsets and the
// tickets fall into orbits under the group; a set of ticket orbits that holds a member of every
// t-subset orbit is a wheel of t if t. The choice is a weighted set cover (weight: the orbit's
// size), solved by a local search with row weights on 4 threads, or (--cbc) written as an integer
// programme for coinor-cbc (a Debian package) and its answer read back; either way the cover is
// expanded, checked against every t-subset and printed as base tickets.
//
// Build: with the benchmarks (bin/drawbank_wheel_orbits), or g++ -O2 -std=c++20 -pthread.
// Use:   wheel_orbits V T SECONDS [--cbc] [--seed=N] GENERATOR...   (--cbc writes in the current folder)
// E.g. the prepared 4 if 4 on 24 (a run of 30 s; runs differ with the seed):
//        wheel_orbits 24 4 30 xor:16:1 xor:16:2 xor:16:4 xor:16:8
// Generators, each a permutation of places 0 to V-1 (places not named stay put):
//   shift:N          x -> x + 1 mod N on places 0..N-1
//   mult:N:A         x -> A x mod N on places 0..N-1
//   shift2:N         x -> x + 1 mod N on 0..N-1 and on N..2N-1 alike
//   mult2:N:A        x -> A x mod N on both copies
//   shiftk:N:K, multk:N:K:A  the same on K copies
//   swap2:N          place x <-> place x + N
//   inv:Q            x -> -1/x on GF(Q) and the point Q (infinity), Q prime
//   xor:N:C          x -> x xor C on places 0..N-1
//   gf16:A           x -> A x in GF(16) on places 0..15
//   mat:P:a,b,c,d    the matrix on the nonzero vectors of GF(P)^2
//   cycle:a,b,c/d,e  explicit cycles
// Prints the size reached, the generators as the images of 1 to V, and the base tickets (numbers 1
// to V), one orbit per line.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using Perm = std::vector<int>;

static Perm identity(int v) {
  Perm p(static_cast<size_t>(v));
  for (int i = 0; i < v; ++i) p[static_cast<size_t>(i)] = i;
  return p;
}

static std::vector<std::string> split(const std::string& s, char c) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, c);) parts.push_back(part);
  return parts;
}

static Perm parseGenerator(int v, const std::string& text) {
  Perm p = identity(v);
  const auto parts = split(text, ':');
  const std::string& kind = parts[0];
  auto num = [&](size_t i) { return std::atoi(parts.at(i).c_str()); };
  if (kind == "shift" || kind == "shift2") {
    const int n = num(1);
    for (int copy = 0; copy < (kind == "shift2" ? 2 : 1); ++copy)
      for (int x = 0; x < n; ++x) p[static_cast<size_t>(copy * n + x)] = copy * n + (x + 1) % n;
  } else if (kind == "mult" || kind == "mult2") {
    const int n = num(1), a = num(2);
    for (int copy = 0; copy < (kind == "mult2" ? 2 : 1); ++copy)
      for (int x = 0; x < n; ++x) p[static_cast<size_t>(copy * n + x)] = copy * n + (a * x) % n;
  } else if (kind == "shiftk" || kind == "multk") {
    // on K copies of 0..N-1 alike (places c N + x)
    const int n = num(1), copies = num(2), a = kind == "multk" ? num(3) : 1;
    for (int copy = 0; copy < copies; ++copy)
      for (int x = 0; x < n; ++x)
        p[static_cast<size_t>(copy * n + x)] = copy * n + (kind == "multk" ? a * x : x + 1) % n;
  } else if (kind == "swap2") {
    const int n = num(1);
    for (int x = 0; x < n; ++x) {
      p[static_cast<size_t>(x)] = x + n;
      p[static_cast<size_t>(x + n)] = x;
    }
  } else if (kind == "inv") {
    const int q = num(1);
    p[0] = q;
    p[static_cast<size_t>(q)] = 0;
    for (int x = 1; x < q; ++x)
      for (int y = 1; y < q; ++y)
        if (x * y % q == 1) p[static_cast<size_t>(x)] = (q - y) % q;
  } else if (kind == "xor") {
    const int n = num(1), c = num(2);
    for (int x = 0; x < n; ++x) p[static_cast<size_t>(x)] = x ^ c;
  } else if (kind == "gf16") {
    // x -> A x in GF(16) (x^4 = x + 1) on places 0..15, 0 fixed.
    const int a = num(1);
    for (int x = 0; x < 16; ++x) {
      int product = 0;
      for (int i = 0, y = x; i < 4; ++i, y = (y << 1 & 15) ^ (y & 8 ? 3 : 0))
        if (a >> i & 1) product ^= y;
      p[static_cast<size_t>(x)] = product;
    }
  } else if (kind == "mat") {
    // (x, y) -> (a x + b y, c x + d y) over GF(P) on the nonzero vectors, place x + P y - 1
    const int q = num(1);
    const auto m = split(parts.at(2), ',');
    const int a = std::atoi(m[0].c_str()), b = std::atoi(m[1].c_str()), c = std::atoi(m[2].c_str()),
              d = std::atoi(m[3].c_str());
    for (int y = 0; y < q; ++y)
      for (int x = 0; x < q; ++x) {
        if (x == 0 && y == 0) continue;
        const int nx = (a * x + b * y) % q, ny = (c * x + d * y) % q;
        p[static_cast<size_t>(x + q * y - 1)] = nx + q * ny - 1;
      }
  } else if (kind == "cycle") {
    for (const auto& cycle : split(parts.at(1), '/')) {
      const auto items = split(cycle, ',');
      for (size_t i = 0; i < items.size(); ++i)
        p[static_cast<size_t>(std::atoi(items[i].c_str()))] =
            std::atoi(items[(i + 1) % items.size()].c_str());
    }
  } else {
    std::fprintf(stderr, "unknown generator %s\n", text.c_str());
    std::exit(2);
  }
  return p;
}

static std::vector<Perm> closure(int v, const std::vector<Perm>& gens) {
  std::set<Perm> seen{identity(v)};
  std::vector<Perm> all{identity(v)};
  for (size_t i = 0; i < all.size(); ++i)
    for (const Perm& g : gens) {
      Perm h(static_cast<size_t>(v));
      for (int x = 0; x < v; ++x)
        h[static_cast<size_t>(x)] = g[static_cast<size_t>(all[i][static_cast<size_t>(x)])];
      if (seen.insert(h).second) all.push_back(h);
    }
  return all;
}

static uint32_t image(const Perm& p, uint32_t mask) {
  uint32_t out = 0;
  for (; mask; mask &= mask - 1) out |= 1u << p[static_cast<size_t>(std::countr_zero(mask))];
  return out;
}

template <typename F>
static void forSubsets(int v, int k, F&& f) {
  uint32_t mask = (1u << k) - 1;
  while (mask < (1u << v)) {
    f(mask);
    const uint32_t low = mask & (~mask + 1), ripple = mask + low;
    mask = (((ripple ^ mask) >> 2) / low) | ripple;
  }
}

// A weighted set cover by local search with row weights: take a set out, add the best set for a
// row left bare while the cost stays below the best cover's, weigh the bare rows up each step.
static std::vector<int> localCover(const std::vector<std::vector<int>>& rowCols,
                                   const std::vector<std::vector<int>>& colRows, const std::vector<int>& cost,
                                   double seconds, uint64_t seed) {
  const size_t nr = rowCols.size(), nc = colRows.size();
  std::vector<int64_t> weight(nr, 1);
  std::vector<int> cover(nr, 0), stamp(nc, 0);
  std::vector<char> in(nc, 0);
  std::vector<int> bare;  // rows with no set
  std::vector<int> where(nr, -1);
  for (size_t r = 0; r < nr; ++r) {
    where[r] = static_cast<int>(bare.size());
    bare.push_back(static_cast<int>(r));
  }
  uint64_t state = seed * 0x9e3779b97f4a7c15ULL + 1;
  auto rnd = [&](uint64_t n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state % n;
  };
  std::vector<int> chosen;
  long total = 0;
  auto add = [&](int c, int step) {
    in[static_cast<size_t>(c)] = 1;
    stamp[static_cast<size_t>(c)] = step;
    chosen.push_back(c);
    total += cost[static_cast<size_t>(c)];
    for (int r : colRows[static_cast<size_t>(c)])
      if (cover[static_cast<size_t>(r)]++ == 0) {
        const int at = where[static_cast<size_t>(r)], last = bare.back();
        bare[static_cast<size_t>(at)] = last;
        where[static_cast<size_t>(last)] = at;
        bare.pop_back();
        where[static_cast<size_t>(r)] = -1;
      }
  };
  auto remove = [&](size_t k, int step) {
    const int c = chosen[k];
    in[static_cast<size_t>(c)] = 0;
    stamp[static_cast<size_t>(c)] = step;
    chosen[k] = chosen.back();
    chosen.pop_back();
    total -= cost[static_cast<size_t>(c)];
    for (int r : colRows[static_cast<size_t>(c)])
      if (--cover[static_cast<size_t>(r)] == 0) {
        where[static_cast<size_t>(r)] = static_cast<int>(bare.size());
        bare.push_back(r);
      }
  };
  auto score = [&](int c) {  // weight gained (out) or lost (in), per unit of cost
    int64_t sum = 0;
    for (int r : colRows[static_cast<size_t>(c)]) {
      if (in[static_cast<size_t>(c)] && cover[static_cast<size_t>(r)] == 1)
        sum -= weight[static_cast<size_t>(r)];
      if (!in[static_cast<size_t>(c)] && cover[static_cast<size_t>(r)] == 0)
        sum += weight[static_cast<size_t>(r)];
    }
    return static_cast<double>(sum) / cost[static_cast<size_t>(c)];
  };
  // Greedy start.
  while (!bare.empty()) {
    int bestCol = -1;
    double bestScore = -1;
    for (size_t c = 0; c < nc; ++c)
      if (!in[c]) {
        const double sc = score(static_cast<int>(c));
        if (sc > bestScore) bestScore = sc, bestCol = static_cast<int>(c);
      }
    add(bestCol, 0);
  }
  std::vector<int> best = chosen;
  long bestTotal = total;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int justAdded = -1, justRemoved = -1;
  for (int step = 1;; ++step) {
    if ((step & 1023) == 0 && std::chrono::steady_clock::now() > end) break;
    if (bare.empty()) {
      if (total < bestTotal) {
        bestTotal = total;
        best = chosen;
        std::fprintf(stderr, "  seed %llu: %ld at step %d\n", static_cast<unsigned long long>(seed), total,
                     step);
      }
      while (total >= bestTotal && !chosen.empty()) {
        size_t k = 0;
        double top = -1e300;
        for (size_t i = 0; i < chosen.size(); ++i) {
          const double sc = score(chosen[i]);
          if (sc > top) top = sc, k = i;
        }
        remove(k, step);
      }
      continue;
    }
    if (!chosen.empty()) {  // one set out
      size_t k = 0;
      double top = -1e300;
      for (size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i] == justAdded) continue;
        const double sc = score(chosen[i]);
        if (sc > top ||
            (sc == top && stamp[static_cast<size_t>(chosen[i])] < stamp[static_cast<size_t>(chosen[k])]))
          top = sc, k = i;
      }
      justRemoved = chosen[k];
      remove(k, step);
    }
    while (!bare.empty()) {  // sets in for bare rows while the cost allows
      const int r = bare[rnd(bare.size())];
      int pick = -1;
      double top = -1e300;
      for (int c : rowCols[static_cast<size_t>(r)]) {
        if (c == justRemoved || total + cost[static_cast<size_t>(c)] >= bestTotal) continue;
        const double sc = score(c);
        if (sc > top || (sc == top && stamp[static_cast<size_t>(c)] < stamp[static_cast<size_t>(pick)]))
          top = sc, pick = c;
      }
      if (pick < 0) break;
      add(pick, step);
      justAdded = pick;
    }
    for (int r : bare) ++weight[static_cast<size_t>(r)];
  }
  return best;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "use: wheel_orbits V T SECONDS GENERATOR...\n");
    return 2;
  }
  const int v = std::atoi(argv[1]), t = std::atoi(argv[2]);
  const std::string seconds = argv[3];
  std::vector<Perm> gens;
  bool useCbc = false;
  uint64_t seed = 1;
  for (int i = 4; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--cbc")
      useCbc = true;
    else if (arg.rfind("--seed=", 0) == 0)
      seed = std::strtoull(arg.c_str() + 7, nullptr, 10);
    else
      gens.push_back(parseGenerator(v, arg));
  }
  const auto group = closure(v, gens);
  std::fprintf(stderr, "group of order %zu\n", group.size());
  std::vector<int32_t> orbit(size_t{1} << v, -1);
  auto orbits = [&](int k, std::vector<uint32_t>& reps, std::vector<int>& sizes) {
    forSubsets(v, k, [&](uint32_t mask) {
      if (orbit[mask] >= 0) return;
      const int id = static_cast<int>(reps.size());
      reps.push_back(mask);
      int size = 0;
      for (const Perm& g : group) {
        const uint32_t im = image(g, mask);
        if (orbit[im] < 0) {
          orbit[im] = id;
          ++size;
        }
      }
      sizes.push_back(size);
    });
  };
  std::vector<uint32_t> rowReps, colReps;
  std::vector<int> rowSizes, colSizes;
  orbits(t, rowReps, rowSizes);
  orbits(6, colReps, colSizes);
  std::fprintf(stderr, "%zu orbits of %d-subsets, %zu of tickets\n", rowReps.size(), t, colReps.size());
  std::vector<std::vector<int>> rows(rowReps.size());
  for (size_t j = 0; j < colReps.size(); ++j) {
    std::set<int> held;
    forSubsets(6, t, [&](uint32_t pick) {
      uint32_t sub = 0;
      int i = 0;
      for (uint32_t b = colReps[j]; b; b &= b - 1, ++i)
        if (pick >> i & 1) sub |= b & (~b + 1);
      held.insert(orbit[sub]);
    });
    for (int r : held) rows[static_cast<size_t>(r)].push_back(static_cast<int>(j));
  }
  std::vector<uint32_t> chosen;
  if (!useCbc) {
    std::vector<std::vector<int>> colRows(colReps.size());
    for (size_t r = 0; r < rows.size(); ++r)
      for (int j : rows[r]) colRows[static_cast<size_t>(j)].push_back(static_cast<int>(r));
    std::vector<std::vector<int>> found(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
      threads.emplace_back([&, i] {
        found[static_cast<size_t>(i)] =
            localCover(rows, colRows, colSizes, std::atof(seconds.c_str()), seed + static_cast<uint64_t>(i));
      });
    for (auto& th : threads) th.join();
    auto total = [&](const std::vector<int>& cols) {
      long sum = 0;
      for (int c : cols) sum += colSizes[static_cast<size_t>(c)];
      return sum;
    };
    size_t top = 0;
    for (size_t i = 1; i < found.size(); ++i)
      if (total(found[i]) < total(found[top])) top = i;
    for (int c : found[top]) chosen.push_back(colReps[static_cast<size_t>(c)]);
  } else {
    std::ofstream lp("orbits.lp");
    lp << "Minimize\n obj:";
    for (size_t j = 0; j < colReps.size(); ++j)
      lp << " + " << colSizes[j] << " x" << j << (j % 10 == 9 ? "\n" : "");
    lp << "\nSubject To\n";
    for (size_t r = 0; r < rows.size(); ++r) {
      lp << " r" << r << ":";
      for (int j : rows[r]) lp << " + x" << j;
      lp << " >= 1\n";
    }
    lp << "Binary\n";
    for (size_t j = 0; j < colReps.size(); ++j) lp << " x" << j << "\n";
    lp << "End\n";
    lp.close();
    const std::string command =
        "cbc orbits.lp sec " + seconds + " threads 4 solve solu orbits.sol > orbits.log 2>&1";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "cbc failed\n");
    std::ifstream sol("orbits.sol");
    std::string line;
    std::getline(sol, line);
    std::fprintf(stderr, "cbc: %s\n", line.c_str());
    while (std::getline(sol, line)) {
      std::istringstream in(line);
      int index;
      std::string name;
      double value;
      if (!(in >> index >> name >> value)) continue;
      if (value > 0.5) chosen.push_back(colReps[static_cast<size_t>(std::atoi(name.c_str() + 1))]);
    }
  }
  std::set<uint32_t> blocks;
  for (uint32_t base : chosen)
    for (const Perm& g : group) blocks.insert(image(g, base));
  std::vector<bool> held(size_t{1} << v, false);
  for (uint32_t b : blocks)
    forSubsets(6, t, [&](uint32_t pick) {
      uint32_t sub = 0;
      int i = 0;
      for (uint32_t c = b; c; c &= c - 1, ++i)
        if (pick >> i & 1) sub |= c & (~c + 1);
      held[sub] = true;
    });
  size_t missing = 0;
  forSubsets(v, t, [&](uint32_t mask) { missing += !held[mask]; });
  std::printf("size %zu, %zu base tickets, %zu %d-subsets not held\n", blocks.size(), chosen.size(), missing,
              t);
  for (const Perm& g : gens) {
    std::printf("group");
    for (int x : g) std::printf(" %d", x + 1);
    std::printf("\n");
  }
  for (uint32_t base : chosen) {
    for (uint32_t b = base; b; b &= b - 1) std::printf("%d ", std::countr_zero(b) + 1);
    std::printf("\n");
  }
  return missing == 0 ? 0 : 1;
}
