/*
 * Compares numberForm and fillField with exact texts, for values picked mostly where the notation,
 * the rounding or the fit in the field changes.
 */
#include "core/number_form.h"

#include <gtest/gtest.h>

#include <cmath>

namespace drawbank {
namespace {

struct FormCase {
  float value;
  const char* form;
};

TEST(NumberForm, TableOfValues) {
  // Plain notation holds while the last significant digit is no lower than the seventh decimal
  // place: .0000001 stays plain, but 0.00000015 needs an eighth and becomes 1.5E-07.
  const FormCase cases[] = {
      {5, " 5"},
      {49, " 49"},
      {-3, "-3"},
      {0, " 0"},
      {0.5f, " .5"},
      {1.0f / 3.0f, " .3333333"},
      {123456.789f, " 123456.8"},
      {1234567, " 1234567"},
      {12345678, " 1.234568E+07"},
      {10000000, " 1E+07"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {100, " 100"},
      {0.0001f, " .0001"},
      {1992, " 1992"},
      {7.5f, " 7.5"},
      {2.5f, " 2.5"},
      {3891, " 3891"},
      // Half up on the decimal digits, where printf's %.7g would round ties to even.
      {1234568.5f, " 1234569"},
      {10000005, " 1.000001E+07"},
      {std::ldexp(1.0f, -11), " 4.882813E-04"},
      {9999999.5f, " 1E+07"},
      {-0.25f, "-.25"},
      {1e-8f, " 1E-08"},
  };
  for (const FormCase& c : cases) EXPECT_EQ(numberForm(c.value), c.form) << "value " << c.value;
}

struct FieldCase {
  float value;
  int width;
  const char* text;
};

TEST(FillField, RoundsHalvesAwayFromZeroAndOverflowsWithPercent) {
  // A number up to four characters too wide is written whole after "%", as 123456 is in width 2;
  // 1234567 is five too wide and takes the exponent form. The minus sign needs room as well, so -7
  // fits width 2 and -12 does not.
  const FieldCase cases[] = {
      {49, 2, "49"},
      {5, 2, " 5"},
      {0, 2, " 0"},
      {0.5f, 2, " 1"},
      {100, 2, "%100"},
      {12.5f, 2, "13"},
      {0.4f, 2, " 0"},
      {-2.5f, 2, "-3"},
      {-7, 2, "-7"},
      {-12, 2, "%-12"},
      {1992, 2, "%1992"},
      {0.49999997f, 2, " 0"},
      {-0.4f, 2, " 0"},
      {7.2f, 2, " 7"},
      {1991, 4, "1991"},
      {45, 3, " 45"},
      {7.5f, 2, " 8"},
      {123456, 2, "%123456"},
      {1234567, 2, "%1.234567E+06"},
  };
  for (const FieldCase& c : cases)
    EXPECT_EQ(fillField(c.value, c.width), c.text) << "value " << c.value << " width " << c.width;
}

}  // namespace
}  // namespace drawbank
