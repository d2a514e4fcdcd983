#include "cli/shown_text.h"

namespace drawbank::cli {
namespace {

void escaped(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The length of the UTF-8 character at the start of `t` (a shortest form, no surrogate), 0 when none.
size_t utf8Length(std::string_view t) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(t[i]); };
  const unsigned char b = at(0);
  size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
  if (b >= 0xF5 || n == 0 || t.size() < n) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((at(i) & 0xC0) != 0x80) return 0;
  if (b == 0xE0 && at(1) < 0xA0) return 0;   // overlong
  if (b == 0xED && at(1) >= 0xA0) return 0;  // surrogate
  if (b == 0xF0 && at(1) < 0x90) return 0;   // overlong
  if (b == 0xF4 && at(1) >= 0x90) return 0;  // past U+10FFFF
  return n;
}

}  // namespace

std::string quoted(std::string_view bytes, size_t most) {
  std::string out = "\"";
  size_t shown = 0, i = 0;
  while (i < bytes.size() && shown < most) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x20 || b == 0x7F) {
      escaped(out, b);
      ++i;
    } else if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else if (size_t n = utf8Length(bytes.substr(i));
               n == 0 || (n == 2 && b == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0)) {
      // Not UTF-8, or one of the C1 controls (U+0080 to U+009F) that some terminals obey.
      size_t count = n == 0 ? 1 : 2;
      for (size_t k = 0; k < count; ++k) escaped(out, static_cast<unsigned char>(bytes[i + k]));
      i += count;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
    ++shown;
  }
  if (i < bytes.size()) out += "...";
  return out + "\"";
}

}  // namespace drawbank::cli
