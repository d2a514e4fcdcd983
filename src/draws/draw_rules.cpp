/*
 * Judges the seven numbers of a draw and words what is wrong. brokenRules gathers the breaks in
 * order of place instead of stopping at the first, and ruleText turns one of them into a message.
 */
#include "draws/draw_rules.h"

namespace drawbank {

std::vector<RuleBreak> brokenRules(const std::array<long long, 7>& numbers) {
  std::vector<RuleBreak> breaks;
  for (size_t i = 0; i < 6; ++i) {
    if (!isDrawNumber(numbers[i])) breaks.push_back({DrawRule::InRange, i, numbers[i]});
    // The search stops at the first equal number, so 7, 7, 7 gives two breaks, at places 1 and 2.
    // An out-of-range number is compared too: a second 50 breaks both rules.
    for (size_t j = 0; j < i; ++j)
      if (numbers[j] == numbers[i]) {
        breaks.push_back({DrawRule::NotTwice, i, numbers[i]});
        break;
      }
  }
  const long long bonus = numbers[kBonusPlace];
  // A bonus out of range is not compared with the six, so it gives one break.
  if (!isDrawNumber(bonus)) {
    breaks.push_back({DrawRule::InRange, kBonusPlace, bonus});
  } else {
    for (size_t i = 0; i < 6; ++i)
      if (numbers[i] == bonus) {
        breaks.push_back({DrawRule::BonusApart, kBonusPlace, bonus});
        break;
      }
  }
  return breaks;
}

std::string ruleText(const RuleBreak& b, std::string_view shown) {
  // Only the range message uses this text; the other two print the number itself.
  const std::string number = shown.empty() ? std::to_string(b.number) : std::string(shown);
  switch (b.rule) {
    case DrawRule::InRange:
      return std::string(kNumberNames[b.place]) + " is " + number + ", outside " +
             std::to_string(kLowestNumber) + " to " + std::to_string(kHighestNumber);
    case DrawRule::NotTwice:
      return std::to_string(b.number) + " is twice among the six numbers";
    case DrawRule::BonusApart:
      return "the bonus " + std::to_string(b.number) + " is among the six numbers";
  }
  return {};
}

}  // namespace drawbank
