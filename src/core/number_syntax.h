#pragma once
// The decimal number syntax shared by typed answers and file items.
#include <cstddef>
#include <string_view>

namespace drawbank {

struct NumberScan {
  bool found = false;    // a number started at the first character
  std::size_t used = 0;  // characters that belong to the number
  float value = 0;       // beyond single precision: the largest value of that sign
};

// Reads an optional sign, digits with an optional point and an optional exponent
// ("E" or "D", optional sign, digits) from the start of `text`.
NumberScan scanNumber(std::string_view text);

}  // namespace drawbank
