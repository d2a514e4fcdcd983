/*
 * Turns a text such as "5+b=1000 4=50 ticket=2" into a table of prize tiers, writes a table back
 * as text, and works out how many draws fall in each tier. parseTierTable checks the words one by
 * one, then the table as a whole, and sorts it best tier first. From then on a tier is known by
 * its position in the table: tierDraws and tierProbability take that index, and TierLookup gives
 * it for a count of matches and the bonus.
 */
#include "wheels/tiers.h"

#include <algorithm>

namespace drawbank::wheels {
namespace {

// The number of ways to pick k of n, 0 when k is out of range; tierDraws relies on that for six
// matches, where it asks for k = -1. Multiplying before dividing keeps each step exact: for C(43,
// 6) the values run 38, then 38 * 39 / 2 = 741, and so on.
std::uint64_t choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  std::uint64_t c = 1;
  for (int i = 1; i <= k; ++i) c = c * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
  return c;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whole or with one or two decimals, below 10^12: hundredths.
std::optional<std::int64_t> parseAmount(std::string_view text) {
  std::int64_t whole = 0;
  size_t i = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    // A thirteenth digit is refused, leading zeros counted, which keeps the hundredths far inside
    // 64 bits.
    if (i >= 12) return std::nullopt;
    whole = whole * 10 + (text[i] - '0');
  }
  // No digit before the point: refuses ".50" as well as an empty amount.
  if (i == 0) return std::nullopt;
  std::int64_t hundredths = whole * 100;
  if (i == text.size()) return hundredths;
  if (text[i] != '.' || text.size() - i - 1 < 1 || text.size() - i - 1 > 2) return std::nullopt;
  const std::string_view decimals = text.substr(i + 1);
  for (char c : decimals)
    if (!isDigit(c)) return std::nullopt;
  // A single decimal means tenths: "2.5" gives 200 + 50 = 250, and "2.05" gives 205.
  hundredths += (decimals[0] - '0') * 10 + (decimals.size() == 2 ? decimals[1] - '0' : 0);
  return hundredths;
}

// More matches first, and at equal matches the tier with the bonus before the one without.
bool better(const Tier& a, const Tier& b) {
  return a.matches != b.matches ? a.matches > b.matches : a.bonus && !b.bonus;
}

}  // namespace

TierTable defaultTiers() {
  // Written in the order that better() gives, since no sort runs on this table.
  return TierTable{{{6, false, {}}, {5, true, {}}, {5, false, {}}, {4, false, {}}, {3, false, {}}}, {}};
}

// On failure the result is empty and `why` holds the reason; on success `why` is left as it was.
std::optional<TierTable> parseTierTable(std::string_view text, std::string& why) {
  TierTable table;
  size_t priced = 0;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == ',' || text[at] == '\t') {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != ',' && text[end] != '\t') ++end;
    const std::string_view word = text.substr(at, end - at);
    at = end;
    const size_t equals = word.find('=');
    // Without an equals sign the position is npos, and substr then takes the whole word.
    const std::string_view name = word.substr(0, equals);
    std::optional<std::int64_t> amount;
    if (equals != std::string_view::npos) {
      amount = parseAmount(word.substr(equals + 1));
      if (!amount) {
        why = "not an amount (whole, or with up to two decimals): " + std::string(word);
        return std::nullopt;
      }
    }
    if (name == "ticket") {
      if (!amount) {
        why = "ticket needs its price: ticket=PRICE";
        return std::nullopt;
      }
      table.ticketPrice = amount;
      continue;
    }
    Tier tier;
    // The size test comes first because "=50" has an empty name. Whatever follows the digit must
    // be a bonus suffix, so "12" is refused and not read as 1.
    if (name.size() < 1 || name[0] < '0' || name[0] > '6' ||
        (name.size() > 1 && name.substr(1) != "+b" && name.substr(1) != "+bonus")) {
      why = "not a tier (0 to 6 matched numbers, +b with the bonus): " + std::string(word);
      return std::nullopt;
    }
    tier.matches = name[0] - '0';
    tier.bonus = name.size() > 1;
    tier.prize = amount;
    if (tier.matches == 6 && tier.bonus) {
      why = "6+b is no tier: a ticket with all six numbers cannot hold the bonus";
      return std::nullopt;
    }
    for (const Tier& t : table.tiers)
      if (t.matches == tier.matches && t.bonus == tier.bonus) {
        why = "the tier " + tierName(tier) + " is given twice";
        return std::nullopt;
      }
    // Counts that a prize was given, not its size: "3=0" is a priced tier.
    priced += amount ? 1 : 0;
    table.tiers.push_back(tier);
  }
  if (table.tiers.empty()) {
    why = "no tiers given";
    return std::nullopt;
  }
  // From here the table is judged as a whole, since prizes and the ticket price may come in any
  // order.
  if (priced != 0 && priced != table.tiers.size()) {
    why = "a prize on every tier or on none";
    return std::nullopt;
  }
  if (priced != 0 && !table.ticketPrice) {
    why = "with prizes, the price of a ticket too: ticket=PRICE";
    return std::nullopt;
  }
  if (priced == 0 && table.ticketPrice) {
    why = "a ticket price without prizes: give each tier its prize (4=50)";
    return std::nullopt;
  }
  // This settles the indexes: "3 5 5+b" becomes 5+b, 5, 3 with the indexes 0, 1, 2.
  std::stable_sort(table.tiers.begin(), table.tiers.end(), better);
  return table;
}

// Uses the syntax of parseTierTable, so the text of a parsed table can be parsed again.
std::string tierTableText(const TierTable& table) {
  std::string text;
  for (const Tier& t : table.tiers) {
    if (!text.empty()) text += ' ';
    text += std::to_string(t.matches) + (t.bonus ? "+b" : "");
    if (t.prize) text += "=" + moneyText(*t.prize);
  }
  if (table.ticketPrice) text += " ticket=" + moneyText(*table.ticketPrice);
  return text;
}

// For messages and not for parsing: "5 + bonus" has blanks, at which parseTierTable would split
// it.
std::string tierName(const Tier& tier) {
  return std::to_string(tier.matches) + (tier.bonus ? " + bonus" : "");
}

std::string moneyText(std::int64_t hundredths) {
  const bool negative = hundredths < 0;
  // Negated as unsigned, because the lowest 64-bit value has no positive counterpart.
  const std::uint64_t size =
      negative ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
  std::string text = (negative ? "-" : "") + std::to_string(size / 100);
  if (size % 100 != 0) {
    text += '.';
    // The decimals are written digit by digit to keep a leading zero: 705 gives 5 / 10 = 0 and
    // then 5, so "7.05".
    text += static_cast<char>('0' + size % 100 / 10);
    text += static_cast<char>('0' + size % 10);
  }
  return text;
}

std::uint64_t tierDraws(const TierTable& table, size_t index) {
  const Tier& tier = table.tiers.at(index);
  const int j = tier.matches;
  // The ticket's other 6 - j numbers are among the 43 not drawn; the bonus is one of those
  // 43, on the ticket in C(42, 5 - j) of the C(43, 6 - j) ways times 43.
  const std::uint64_t withBonus = choose(6, j) * choose(42, 5 - j);
  if (tier.bonus) return withBonus;
  const std::uint64_t all = choose(6, j) * choose(43, 6 - j);
  const bool bonusTierToo = std::any_of(table.tiers.begin(), table.tiers.end(),
                                        [j](const Tier& t) { return t.matches == j && t.bonus; });
  // A draw counts in one tier. For five matches there are 6 * 43 = 258 in all, 6 of them with the
  // bonus, so tier 5 has 252 beside a 5+b tier and 258 without one.
  return bonusTierToo ? all - withBonus : all;
}

double tierProbability(const TierTable& table, size_t index) {
  return static_cast<double>(tierDraws(table, index)) / static_cast<double>(kAllDraws);
}

// Each count of matches has two slots, 2 * matches without the bonus and the next one with it;
// five matches use 10 and 11. A slot left at -1 wins nothing, so a table with 5+b alone pays
// nothing for five without the bonus.
TierLookup::TierLookup(const TierTable& table) {
  tier_.fill(-1);
  for (size_t i = 0; i < table.tiers.size(); ++i) {
    const Tier& t = table.tiers[i];
    const int index = static_cast<int>(i);
    const size_t at = static_cast<size_t>(t.matches * 2);
    if (t.bonus) {
      // Overwrites what a plain tier may have put here, while the plain branch leaves a bonus
      // tier's slot alone, so the result does not depend on the order of the tiers.
      tier_[at + 1] = index;
    } else {
      tier_[at] = index;
      // j and the bonus counts as j where the table has no tier of its own for it.
      if (tier_[at + 1] < 0 || !table.tiers[static_cast<size_t>(tier_[at + 1])].bonus) tier_[at + 1] = index;
    }
    fewest_ = std::min(fewest_, t.matches);
  }
}

}  // namespace drawbank::wheels
