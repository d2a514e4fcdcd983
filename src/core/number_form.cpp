#include "core/number_form.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/value.h"

namespace drawbank {
namespace {

// The digits of |v| kept to 7 significant digits, rounded half up on the decimal digits,
// trailing zeros dropped; `power` is the power of ten of the first digit.
struct Digits {
  char text[9];
  int count;
  int power;
};

Digits sevenDigits(double magnitude) {
  // glibc prints the exact binary value, so the dropped digits are the true ones.
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.120e", magnitude);
  Digits d{};
  char all[8];
  all[0] = buf[0];
  for (int i = 1; i < 8; ++i) all[i] = buf[i + 1];  // skip the point
  const char* e = std::strchr(buf, 'e');
  d.power = e ? std::atoi(e + 1) : 0;
  int keep[7];
  for (int i = 0; i < 7; ++i) keep[i] = all[i] - '0';
  if (all[7] >= '5') {
    int i = 6;
    while (i >= 0 && keep[i] == 9) keep[i--] = 0;
    if (i < 0) {
      keep[0] = 1;
      for (int j = 1; j < 7; ++j) keep[j] = 0;
      d.power += 1;
    } else {
      keep[i] += 1;
    }
  }
  int n = 7;
  while (n > 1 && keep[n - 1] == 0) --n;
  for (int i = 0; i < n; ++i) d.text[i] = static_cast<char>('0' + keep[i]);
  d.text[n] = '\0';
  d.count = n;
  return d;
}

std::string exponentForm(const Digits& d) {
  std::string out(1, d.text[0]);
  if (d.count > 1) {
    out += '.';
    out.append(d.text + 1, d.count - 1);
  }
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", d.power < 0 ? '-' : '+', std::abs(d.power));
  return out + exp;
}

std::string magnitudeForm(double magnitude) {
  if (std::isinf(magnitude)) return "INF";
  Digits d = sevenDigits(magnitude);
  int n = d.count;
  int e = d.power - (n - 1);  // power of ten of the last digit
  if (e < -7 || e > 7 || n + e > 7) return exponentForm(d);
  std::string out;
  if (e >= 0) {
    out.assign(d.text, n);
    out.append(static_cast<size_t>(e), '0');
  } else if (n + e > 0) {
    out.assign(d.text, n + e);
    out += '.';
    out.append(d.text + n + e);
  } else {
    out = ".";
    out.append(static_cast<size_t>(-(n + e)), '0');
    out.append(d.text, n);
  }
  return out;
}

}  // namespace

std::string numberForm(float v) {
  if (std::isnan(v)) return " NaN";
  if (v == 0.0f) return " 0";
  if (std::fabs(v) < 1e7f && v == std::trunc(v)) {
    // Whole numbers of up to 7 digits are written as they stand.
    char text[32];
    std::snprintf(text, sizeof text, "%c%ld", v < 0 ? '-' : ' ', static_cast<long>(std::fabs(v)));
    return text;
  }
  std::string out(1, std::signbit(v) ? '-' : ' ');
  return out + magnitudeForm(std::fabs(static_cast<double>(v)));
}

std::string fillField(float v, int width) {
  if (std::isnan(v)) return "%NaN";
  double r = roundField(v);
  bool negative = r < 0;
  char digits[400];
  if (std::fabs(r) < 1e15) {
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits - 1, static_cast<long long>(std::fabs(r)));
    *end = '\0';
  } else {
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(r));
  }
  int needed = static_cast<int>(std::strlen(digits)) + (negative ? 1 : 0);
  if (std::isinf(r)) needed = width + 5;
  if (needed <= width) {
    std::string out(static_cast<size_t>(width - needed), ' ');
    if (negative) out += '-';
    return out + digits;
  }
  if (needed - width <= 4) return std::string("%") + (negative ? "-" : "") + digits;
  // Far too wide: the value in exponent form, which no stored data reaches.
  std::string out = "%";
  if (negative) out += '-';
  double magnitude = std::fabs(static_cast<double>(v));
  return out + (std::isinf(magnitude) ? std::string("INF") : exponentForm(sevenDigits(magnitude)));
}

}  // namespace drawbank
