// The real key path, from the bytes a terminal sends to the answers of prompted input: the
// escape decoding, UTF-8 characters and pauses included. Two parts of each input:
//  - as it is: any bytes, with a pause wherever 0xFF stands, decoded and typed at the prompts;
//    no Escape byte ever reaches an answer, and the prompts keep their bounds;
//  - as a recipe: letters typed between whole sequences of every kind (keys, answers,
//    strings) that the input describes; exactly the letters come out as characters.
#include <deque>
#include <string>
#include <vector>

#include "core/devices.h"
#include "core/input.h"
#include "core/screen.h"
#include "fuzz_support.h"
#include "terminal/key_decoder.h"

using namespace drawbank;

namespace {

using Reader = fuzz::ByteReader;

// One whole sequence described by the input, as a terminal would send it.
std::string sequence(Reader& r) {
  const uint8_t kind = r.next() % 5;
  const int length = r.next() % 12;
  std::string s = "\033";
  auto parameters = [&] {
    for (int i = 0; i < length; ++i) {
      const uint8_t p = r.next() % 12;
      s.push_back(p < 10 ? static_cast<char>('0' + p) : p == 10 ? ';' : ':');
    }
  };
  auto text = [&] {
    for (int i = 0; i < length; ++i) {
      char c = static_cast<char>(0x20 + r.next() % 0x5F);  // printable, as in titles and answers
      s.push_back(c);
    }
  };
  switch (kind) {
    case 0: {  // a control sequence: key, report or answer
      s.push_back('[');
      const uint8_t marker = r.next() % 6;
      if (marker < 4) s.push_back("?>=<"[marker]);
      parameters();
      if (r.next() % 4 == 0) s.push_back(static_cast<char>(0x20 + r.next() % 16));  // an intermediate
      char final = static_cast<char>(0x40 + r.next() % 0x3F);
      if (final == '[' && s.size() == 2) final = 'A';  // ESC [ [ is the Linux console's own form
      s.push_back(final);
      break;
    }
    case 1:  // a cursor or function key in the SS3 form
      s.push_back('O');
      s.push_back("ABCDHFPQRS"[r.next() % 10]);
      break;
    default: {  // OSC, DCS or APC: a string ended by BEL or ST
      s.push_back("]P_"[kind - 2]);
      text();
      if (r.next() % 2 == 0)
        s.push_back('\007');
      else
        s.append("\033\\");
      break;
    }
  }
  return s;
}

void typeAtPrompts(fuzz::Rig& rig, const std::deque<int>& keys, bool escapeMayShow) {
  auto m = rig.machine("");
  for (int k : keys) rig.devices.keyboard.press(k);
  try {
    for (int question = 0;; ++question) {
      if (question % 2 == 0) {
        std::string answer = inputText(*m, "Your choice is : ", QuestionMark::None);
        FUZZ_CHECK(answer.size() <= 255);
        if (!escapeMayShow) FUZZ_CHECK(answer.find('\033') == std::string::npos);
      } else {
        (void)inputNumber(*m, "Enter Month: ", QuestionMark::Shown);
      }
      FUZZ_CHECK(m->screen.cursorRow() >= 1 && m->screen.cursorRow() <= m->screen.rows());
      FUZZ_CHECK(m->screen.cursorColumn() >= 1 && m->screen.cursorColumn() <= Screen::kColumns + 1);
    }
  } catch (const ProgramStop&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::Rig& rig = fuzz::rig();
  const bool utf8 = (data[0] & 1) != 0;

  // As it is.
  {
    KeyDecoder d(utf8);
    std::deque<int> keys;
    for (size_t i = 1; i < size; ++i) {
      if (data[i] == 0xFF)
        d.timeOut(keys);
      else
        d.feed(data[i], keys);
    }
    d.timeOut(keys);
    FUZZ_CHECK(!d.waiting());
    for (int k : keys) {
      FUZZ_CHECK((k >= 0 && k <= 255) || k == key::Special);
      if (!utf8) FUZZ_CHECK(k < 128 || k == key::Special);
    }
    // The Escape key is a key of its own (27), never part of a line: the prompts drop it.
    typeAtPrompts(rig, keys, false);
  }

  // As a recipe.
  {
    Reader r{data + 1, size - 1};
    std::string bytes, letters;
    while (r.more()) {
      const uint8_t op = r.next();
      if (op < 0x80) {
        const char c = static_cast<char>('a' + op % 26);
        bytes.push_back(c);
        letters.push_back(c);
      } else {
        bytes += sequence(r);
      }
    }
    KeyDecoder d(utf8);
    std::deque<int> keys;
    for (char b : bytes) d.feed(static_cast<unsigned char>(b), keys);
    d.timeOut(keys);
    std::string got;
    for (int k : keys) {
      FUZZ_CHECK(k == key::Special || k == key::Enter || (k >= 'a' && k <= 'z'));
      if (k != key::Special && k != key::Enter) got.push_back(static_cast<char>(k));
    }
    FUZZ_CHECK(got == letters);
  }
  return 0;
}
