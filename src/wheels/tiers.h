#pragma once
// The prize tiers of a 6 out of 49 game with a bonus number: which tier a ticket falls in, the
// exact odds of each, and the prizes when a game's table gives them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drawbank::wheels {

// All draws of six numbers out of 49: C(49,6).
constexpr std::uint64_t kAllDraws = 13983816;

// j of the six numbers, or j and the bonus number (the bonus on the ticket, drawn from the
// 43 numbers left after the six).
struct Tier {
  int matches = 0;
  bool bonus = false;
  std::optional<std::int64_t> prize;  // in hundredths (cents): money adds up exactly
  bool operator==(const Tier&) const = default;
};

struct TierTable {
  std::vector<Tier> tiers;                  // best first: more matches, and j + bonus before j
  std::optional<std::int64_t> ticketPrice;  // in hundredths; given with the prizes
  bool prizes() const { return !tiers.empty() && tiers.front().prize.has_value(); }
};

// 6, 5 + bonus, 5, 4, 3.
TierTable defaultTiers();

// A table as written: tiers separated by blanks or commas, each "J" or "J+b" (J matched
// numbers, +b or +bonus with the bonus), with "=PRIZE" on every tier or on none, and
// "ticket=PRICE" when there are prizes: "6=1000000 5+b=50000 5=1500 4=50 3=10 ticket=2".
// Amounts are whole or with up to two decimals. nullopt with the reason in `why`.
std::optional<TierTable> parseTierTable(std::string_view text, std::string& why);

// The table written as parseTierTable reads it, best tier first.
std::string tierTableText(const TierTable& table);

// "6", "5 + bonus".
std::string tierName(const Tier& tier);

// "1500", "2.50".
std::string moneyText(std::int64_t hundredths);

// Of the kAllDraws draws (each bonus of the 43 equally likely), how many put one ticket in
// tier `index` of `table`: j + bonus takes C(6,j) C(42,5-j) of them; j takes C(6,j) C(43,6-j),
// less those of j + bonus when the table has that tier too.
std::uint64_t tierDraws(const TierTable& table, size_t index);
// tierDraws over kAllDraws.
double tierProbability(const TierTable& table, size_t index);

// The tier of each outcome of one ticket: matches m (0 to 6) and whether the ticket holds the
// bonus. -1: no tier.
class TierLookup {
 public:
  explicit TierLookup(const TierTable& table);
  int tierOf(int matches, bool bonus) const {
    return tier_[static_cast<size_t>(matches * 2 + (bonus ? 1 : 0))];
  }
  // The fewest matches that reach any tier (7 when the table is empty).
  int fewestMatches() const { return fewest_; }

 private:
  std::array<int, 14> tier_{};
  int fewest_ = 7;
};

}  // namespace drawbank::wheels
