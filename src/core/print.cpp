#include "core/print.h"

#include <algorithm>
#include <cstring>

#include "core/failure.h"
#include "core/number_form.h"

namespace drawbank {
namespace {

constexpr int kZoneWidth = 14;

void applyEnding(Channel& channel, Ending ending) {
  if (ending == Ending::LineEnd) channel.lineEnd();
  if (ending == Ending::NextZone) printZone(channel);
}

void writeWithRoomCheck(Channel& channel, std::string_view text) {
  int width = channel.lineWidth();
  if (width > 0 && channel.column() != 0 && static_cast<int>(text.size()) > width - channel.column()) {
    channel.lineEnd();
  }
  channel.write(text);
}

// A whole number of one or two digits (a set's numbers, counts) right-aligned in a field of
// `width` (its `width` characters written at `out`), exactly as fillField writes it, without
// the general rounding and conversion. False for every other value.
bool shortWhole(char* out, unsigned n, size_t width) {
  if (n >= 100) return false;
  const size_t digits = n >= 10 ? 2 : 1;
  if (width < digits) return false;
  for (const char* end = out + (width - digits); out != end;) *out++ = ' ';
  if (n >= 10) *out++ = static_cast<char>('0' + n / 10);
  *out = static_cast<char>('0' + n % 10);
  return true;
}

bool shortField(char* out, float v, size_t width) {
  if (!(v >= 0.0f && v < 100.0f)) return false;
  const int n = static_cast<int>(v);
  if (static_cast<float>(n) != v) return false;
  return shortWhole(out, static_cast<unsigned>(n), width);
}

bool short_(char* out, float v, size_t width) { return shortField(out, v, width); }
bool short_(char* out, std::uint8_t n, size_t width) { return shortWhole(out, n, width); }

// The few characters between fields, copied without a call.
char* copyShort(char* to, const char* from, size_t n) {
  for (const char* end = from + n; from != end;) *to++ = *from++;
  return to;
}

}  // namespace

void print(Channel& channel, std::initializer_list<Item> items, Ending ending) {
  for (const Item& item : items) {
    if (item.isNumber) {
      writeWithRoomCheck(channel, numberForm(item.number) + " ");
    } else {
      writeWithRoomCheck(channel, item.text);
    }
  }
  applyEnding(channel, ending);
}

void printZone(Channel& channel) {
  int k = channel.column();
  int blanks = kZoneWidth - (k % kZoneWidth);
  int width = channel.lineWidth() > 0 ? channel.lineWidth() : 80;
  if (k + blanks + kZoneWidth > width) {
    channel.lineEnd();
  } else {
    channel.write(std::string(static_cast<size_t>(blanks), ' '));
  }
}

void printUsing(Channel& channel, std::string_view fieldTemplate, std::initializer_list<float> values,
                Ending ending) {
  printUsing(channel, fieldTemplate, values.begin(), static_cast<int>(values.size()), ending);
}

FieldTemplate::FieldTemplate(std::string_view fieldTemplate) : source_(fieldTemplate) {
  const std::string_view t = source_;
  const size_t firstField = t.find('#');
  if (firstField == std::string_view::npos) throw RuntimeFailure("field template without a field");
  // lit[0] field[0] lit[1] field[1] ... lit[n]
  leadLength_ = firstField;
  cycleLength_ = firstField;
  for (size_t pos = firstField; pos < t.size();) {
    size_t fieldEnd = pos;
    while (fieldEnd < t.size() && t[fieldEnd] == '#') ++fieldEnd;
    size_t nextField = fieldEnd;
    while (nextField < t.size() && t[nextField] != '#') ++nextField;
    fields_.push_back({fieldEnd - pos, fieldEnd, nextField - fieldEnd});
    cycleLength_ += (fieldEnd - pos) + (nextField - fieldEnd);
    pos = nextField;
  }
}

template <typename Value>
std::string_view FieldTemplate::layOut(const Value* values, int count) {
  const char* const source = source_.data();
  const Field* const fields = fields_.data();
  const size_t fieldCount = fields_.size(), lead = leadLength_;
  // Room for every line of the values at their fields' widths, made once; a number wider than
  // its field makes more.
  const size_t enough = (static_cast<size_t>(count) + fieldCount - 1) / fieldCount * cycleLength_;
  if (out_.size() < enough) out_.resize(enough);
  char* p = out_.data();
  size_t k = 0;
  for (int i = 0; i < count; ++i) {
    // Read before the writes, which may alias anything.
    const Field field = fields[k];
    const Value value = values[i];
    if (k == 0) p = copyShort(p, source, lead);
    if (short_(p, value, field.width)) {
      p += field.width;
    } else {
      const size_t used = static_cast<size_t>(p - out_.data());
      const std::string wide = fillField(static_cast<float>(value), static_cast<int>(field.width));
      out_.resize(used + wide.size() + enough);
      p = out_.data() + used;
      std::memcpy(p, wide.data(), wide.size());
      p += wide.size();
    }
    p = copyShort(p, source + field.afterAt, field.afterLength);
    // After the last field the template starts again.
    if (++k == fieldCount) k = 0;
  }
  return {out_.data(), static_cast<size_t>(p - out_.data())};
}

std::string_view FieldTemplate::format(const float* values, int count) { return layOut(values, count); }

std::string_view FieldTemplate::format(const std::uint8_t* values, int count) {
  return layOut(values, count);
}

void printFormatted(Channel& channel, std::string_view text, Ending ending) {
  if (!text.empty()) channel.write(text);
  applyEnding(channel, ending);
}

void printUsing(Channel& channel, std::string_view tmpl, const float* values, int count, Ending ending) {
  // Read again only when the template changes: a list's rows share one.
  static thread_local FieldTemplate last;
  if (last.source() != tmpl || tmpl.empty()) last = FieldTemplate(tmpl);
  printFormatted(channel, last.format(values, count), ending);
}

void printLines(Channel& channel, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) print(channel, {line});
}

}  // namespace drawbank
