#pragma once
// How numbers are written: the number form of print and the filling of "#" fields.
#include <string>

namespace drawbank {

// Sign position ("-" or a blank) and at most 7 significant digits, plain or exponent
// notation; without the trailing blank that print adds.
std::string numberForm(float v);

// The value in a field of `width` "#" characters: rounded halves away from zero,
// right-aligned, or "%" and the number when it does not fit.
std::string fillField(float v, int width);

}  // namespace drawbank
