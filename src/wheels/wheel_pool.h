#pragma once
// What a wheel is asked for: the pool of numbers, the guarantee "T if M", key numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"

namespace drawbank::wheels {

// A set of pool places (bit i = the pool's i-th number, 0-based); a ticket or a case.
using Mask = std::uint64_t;

constexpr int kHighest = kHighestNumber;
constexpr int kTicketSize = 6;  // numbers on a ticket and drawn numbers
constexpr int kSmallestPool = 7;
constexpr int kMostKeys = 5;

// "T if M": whenever M drawn numbers are in the pool, some ticket holds T of them.
struct Guarantee {
  int t = 0;
  int m = 0;
};

// "1,5,7-12,30": the numbers ascending. Refused (the reason in `why`): a number twice, outside 1 to
// 49, a range running down, fewer than 7 numbers, anything else.
std::optional<std::vector<int>> parsePool(std::string_view text, std::string& why);

// "3 if 4" (blanks around the words free): 1 <= T <= M <= 6.
std::optional<Guarantee> parseGuarantee(std::string_view text, std::string& why);

// The key numbers as pool places: each in the pool, none twice, at most 5.
std::optional<Mask> keyPlaces(const std::vector<int>& pool, const std::vector<int>& keys, std::string& why);

// Pool places to the numbers they stand for, ascending.
std::vector<int> ticketNumbers(const std::vector<int>& pool, Mask ticket);

// Binomial coefficients C(n, k) for n <= 64, k <= 6; 0 for k > n.
std::uint64_t choose(int n, int k);

}  // namespace drawbank::wheels
