#include "core/print.h"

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
  if (width > 0 && channel.column() != 0 &&
      static_cast<int>(text.size()) > width - channel.column()) {
    channel.lineEnd();
  }
  channel.write(text);
}

// A whole number of one or two digits (a set's numbers, counts) right-aligned in a field of
// `width`, exactly as fillField writes it, without the general rounding and conversion.
// False for every other value.
bool appendShortField(std::string& out, float v, size_t width) {
  if (!(v >= 0.0f && v < 100.0f)) return false;
  const int n = static_cast<int>(v);
  if (static_cast<float>(n) != v) return false;
  const size_t digits = n >= 10 ? 2 : 1;
  if (width < digits) return false;
  out.append(width - digits, ' ');
  if (n >= 10) out.push_back(static_cast<char>('0' + n / 10));
  out.push_back(static_cast<char>('0' + n % 10));
  return true;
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

void printUsing(Channel& channel, std::string_view tmpl, const float* values, int count, Ending ending) {
  const size_t firstField = tmpl.find('#');
  if (firstField == std::string_view::npos) throw RuntimeFailure("field template without a field");
  // The template is literal texts and fields: lit[0] field[0] lit[1] field[1] ... lit[n]; the
  // values use it from the start again once its fields are used up.
  // Reused from line to line: a set's line needs no memory of its own.
  static thread_local std::string out;
  out.clear();
  size_t pos = 0;
  for (int i = 0; i < count; ++i) {
    if (pos == 0 || pos >= tmpl.size()) {
      out.append(tmpl.substr(0, firstField));
      pos = firstField;
    }
    size_t fieldEnd = pos;
    while (fieldEnd < tmpl.size() && tmpl[fieldEnd] == '#') ++fieldEnd;
    if (!appendShortField(out, values[i], fieldEnd - pos)) out += fillField(values[i], static_cast<int>(fieldEnd - pos));
    size_t nextField = fieldEnd;
    while (nextField < tmpl.size() && tmpl[nextField] != '#') ++nextField;
    out.append(tmpl.substr(fieldEnd, nextField - fieldEnd));
    // After the last field the template starts again.
    pos = nextField < tmpl.size() ? nextField : 0;
  }
  if (!out.empty()) channel.write(out);
  applyEnding(channel, ending);
}

void printLines(Channel& channel, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) print(channel, {line});
}

}  // namespace drawbank
