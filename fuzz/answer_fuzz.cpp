// Any line as a typed answer, and any keys typed at the prompted input: an answer is read
// by the answer rules or refused with "Redo from start", numbers stay finite (beyond single
// precision: the largest value), and the cursor stays on the screen.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/input.h"
#include "core/screen.h"
#include "fuzz_support.h"

using namespace drawbank;

namespace {

constexpr size_t kTypedLine = 255;  // the longest line the prompted input lets through

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number answer by its syntax, told apart from the program's reader: blanks, an optional
// sign, digits with an optional point (at least one digit), an optional exponent with digits,
// blanks. Nothing when the line is not a number answer.
std::optional<float> referenceNumber(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i == line.size()) return 0.0f;
  std::string text;
  if (line[i] == '+' || line[i] == '-') text += line[i++];
  size_t digits = 0;
  while (i < line.size() && isDigit(line[i])) text += line[i++], ++digits;
  if (i < line.size() && line[i] == '.' && (digits > 0 || (i + 1 < line.size() && isDigit(line[i + 1])))) {
    text += line[i++];
    while (i < line.size() && isDigit(line[i])) text += line[i++], ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i + 1 < line.size() && line[i] != 0 && std::strchr("EeDd", line[i])) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < line.size() && (line[j] == '+' || line[j] == '-')) exponent += line[j++];
    if (j < line.size() && isDigit(line[j])) {
      while (j < line.size() && isDigit(line[j])) exponent += line[j++];
      text += exponent;
      i = j;
    }
  }
  while (i < line.size() && line[i] == ' ') ++i;
  if (i != line.size()) return std::nullopt;
  float v = std::strtof(text.c_str(), nullptr);
  if (std::isinf(v)) v = std::signbit(v) ? -FLT_MAX : FLT_MAX;
  return v;
}

void checkLine(std::string_view line) {
  std::optional<float> number = readNumberAnswer(line);
  if (number) FUZZ_CHECK(std::isfinite(*number));
  if (line.size() <= kTypedLine) {
    std::optional<float> expected = referenceNumber(line);
    FUZZ_CHECK(number.has_value() == expected.has_value());
    // Equal, or one step apart where a very long mantissa was cut.
    if (number && *number != *expected) FUZZ_CHECK(std::nextafter(*number, *expected) == *expected);
  }

  std::optional<std::string> text = readTextAnswer(line);
  if (!text) {
    FUZZ_CHECK(line.find(',') != std::string_view::npos || line.find('"') != std::string_view::npos);
    return;
  }
  FUZZ_CHECK(line.find(*text) != std::string_view::npos);
  size_t start = line.find_first_not_of(" \t\n");
  bool quoted = start != std::string_view::npos && line[start] == '"';
  if (!quoted && !text->empty()) {
    FUZZ_CHECK(text->find(',') == std::string::npos);
    FUZZ_CHECK(text->front() != ' ' && text->front() != '\t' && text->front() != '\n');
    FUZZ_CHECK(text->back() != ' ');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = fuzz::asText(data, size);
  checkLine(bytes);

  // The same bytes as key presses: byte 0 stands for a cursor or function key. Number and
  // text questions in turn until the keys run out.
  fuzz::Rig& rig = fuzz::rig();
  auto m = rig.machine("");
  for (uint8_t b : bytes) rig.devices.keyboard.press(b == 0 ? key::Special : b);
  try {
    for (int question = 0;; ++question) {
      if (question % 2 == 0) {
        float v = inputNumber(*m, "Enter 1st number: ", QuestionMark::Shown);
        FUZZ_CHECK(std::isfinite(v));
      } else {
        std::string answer = inputText(*m, "Your choice is : ", QuestionMark::None);
        FUZZ_CHECK(answer.size() <= kTypedLine);
      }
      FUZZ_CHECK(m->screen.cursorRow() >= 1 && m->screen.cursorRow() <= m->screen.rows());
      FUZZ_CHECK(m->screen.cursorColumn() >= 1 && m->screen.cursorColumn() <= Screen::kColumns + 1);
    }
  } catch (const ProgramStop&) {
  }
  return 0;
}
