/*
 * Reads a number from the start of a text and reports how many characters belong to it, leaving
 * the caller to judge what follows. Short whole numbers take a direct path. Others are gathered as
 * significant digits and a decimal exponent, then put together as a new text for strtof. When no
 * number is there, found stays false and used stays 0.
 */
#include "core/number_syntax.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace drawbank {
namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A text of one to seven digits with or without a sign, nearly every answer and every item of
// a draw file: its value is exact in single precision and needs no decimal conversion.
bool wholeNumber(std::string_view t, float& value) {
  const size_t sign = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  // Seven digits reach at most 9999999, below 2^24 (16777216), up to which a float holds whole
  // numbers exactly. A lone sign is refused too.
  if (t.size() <= sign || t.size() - sign > 7) return false;
  long whole = 0;
  for (size_t i = sign; i < t.size(); ++i) {
    if (!isDigit(t[i])) return false;
    whole = whole * 10 + (t[i] - '0');
  }
  value = static_cast<float>(t[0] == '-' ? -whole : whole);
  return true;
}
}  // namespace

NumberScan scanNumber(std::string_view t) {
  NumberScan scan;
  if (wholeNumber(t, scan.value)) {
    scan.found = true;
    scan.used = t.size();
    return scan;
  }
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  // Keep the first significant digits in a fixed buffer; the rest only move the exponent.
  constexpr int kKeep = 40;
  char mantissa[kKeep + 1];
  int kept = 0;
  long exponentShift = 0;
  bool anyDigit = false;
  bool seenNonZero = false;
  while (i < t.size() && isDigit(t[i])) {
    anyDigit = true;
    // Leading zeros are left out so that they do not use up the buffer.
    if (t[i] != '0' || seenNonZero) {
      seenNonZero = true;
      if (kept < kKeep)
        mantissa[kept++] = t[i];
      else if (exponentShift < 1000000)
        ++exponentShift;
    }
    ++i;
  }
  if (i < t.size() && t[i] == '.') {
    size_t afterPoint = i + 1;
    // A point needs a digit on at least one side: "5." and ".5" are numbers, "." is not.
    if (anyDigit || (afterPoint < t.size() && isDigit(t[afterPoint]))) {
      i = afterPoint;
      while (i < t.size() && isDigit(t[i])) {
        anyDigit = true;
        if (t[i] != '0' || seenNonZero) {
          seenNonZero = true;
          if (kept < kKeep) {
            mantissa[kept++] = t[i];
            // "1.25" keeps the digits 125 with a shift of -2.
            --exponentShift;
          }
        } else if (exponentShift > -1000000) {
          // A zero ahead of the first significant digit is not kept but still counts as a place:
          // ".05" keeps 5 with a shift of -2.
          --exponentShift;
        }
        ++i;
      }
    }
  }
  if (!anyDigit) return scan;
  long exponent = 0;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) expNegative = t[j++] == '-';
    // Without a digit here the letter is not part of the number, so "12E" uses 2 characters.
    if (j < t.size() && isDigit(t[j])) {
      while (j < t.size() && isDigit(t[j])) {
        // The exponent stops growing at seven digits, so a long run cannot overflow it; the
        // remaining digits are still consumed.
        if (exponent < 1000000) exponent = exponent * 10 + (t[j] - '0');
        ++j;
      }
      if (expNegative) exponent = -exponent;
      i = j;
    }
  }
  scan.found = true;
  scan.used = i;
  // Only zeros were read, so there are no digits to convert and neither sign nor exponent matters.
  if (kept == 0) {
    scan.value = 0.0f;
    return scan;
  }
  // "1.5E-1" has the digits 15, shift -1 and exponent -1, and is converted as "15e-2".
  long total = exponent + exponentShift;
  mantissa[kept] = '\0';
  char text[80];
  std::snprintf(text, sizeof text, "%s%se%ld", negative ? "-" : "", mantissa, total);
  float v = std::strtof(text, nullptr);
  if (std::isinf(v)) v = negative ? -FLT_MAX : FLT_MAX;
  scan.value = v;
  return scan;
}

}  // namespace drawbank
