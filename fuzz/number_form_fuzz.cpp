// Any value in number form, in a "#" field, and any field template on a channel: the number
// form reads back as the value to 7 significant digits, a field that fits has exactly its
// width, and printing never writes past a line of the screen or the printer.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/channel.h"
#include "core/input.h"
#include "core/number_form.h"
#include "core/print.h"
#include "fuzz_support.h"

using namespace drawbank;

namespace {

// A printer-like channel that keeps its bytes and checks the line width as it goes.
class MemoryChannel : public ByteChannel {
 public:
  explicit MemoryChannel(int width) : ByteChannel(width) {}
  std::string bytes;

 protected:
  void emit(std::string_view b, bool) override {
    bytes.append(b);
    if (lineWidth() > 0) FUZZ_CHECK(column() + static_cast<int>(b.size()) <= lineWidth() || b == "\r\n");
  }
};

float takeFloat(const uint8_t*& data, size_t& size) {
  float v = 0;
  if (size >= 4) {
    std::memcpy(&v, data, 4);
    data += 4;
    size -= 4;
  }
  return v;
}

void checkNumberForm(float v) {
  std::string form = numberForm(v);
  if (std::isnan(v)) return;
  FUZZ_CHECK(form.size() >= 2 && form.size() <= 14);
  FUZZ_CHECK(form[0] == (std::signbit(v) && v != 0 ? '-' : ' '));
  if (std::isinf(v)) return;
  std::optional<float> back = readNumberAnswer(form);
  FUZZ_CHECK(back.has_value());
  // Seven significant digits: within half a unit of the seventh digit (and a float's step).
  double want = static_cast<double>(v);
  double got = static_cast<double>(*back);
  double tolerance = std::fabs(want) * 5.1e-7 + std::fabs(want) * 1.2e-7;
  if (std::fabs(want) < 1e-37) tolerance += 1.5e-45;  // subnormal values
  FUZZ_CHECK(std::fabs(got - want) <= tolerance);
}

void checkField(float v, int width) {
  std::string field = fillField(v, width);
  if (std::isnan(v) || std::isinf(v)) return;
  double r = std::round(static_cast<double>(v));
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(r));
  int needed = static_cast<int>(std::strlen(digits)) + (r < 0 ? 1 : 0);
  if (needed <= width) {
    FUZZ_CHECK(static_cast<int>(field.size()) == width);
    std::optional<float> back = readNumberAnswer(field);
    FUZZ_CHECK(back && static_cast<double>(*back) == static_cast<double>(static_cast<float>(r)));
  } else {
    FUZZ_CHECK(!field.empty() && field[0] == '%');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Layout: a value, a field width, a count of values and the values, then the template.
  float value = takeFloat(data, size);
  int width = 1;
  if (size > 0) {
    width = 1 + data[0] % 40;
    ++data, --size;
  }
  size_t count = 0;
  if (size > 0) {
    count = data[0] % 24;
    ++data, --size;
  }
  std::vector<float> values;
  for (size_t i = 0; i < count && size >= 4; ++i) values.push_back(takeFloat(data, size));
  std::string_view tmpl = fuzz::asText(data, size > 300 ? 300 : size);

  checkNumberForm(value);
  checkField(value, width);
  for (float v : values) {
    checkNumberForm(v);
    checkField(v, width);
  }

  // The template and the items on the printer, on a file-like channel and on the screen.
  fuzz::Rig& rig = fuzz::rig();
  auto m = rig.machine("");
  MemoryChannel printer(80);
  MemoryChannel file(0);
  Channel* channels[] = {&printer, &file, &m->screen};
  for (Channel* c : channels) {
    bool hasField = tmpl.find('#') != std::string_view::npos;
    try {
      printUsing(*c, tmpl, values.data(), static_cast<int>(values.size()), Ending::Continue);
      FUZZ_CHECK(hasField);
    } catch (const RuntimeFailure&) {
      FUZZ_CHECK(!hasField);
    }
    print(*c, {tmpl, value, "x"}, Ending::NextZone);
    printZone(*c);
    print(*c, {value}, Ending::LineEnd);
    FUZZ_CHECK(c->column() >= 0);
    if (c->lineWidth() > 0) FUZZ_CHECK(c->column() <= c->lineWidth());
  }
  FUZZ_CHECK(m->screen.cursorRow() >= 1 && m->screen.cursorRow() <= m->screen.rows());
  return 0;
}
