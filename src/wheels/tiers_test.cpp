#include "wheels/tiers.h"

#include <gtest/gtest.h>

#include <array>

#include "wheels/tickets.h"

namespace drawbank::wheels {
namespace {

TierTable table(const char* text) {
  std::string why;
  auto t = parseTierTable(text, why);
  EXPECT_TRUE(t.has_value()) << text << ": " << why;
  return t.value_or(TierTable{});
}

// Every ticket of six numbers from 1 to 49, checked against one draw and its bonus: by the
// game's symmetry, the tickets in a tier are as many as the draws out of all 13,983,816 that
// put one ticket there.
std::vector<std::uint64_t> countOverAllTickets(const TierTable& t, DrawMask draw) {
  std::vector<std::uint64_t> counts(t.tiers.size(), 0);
  std::vector<Mask> batch;
  DrawOutcome outcome;
  const auto flush = [&] {
    TicketCheck check(std::move(batch), t);
    check.check(draw, outcome);
    for (size_t i = 0; i < counts.size(); ++i) counts[i] += outcome.counts[i];
    batch.clear();
  };
  std::array<int, 6> n{1, 2, 3, 4, 5, 6};
  for (;;) {
    batch.push_back(maskOf(n));
    if (batch.size() == (1u << 20)) flush();
    int i = 5;
    while (i >= 0 && n[static_cast<size_t>(i)] == 49 - (5 - i)) --i;
    if (i < 0) break;
    ++n[static_cast<size_t>(i)];
    for (int j = i + 1; j < 6; ++j) n[static_cast<size_t>(j)] = n[static_cast<size_t>(j - 1)] + 1;
  }
  flush();
  return counts;
}

TEST(Tiers, ExactCountsOfTheTableOverEveryTicket) {
  struct Case {
    const char* tiers;
    std::vector<std::uint64_t> draws;  // of 13,983,816, best tier first
  } cases[] = {
      {"6 5+b 5 4 3", {1, 6, 252, 13545, 246820}},
      // 2 + bonus a tier of its own, and 2 without it.
      {"6,5+b,5,4,3,2+b,2", {1, 6, 252, 13545, 246820, 172200, 1678950}},
      {"2+b", {172200}},
      // 3 and 4 with the bonus are tiers of their own only where a game says so.
      {"4+b 4 3+b 3", {630, 12915, 17220, 229600}},
  };
  const DrawMask draw = drawMask({12, 3, 40, 17, 25, 41}, 7);
  for (const Case& c : cases) {
    const TierTable t = table(c.tiers);
    std::vector<std::uint64_t> formula;
    for (size_t i = 0; i < t.tiers.size(); ++i) formula.push_back(tierDraws(t, i));
    EXPECT_EQ(formula, c.draws) << c.tiers;
    EXPECT_EQ(countOverAllTickets(t, draw), c.draws) << c.tiers;
  }
}

TEST(Tiers, EveryOutcomeOnceInAFullTable) {
  const TierTable t = table("6 5+b 5 4+b 4 3+b 3 2+b 2 1+b 1 0+b 0");
  std::uint64_t sum = 0;
  double p = 0;
  for (size_t i = 0; i < t.tiers.size(); ++i) {
    sum += tierDraws(t, i);
    p += tierProbability(t, i);
  }
  EXPECT_EQ(sum, kAllDraws);
  EXPECT_NEAR(p, 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(tierProbability(defaultTiers(), 4), 246820.0 / 13983816.0);
}

// One draw and tickets at each edge of the bonus: with it and without it, the bonus among the
// ticket's numbers while its main numbers fall short.
TEST(Tiers, BonusOnTheTicket) {
  const DrawMask draw = drawMask({1, 2, 3, 4, 5, 6}, 7);
  struct Ticket {
    const char* what;
    std::array<int, 6> numbers;
    const char* usual;  // tier in 6, 5+b, 5, 4, 3 ("" none)
    const char* game;   // tier in 6, 5+b, 5, 4, 3, 2+b
  } tickets[] = {
      {"six", {1, 2, 3, 4, 5, 6}, "6", "6"},
      {"5 + bonus", {1, 2, 3, 4, 5, 7}, "5 + bonus", "5 + bonus"},
      {"5", {1, 2, 3, 4, 5, 8}, "5", "5"},
      {"4 + bonus counts as 4", {1, 2, 3, 4, 7, 8}, "4", "4"},
      {"4", {1, 2, 3, 4, 8, 9}, "4", "4"},
      {"3 + bonus counts as 3", {1, 2, 3, 7, 8, 9}, "3", "3"},
      {"3", {1, 2, 3, 8, 9, 10}, "3", "3"},
      {"2 + bonus", {1, 2, 7, 8, 9, 10}, "", "2 + bonus"},
      {"2", {1, 2, 8, 9, 10, 11}, "", ""},
      {"the bonus alone", {7, 8, 9, 10, 11, 12}, "", ""},
      {"nothing", {44, 45, 46, 47, 48, 49}, "", ""},
  };
  for (const char* tiers : {"6 5+b 5 4 3", "6 5+b 5 4 3 2+b"}) {
    const TierTable t = table(tiers);
    std::vector<Mask> masks;
    for (const Ticket& k : tickets) masks.push_back(maskOf(k.numbers));
    TicketCheck check(masks, t);
    DrawOutcome outcome;
    check.check(draw, outcome);
    std::vector<std::string> got(masks.size());
    for (const Win& w : outcome.wins) got[w.ticket] = tierName(t.tiers[w.tier]);
    for (size_t i = 0; i < masks.size(); ++i)
      EXPECT_EQ(got[i], std::string(t.tiers.size() == 5 ? tickets[i].usual : tickets[i].game))
          << tiers << ": " << tickets[i].what;
    std::uint64_t won = 0;
    for (std::uint64_t c : outcome.counts) won += c;
    EXPECT_EQ(won, outcome.wins.size()) << tiers;
  }
}

TEST(Tiers, TablesAsWritten) {
  struct Case {
    const char* text;
    const char* read;  // "" for a refusal
    const char* why;   // part of the reason
  } cases[] = {
      {"3 4 5 5+b 6", "6 5+b 5 4 3", ""},
      {"6=1000000, 5+bonus=50000, 5=1500, 4=50, 3=10, ticket=2.5",
       "6=1000000 5+b=50000 5=1500 4=50 3=10 ticket=2.50", ""},
      {"\t2+b=5,,3=10.05 ticket=0.5", "3=10.05 2+b=5 ticket=0.50", ""},
      {"", "", "no tiers"},
      {"ticket=2", "", "no tiers"},
      {"6+b", "", "6+b is no tier"},
      {"7", "", "not a tier"},
      {"5+x", "", "not a tier"},
      {"-1", "", "not a tier"},
      {"5 5", "", "given twice"},
      {"5+b 5+bonus", "", "given twice"},
      {"6=100 5", "", "on every tier or on none"},
      {"6=100 5=10", "", "ticket=PRICE"},
      {"6 5 ticket=2", "", "without prizes"},
      {"6=1,5 ticket=1", "", "on every tier or on none"},
      {"6=1.234 ticket=1", "", "not an amount"},
      {"6=1e6 ticket=1", "", "not an amount"},
      {"6= ticket=1", "", "not an amount"},
      {"6=1000000000000 ticket=1", "", "not an amount"},
      {"6=10 ticket", "", "ticket needs its price"},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto t = parseTierTable(c.text, why);
    if (*c.read) {
      ASSERT_TRUE(t.has_value()) << c.text << ": " << why;
      EXPECT_EQ(tierTableText(*t), c.read) << c.text;
      std::string again;
      EXPECT_EQ(parseTierTable(tierTableText(*t), again)->tiers, t->tiers) << c.text;
    } else {
      EXPECT_FALSE(t.has_value()) << c.text;
      EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
    }
  }
  EXPECT_EQ(tierTableText(defaultTiers()), "6 5+b 5 4 3");
}

}  // namespace
}  // namespace drawbank::wheels
