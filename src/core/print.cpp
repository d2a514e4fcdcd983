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
  if (tmpl.find('#') == std::string_view::npos) throw RuntimeFailure("field template without a field");
  // Split into literal texts and field widths: lit[0] field[0] lit[1] field[1] ... lit[n].
  size_t pos = 0;
  std::string out;
  auto literalAt = [&](size_t from) {
    size_t end = tmpl.find('#', from);
    return end == std::string_view::npos ? tmpl.size() : end;
  };
  for (int i = 0; i < count; ++i) {
    if (pos >= tmpl.size() || tmpl.find('#', pos) == std::string_view::npos) pos = 0;
    if (pos == 0) {
      size_t end = literalAt(0);
      out.append(tmpl.substr(0, end));
      pos = end;
    }
    size_t fieldEnd = tmpl.find_first_not_of('#', pos);
    if (fieldEnd == std::string_view::npos) fieldEnd = tmpl.size();
    out += fillField(values[i], static_cast<int>(fieldEnd - pos));
    size_t nextField = literalAt(fieldEnd);
    out.append(tmpl.substr(fieldEnd, nextField - fieldEnd));
    pos = nextField;
  }
  if (!out.empty()) channel.write(out);
  applyEnding(channel, ending);
}

}  // namespace drawbank
