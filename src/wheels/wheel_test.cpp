/*
 * Tests the wheel code from parsing a pool to making a finished wheel. The proof is first compared
 * with two plain counts, one over subsets of the pool and one over full draws, and then serves as
 * the judge of constructed, shipped and searched wheels. Tickets are bit masks in which bit p is
 * place p of the pool, not the number itself. The searches run for fractions of a second, so their
 * tests check properties and size limits and not exact tickets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <set>

#include "wheels/wheel_design.h"
#include "wheels/wheel_make.h"
#include "wheels/wheel_proof.h"
#include "wheels/wheel_search.h"
#include "wheels/wheel_table.h"

namespace drawbank::wheels {
namespace {

// The proof's table counted the plain way: every subset of the pool, every ticket.
Proof naiveProof(int v, const std::vector<Mask>& tickets) {
  Proof p;
  p.v = v;
  // Walks all 2^v subsets, which is why the callers stay at 15 places or fewer.
  for (Mask c = 0; c < (Mask{1} << v); ++c) {
    const int h = std::popcount(c);
    // A draw has six numbers, so larger subsets cannot be its part inside the pool, and the table
    // is indexed by sizes 0 to 6.
    if (h > 6) continue;
    int best = 0;
    for (Mask t : tickets) best = std::max(best, std::popcount(c & t));
    // Row h is the subset's size and column best the most places a single ticket shares with it;
    // the empty subset lands in [0][0].
    ++p.cases[h][best];
  }
  return p;
}

// Makes the same tickets on every run, since the generator starts from a fixed seed and unsigned
// arithmetic wraps. A ticket may occur twice. v must be at least 6, or the inner loop never
// gathers six places.
std::vector<Mask> randomTickets(int v, int count, unsigned seed) {
  std::vector<Mask> tickets;
  for (int i = 0; i < count; ++i) {
    Mask t = 0;
    while (std::popcount(t) < 6) {
      seed = seed * 1103515245u + 12345u;
      // Takes the bits from 16 up because the low bits of such a generator repeat after short
      // periods. A place drawn again leaves the mask unchanged, so the loop goes on until six
      // differ.
      t |= Mask{1} << ((seed >> 16) % static_cast<unsigned>(v));
    }
    tickets.push_back(t);
  }
  return tickets;
}

// Each t-subset of the places in how many blocks.
std::map<Mask, int> subsetCounts(const std::vector<Mask>& blocks, int t) {
  // (s - 1) & b steps down through the non-empty subsets of a block: 63 for a ticket, 255 for an
  // eight-place block. A t-subset in no block gets no entry, so the map's size is the number of
  // t-subsets covered.
  std::map<Mask, int> counts;
  for (Mask b : blocks)
    for (Mask s = b; s; s = (s - 1) & b)
      if (std::popcount(s) == t) ++counts[s];
  return counts;
}

// Refusals are compared word for word, so a changed message must be changed here too. The cases
// also fix which complaint wins: 1-2000 is refused for its form, while 1-6,50 is refused for the
// number outside the range.
TEST(WheelPool, NumbersAndRanges) {
  struct Case {
    const char* text;
    std::vector<int> pool;  // empty: refused
    const char* why;
  } cases[] = {
      {"1,5,7-12,30", {1, 5, 7, 8, 9, 10, 11, 12, 30}, ""},
      {" 1 - 7 ", {1, 2, 3, 4, 5, 6, 7}, ""},
      {"43-49", {43, 44, 45, 46, 47, 48, 49}, ""},
      {"1-7,7", {}, "the number 7 is twice in the pool"},
      {"1-6,50", {}, "the pool number 50 is outside 1 to 49"},
      {"0-6", {}, "the pool number 0 is outside 1 to 49"},
      {"1-6", {}, "the pool has 6 numbers; a wheel needs at least 7"},
      {"9-3", {}, "the range 9-3 runs down"},
      {"1-7,", {}, "the pool must be numbers and ranges such as 1,5,7-12,30"},
      {"1;2", {}, "the pool must be numbers and ranges such as 1,5,7-12,30"},
      {"1-2000", {}, "the pool must be numbers and ranges such as 1,5,7-12,30"},
      {"", {}, "the pool is empty: give numbers and ranges such as 1,5,7-12,30"},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto pool = parsePool(c.text, why);
    if (c.pool.empty()) {
      EXPECT_FALSE(pool) << c.text;
      EXPECT_EQ(why, c.why) << c.text;
    } else {
      ASSERT_TRUE(pool) << c.text << ": " << why;
      EXPECT_EQ(*pool, c.pool) << c.text;
    }
  }
}

// Here a refusal must give some reason, but its wording is left open. The refused cases include t
// above m, m above 6 and t of 0.
TEST(WheelPool, Guarantees) {
  struct Case {
    const char* text;
    int t, m;  // 0: refused
  } cases[] = {{"3 if 4", 3, 4}, {" 5  if 5 ", 5, 5}, {"3if6", 3, 6}, {"4 if 3", 0, 0},  {"3 if 7", 0, 0},
               {"0 if 3", 0, 0}, {"3 of 4", 0, 0},    {"3", 0, 0},    {"3 if 4 x", 0, 0}};
  for (const Case& c : cases) {
    std::string why;
    const auto g = parseGuarantee(c.text, why);
    if (c.t == 0) {
      EXPECT_FALSE(g) << c.text;
      EXPECT_FALSE(why.empty()) << c.text;
    } else {
      ASSERT_TRUE(g) << c.text;
      EXPECT_EQ(g->t, c.t) << c.text;
      EXPECT_EQ(g->m, c.m) << c.text;
    }
  }
}

TEST(WheelProof, SmallCellsAgainstAPlainCount) {
  struct Case {
    const char* name;
    int v;
    std::vector<Mask> tickets;
  } cases[] = {
      {"one ticket on 7", 7, {0b0111111}},
      {"the 4 of 3 if 3 on 7", 7, {0b1001111, 0b1110001, 0b0111010, 0b1010110}},
      {"random 9 on 11", 11, randomTickets(11, 9, 7)},
      {"random 30 on 12 with repeats", 12, randomTickets(12, 30, 3)},
      {"random 3 on 15", 15, randomTickets(15, 3, 11)},
  };
  // Running with 1 and 3 threads checks that splitting the work neither loses nor doubles a case.
  for (const Case& c : cases)
    for (int threads : {1, 3}) {
      const Proof proof = proveWheel(c.v, c.tickets, threads);
      EXPECT_EQ(proof.cases, naiveProof(c.v, c.tickets).cases) << c.name << ", threads " << threads;
      std::uint64_t draws = 0;
      for (int j = 0; j <= 6; ++j) draws += proof.drawsWithBest(j);
      // The best matches 0 to 6 sort the draws into separate classes, so the counts must add up to
      // all 13,983,816.
      EXPECT_EQ(draws, kAllDraws) << c.name;
    }
}

TEST(WheelProof, DrawsWeightedAgainstEveryDraw) {
  // Pool 1..8 as places 0..7 of the 49 numbers; each of the 13,983,816 draws judged by itself.
  const std::vector<Mask> tickets = {0b00111111, 0b11111100, 0b11001111};
  std::array<std::uint64_t, 7> byBest{};
  const Mask pool = 0xff;
  // Visits the six-bit masks below 2^49 in rising order, from the lowest six bits up. The loop
  // stops once the next mask needs a bit past the 49th.
  for (Mask draw = 0b111111; draw < (Mask{1} << 49);) {
    int best = 0;
    // The 41 numbers outside the pool are masked off, so they never count as a match.
    for (Mask t : tickets) best = std::max(best, std::popcount(draw & pool & t));
    ++byBest[static_cast<size_t>(best)];
    // The step to the next mask with six bits: adding the lowest set bit carries through its run
    // of ones, and the line below puts the ones lost back at the bottom. From 0b0111111, ripple is
    // 0b1000000, the XOR is 0b1111111, shifted by 2 it is 0b11111, and the next draw is 0b1011111.
    const Mask low = draw & (~draw + 1), ripple = draw + low;
    draw = (((ripple ^ draw) >> 2) / low) | ripple;
  }
  const Proof proof = proveWheel(8, tickets);
  for (int j = 0; j <= 6; ++j)
    EXPECT_EQ(proof.drawsWithBest(j), byBest[static_cast<size_t>(j)]) << "best " << j;
}

TEST(WheelProof, TheGuaranteeLineCountsTheMCases) {
  // Two tickets on 8: the triples meeting neither in three places are the ones missed.
  const std::vector<Mask> tickets = {0b00111111, 0b11111100};
  const Proof proof = proveWheel(8, tickets);
  const Proof plain = naiveProof(8, tickets);
  // The tickets share places 2 to 5, so they hold 20 + 20 - 4 = 36 of the 56 triples.
  std::uint64_t held = 0;
  for (int j = 3; j <= 6; ++j) held += plain.cases[3][j];
  EXPECT_EQ(proof.reached({3, 3}), held);
  EXPECT_FALSE(proof.holds({3, 3}));
  // Two of three always fall together: the first ticket lacks just places 6 and 7, and a triple
  // with both of those has them in the second.
  EXPECT_TRUE(proof.holds({2, 3}));
}

TEST(WheelDesign, TheConstructionsProvedWhole) {
  struct Case {
    int v, t;
    size_t size;
    bool steiner;  // every t-subset in exactly one ticket
  } cases[] = {
      {22, 3, 77, true}, {23, 3, 104, false}, {26, 3, 130, true}, {12, 5, 132, true}, {24, 5, 7084, true}};
  for (const Case& c : cases) {
    const auto wheel = constructedWheel(c.v, {c.t, c.t});
    ASSERT_TRUE(wheel) << c.v;
    EXPECT_EQ(wheel->size(), c.size) << c.v;
    for (Mask ticket : *wheel) {
      EXPECT_EQ(std::popcount(ticket), 6) << c.v;
      // No bit may lie at or above place v, which would be a number outside the pool.
      EXPECT_EQ(ticket >> c.v, 0u) << c.v;
    }
    EXPECT_EQ(std::set<Mask>(wheel->begin(), wheel->end()).size(), c.size) << c.v << ": a ticket twice";
    const Proof proof = proveWheel(c.v, *wheel, 4);
    EXPECT_TRUE(proof.holds({c.t, c.t})) << c.v;
    // In these cells the sizes leave no slack: 77 tickets of 20 triples make exactly the 1540
    // triples of 22 places. For 23 places 104 * 20 = 2080 exceeds the 1771 triples, so some repeat
    // and the exact count is not asked for.
    if (c.steiner) {
      const auto counts = subsetCounts(*wheel, c.t);
      EXPECT_EQ(counts.size(), choose(c.v, c.t)) << c.v;
      for (const auto& [subset, n] : counts) ASSERT_EQ(n, 1) << c.v << ": a subset in " << n << " tickets";
    }
  }
  EXPECT_EQ(binaryGolayOctads().size(), 759u);
  // Covering them all is enough to show "once": 759 blocks of 56 five-sets are 42504, the number
  // of five-sets of 24 places.
  EXPECT_EQ(subsetCounts(binaryGolayOctads(), 5).size(), choose(24, 5));  // S(5,8,24): every 5-set once
}

TEST(WheelShipped, EveryPreparedWheelProvedAgain) {
  ASSERT_FALSE(shippedCells().empty());
  for (const auto& [v, g] : shippedCells()) {
    const auto wheel = shippedWheel(v, g);
    ASSERT_TRUE(wheel) << v;
    for (Mask ticket : *wheel) {
      EXPECT_EQ(std::popcount(ticket), 6) << v;
      EXPECT_EQ(ticket >> v, 0u) << v;
    }
    EXPECT_TRUE(proveWheel(v, *wheel, 2).holds(g)) << v << ": " << g.t << " if " << g.m;
    // Within a tenth of the best known where one is listed; never below the lower bound.
    const auto known = knownCell(v, g);
    if (known) {
      // The tenth is compared in whole numbers, without rounding: for 4 if 4 on 17, 200 * 10 =
      // 2000 against 188 * 11 = 2068.
      EXPECT_LE(wheel->size() * 10, static_cast<size_t>(known->best) * 11) << v;
    }
    EXPECT_GE(wheel->size(), static_cast<size_t>(lowerBound(v, g))) << v;
  }
}

TEST(WheelShipped, OrbitsOfAGroupExpandToTheWholeWheel) {
  // 4 if 4 on 17: four orbits under the affine maps of GF(16) with multipliers of order 5 (80
  // maps), number 17 fixed by all of them.
  const auto wheel = shippedWheel(17, {4, 4});
  ASSERT_TRUE(wheel);
  // Four base tickets under 80 maps give 320 images; 200 remain once the repeats are removed,
  // which the two checks below confirm.
  EXPECT_EQ(wheel->size(), 200u);
  EXPECT_TRUE(std::is_sorted(wheel->begin(), wheel->end()));
  EXPECT_EQ(std::adjacent_find(wheel->begin(), wheel->end()), wheel->end());
  // The one base ticket through 17 has a whole orbit of 80, each through 17 still.
  size_t with17 = 0;
  // Number 17 is bit 16; the shift binds tighter than the &, so this adds 1 for a ticket that has
  // it.
  for (Mask ticket : *wheel) with17 += ticket >> 16 & 1;
  EXPECT_EQ(with17, 80u);
}

TEST(WheelMake, ShippedWheelsAsTheyStandOrAsTheSearchStart) {
  // A shipped wheel above the best known is the search's start: never worse, and the start named.
  WheelRequest request;
  // The pool is 31 to 47, so the shipped wheel, written for 1 to 17, has to be applied by place.
  // Its 200 tickets are above the listed 188, which leaves the search something to do.
  for (int n = 1; n <= 17; ++n) request.pool.push_back(n + 30);
  request.g = {4, 4};
  request.seconds = 0.2;
  request.threads = 2;
  const Wheel wheel = makeWheel(request);
  EXPECT_EQ(wheel.origin, WheelOrigin::Searched);
  EXPECT_EQ(wheel.start, WheelOrigin::Shipped);
  EXPECT_LE(wheel.tickets.size(), 200u);
  EXPECT_TRUE(wheel.proof.holds(request.g));
  request.keys = 1;  // with a key the shipped wheel does not serve
  request.seconds = 0.05;
  EXPECT_EQ(makeWheel(request).start, WheelOrigin::Searched);
  // One at the best known size is shown as it stands, without a search.
  request.pool.clear();
  for (int n = 1; n <= 16; ++n) request.pool.push_back(n * 3);
  request.g = {5, 5};
  request.keys = 0;
  const Wheel best = makeWheel(request);
  EXPECT_EQ(best.origin, WheelOrigin::Shipped);
  EXPECT_EQ(best.tickets.size(), 808u);
  EXPECT_TRUE(best.proof.holds(request.g));
  EXPECT_FALSE(best.newRecord);
}

TEST(WheelTable, LowerBoundsOfTheTable) {
  struct Case {
    int v, t, bound;
  } cases[] = {{9, 3, 6},    {12, 4, 36},   {11, 5, 92},  {14, 5, 348}, {16, 3, 32},   {19, 5, 2087},
               {20, 4, 344}, {22, 5, 4389}, {23, 3, 104}, {30, 3, 205}, {24, 5, 7084}, {28, 3, 178}};
  // Among these, 23 with t = 3 rounds up at every level: 21/4 to 6, 132/5 to 27, 621/6 to 104, the
  // size of the constructed wheel.
  for (const Case& c : cases) EXPECT_EQ(lowerBound(c.v, {c.t, c.t}), c.bound) << c.v << " " << c.t;
  // Where a size is listed it is never below the bound.
  for (const KnownCell& cell : knownCells())
    EXPECT_LE(lowerBound(cell.v, cell.g), cell.best) << cell.v << " " << cell.g.t << " if " << cell.g.m;
  ASSERT_TRUE(knownCell(12, {4, 4}));
  EXPECT_EQ(knownCell(12, {4, 4})->best, 41);
  EXPECT_STREQ(knownCell(12, {4, 4})->source, "La Jolla");
}

TEST(WheelSearch, FullWheelsProved) {
  struct Case {
    int v, t, m;
    Mask keys;
  } cases[] = {{9, 3, 3, 0}, {10, 3, 4, 0}, {12, 4, 5, 0}, {10, 3, 3, 0b1}, {11, 4, 4, 0b11}, {12, 3, 6, 0}};
  // The keyed cells can still be filled: one key leaves five free places for a triple, and two
  // keys leave four for a four-set. With fewer free places than t, a case outside the keys could
  // not be held.
  for (const Case& c : cases) {
    SearchSettings s;
    s.v = c.v;
    s.g = {c.t, c.m};
    s.keys = c.keys;
    // Lets a search that reaches the lower bound stop early; otherwise it runs out its 0.2
    // seconds.
    s.target = lowerBound(c.v, s.g);
    s.seconds = 0.2;
    s.threads = 2;
    const SearchResult found = searchWheel(s);
    EXPECT_TRUE(found.full) << c.v << " " << c.t << " if " << c.m;
    EXPECT_TRUE(proveWheel(c.v, found.tickets).holds(s.g)) << c.v << " " << c.t << " if " << c.m;
    for (Mask ticket : found.tickets) {
      EXPECT_EQ(std::popcount(ticket), 6);
      EXPECT_EQ(ticket & c.keys, c.keys);
    }
  }
}

TEST(WheelSearch, ABudgetTooSmallReachesWhatItCan) {
  SearchSettings s;
  s.v = 14;
  s.g = {4, 4};
  s.budget = 20;
  // The bound is 75 here, far above the budget of 20, so the target cannot end this search.
  s.target = lowerBound(14, s.g);
  s.seconds = 0.2;
  const SearchResult found = searchWheel(s);
  EXPECT_FALSE(found.full);
  EXPECT_LE(found.tickets.size(), 20u);
  const Proof proof = proveWheel(14, found.tickets);
  // The search's own tally of missed cases must agree with the proof's separate count over the
  // 1001 four-sets.
  EXPECT_EQ(choose(14, 4) - proof.reached(s.g), found.unreached);
  EXPECT_GT(proof.reached(s.g), 240u);  // 20 tickets of 15 four-sets each reach at most 300 of 1001
}

TEST(WheelSearch, KeysThatLeaveTooLittleRoom) {
  // Five keys leave one place: a triple outside the keys can never be held.
  SearchSettings s;
  s.v = 9;
  s.g = {3, 3};
  s.keys = 0b11111;
  s.seconds = 0.1;
  const SearchResult found = searchWheel(s);
  // Excluded: the triples of places 5 to 8, and one key with two of them.
  EXPECT_EQ(found.excluded, choose(4, 3) + 5 * choose(4, 2));
  EXPECT_FALSE(proveWheel(9, found.tickets).holds(s.g));
}

TEST(WheelMake, ConstructedAndSearchedWheels) {
  WheelRequest request;
  for (int n = 1; n <= 22; ++n) request.pool.push_back(n * 2);
  request.g = {3, 3};
  request.threads = 2;
  const Wheel built = makeWheel(request);
  EXPECT_EQ(built.origin, WheelOrigin::Constructed);
  EXPECT_EQ(built.tickets.size(), 77u);
  EXPECT_TRUE(built.proof.holds(request.g));
  // The 77 constructed tickets no longer fit, so the same request must now go to the search.
  request.budget = 60;
  request.seconds = 0.3;
  const Wheel shrunk = makeWheel(request);
  EXPECT_EQ(shrunk.origin, WheelOrigin::Searched);
  EXPECT_LE(shrunk.tickets.size(), 60u);
  EXPECT_FALSE(shrunk.proof.holds(request.g));
  // 60 tickets of 20 triples reach at most 1200 of the 1540, so the floor of 1155 asks for a cover
  // with little overlap.
  EXPECT_GT(shrunk.proof.reached(request.g), choose(22, 3) * 3 / 4);
}

TEST(WheelMake, TwoConstructedPartsHoldThreeIfFive) {
  // 44 = 22 + 22: five drawn numbers in the pool put three in one half, where S(3,6,22) holds them.
  WheelRequest request;
  for (int n = 1; n <= 44; ++n) request.pool.push_back(n);
  request.g = {3, 5};
  request.seconds = 0.1;
  request.threads = 2;
  const Wheel wheel = makeWheel(request);
  EXPECT_TRUE(wheel.proof.holds(request.g));
  // Twice the 77 tickets of one half; a smaller wheel passes as well.
  EXPECT_LE(wheel.tickets.size(), 154u);
}

}  // namespace
}  // namespace drawbank::wheels
