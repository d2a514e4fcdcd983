/*
 * Turns the written pool, guarantee and key numbers into checked values, and ticket masks back
 * into numbers. A refusal returns nullopt and puts the reason in `why`. The parsers share one
 * cursor style: `at` moves through the text as blanks and numbers are read, and anything left over
 * refuses the whole text. The ascending pool from parsePool fixes what each mask bit means, so
 * keyPlaces and ticketNumbers must be given that same pool.
 */
#include "wheels/wheel_pool.h"

#include <algorithm>
#include <array>
#include <bit>

namespace drawbank::wheels {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number of at most three digits at `at`, moved past; nullopt when none.
std::optional<int> number(std::string_view text, size_t& at) {
  size_t start = at;
  int value = 0;
  while (at < text.size() && isDigit(text[at]) && at - start < 3) value = value * 10 + (text[at++] - '0');
  // A fourth digit refuses the number instead of splitting it: "1234" is not read as 123 and then
  // 4. The limit also keeps the value at 999 or less, so it cannot overflow.
  if (at == start || (at < text.size() && isDigit(text[at]))) return std::nullopt;
  return value;
}

void skipBlanks(std::string_view text, size_t& at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

struct BinomialTable {
  std::array<std::array<std::uint64_t, 7>, 65> c{};
  constexpr BinomialTable() {
    for (int n = 0; n <= 64; ++n) {
      c[n][0] = 1;
      // Pascal's rule, worked out at compile time. The zeros of row 0 carry down, so C(n, k) comes
      // out 0 for k > n, as in C(1, 2) = C(0, 1) + C(0, 2) = 0.
      for (int k = 1; k <= 6; ++k) c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
    }
  }
};
constexpr BinomialTable kBinomials;

}  // namespace

std::uint64_t choose(int n, int k) {
  if (n < 0 || k < 0 || k > 6 || n > 64) return 0;
  return kBinomials.c[n][k];
}

std::optional<std::vector<int>> parsePool(std::string_view text, std::string& why) {
  // Bit n stands for the number n itself here, not for a place, so duplicates show at once and the
  // pool reads off ascending in whatever order it was written.
  std::uint64_t seen = 0;
  size_t at = 0;
  skipBlanks(text, at);
  if (at == text.size()) {
    why = "the pool is empty: give numbers and ranges such as 1,5,7-12,30";
    return std::nullopt;
  }
  for (;;) {
    skipBlanks(text, at);
    const auto low = number(text, at);
    if (!low) {
      why = "the pool must be numbers and ranges such as 1,5,7-12,30";
      return std::nullopt;
    }
    int high = *low;
    skipBlanks(text, at);
    if (at < text.size() && text[at] == '-') {
      ++at;
      skipBlanks(text, at);
      const auto end = number(text, at);
      if (!end) {
        why = "the pool must be numbers and ranges such as 1,5,7-12,30";
        return std::nullopt;
      }
      high = *end;
      if (high < *low) {
        why = "the range " + std::to_string(*low) + "-" + std::to_string(high) + " runs down";
        return std::nullopt;
      }
    }
    // Both ends are checked before the loop below shifts by them: a parsed number can be as high
    // as 999, and a shift of 64 or more is undefined.
    for (int n : {*low, high})
      if (n < 1 || n > kHighest) {
        why = "the pool number " + std::to_string(n) + " is outside 1 to 49";
        return std::nullopt;
      }
    for (int n = *low; n <= high; ++n) {
      const std::uint64_t bit = std::uint64_t{1} << n;
      if (seen & bit) {
        why = "the number " + std::to_string(n) + " is twice in the pool";
        return std::nullopt;
      }
      seen |= bit;
    }
    skipBlanks(text, at);
    if (at == text.size()) break;
    if (text[at] != ',') {
      why = "the pool must be numbers and ranges such as 1,5,7-12,30";
      return std::nullopt;
    }
    // Past a comma the loop demands another number, so "1,2," is refused.
    ++at;
  }
  std::vector<int> pool;
  for (int n = 1; n <= kHighest; ++n)
    if (seen & (std::uint64_t{1} << n)) pool.push_back(n);
  if (pool.size() < static_cast<size_t>(kSmallestPool)) {
    why = "the pool has " + std::to_string(pool.size()) + " numbers; a wheel needs at least 7";
    return std::nullopt;
  }
  return pool;
}

std::optional<Guarantee> parseGuarantee(std::string_view text, std::string& why) {
  size_t at = 0;
  skipBlanks(text, at);
  const auto t = number(text, at);
  skipBlanks(text, at);
  std::optional<int> m;
  if (text.substr(at, 2) == "if") {
    at += 2;
    skipBlanks(text, at);
    m = number(text, at);
  }
  skipBlanks(text, at);
  // Tested once at the end: a missing T, a missing "if", a missing M and trailing text all get the
  // same reason.
  if (!t || !m || at != text.size()) {
    why = "the guarantee must read \"T if M\", as in \"3 if 4\"";
    return std::nullopt;
  }
  const Guarantee g{*t, *m};
  if (g.m > kTicketSize) {
    why = "the guarantee \"" + std::to_string(g.t) + " if " + std::to_string(g.m) + "\": M is at most 6";
    return std::nullopt;
  }
  if (g.t > g.m) {
    why = "the guarantee \"" + std::to_string(g.t) + " if " + std::to_string(g.m) + "\": T is at most M";
    return std::nullopt;
  }
  if (g.t < 1) {
    why = "the guarantee \"" + std::to_string(g.t) + " if " + std::to_string(g.m) + "\": T is at least 1";
    return std::nullopt;
  }
  return g;
}

std::optional<Mask> keyPlaces(const std::vector<int>& pool, const std::vector<int>& keys, std::string& why) {
  if (keys.size() > static_cast<size_t>(kMostKeys)) {
    why = std::to_string(keys.size()) + " key numbers: at most 5 fit beside the numbers a ticket varies";
    return std::nullopt;
  }
  Mask places = 0;
  for (int key : keys) {
    const auto found = std::find(pool.begin(), pool.end(), key);
    if (found == pool.end()) {
      why = "the key number " + std::to_string(key) + " is not in the pool";
      return std::nullopt;
    }
    // The key's position in the pool becomes its bit: key 12 in a pool starting 5, 9, 12 gives bit
    // 2.
    const Mask bit = Mask{1} << (found - pool.begin());
    if (places & bit) {
      why = "the key number " + std::to_string(key) + " is given twice";
      return std::nullopt;
    }
    places |= bit;
  }
  return places;
}

std::vector<int> ticketNumbers(const std::vector<int>& pool, Mask ticket) {
  std::vector<int> numbers;
  // Takes the lowest set bit and clears it until none is left, so the numbers ascend with the
  // pool. No bit may lie at or past the pool's size, since the index is not checked.
  for (; ticket; ticket &= ticket - 1) numbers.push_back(pool[static_cast<size_t>(std::countr_zero(ticket))]);
  return numbers;
}

}  // namespace drawbank::wheels
