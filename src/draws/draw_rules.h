#pragma once
// The rules every draw keeps, whoever typed or wrote it: six numbers and a bonus from 1 to 49,
// no number twice, the bonus not among the six. The entry, the draw file check and the result
// file reader all judge by these.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"

namespace drawbank {

constexpr bool isDrawNumber(long long n) { return n >= kLowestNumber && n <= kHighestNumber; }

// The seven numbers of a draw as messages name them: the six in their order, then the bonus.
constexpr std::array<std::string_view, 7> kNumberNames = {
    "the first number", "the second number", "the third number", "the fourth number",
    "the fifth number", "the sixth number",  "the bonus"};
constexpr size_t kBonusPlace = 6;

enum class DrawRule { InRange, NotTwice, BonusApart };

struct RuleBreak {
  DrawRule rule;
  size_t place = 0;  // 0 to 5 the numbers, kBonusPlace the bonus
  long long number = 0;
};

// Every rule the seven numbers break, in the order of their places: a number outside 1 to 49,
// a number that an earlier place holds already, a bonus (in range) that one of the six holds.
std::vector<RuleBreak> brokenRules(const std::array<long long, 7>& numbers);

// What a break says: "the first number is 50, outside 1 to 49", "7 is twice among the six
// numbers", "the bonus 7 is among the six numbers". `shown` is the number as its source wrote
// it, for the range message (empty: the number itself).
std::string ruleText(const RuleBreak& b, std::string_view shown = {});

}  // namespace drawbank
