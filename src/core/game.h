#pragma once
// The game: six numbers and a bonus drawn from the numbers 1 to 49.
namespace drawbank {

constexpr int kLowestNumber = 1;
constexpr int kHighestNumber = 49;
constexpr int kNumbersDrawn = 6;  // the bonus besides

}  // namespace drawbank
