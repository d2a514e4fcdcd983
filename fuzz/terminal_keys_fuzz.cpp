// Any curses key codes as the terminal reports them (bytes, function and cursor keys, the
// resize code, values curses never gives): each becomes one machine key or, for a resize,
// none; the same bytes as the input of a UTF-8 terminal become one key per character (a
// byte of the PC character set, or no character). Typed at the prompted input they edit the
// line and never move the cursor off the screen. curses itself decodes the escape
// sequences; this is the program's side of it.
#include <curses.h>

#include <cstring>

#include "core/devices.h"
#include "core/input.h"
#include "core/screen.h"
#include "fuzz_support.h"
#include "terminal/terminal_keyboard.h"

using namespace drawbank;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Rig& rig = fuzz::rig();
  auto m = rig.machine("");
  // Two bytes a code: the range of curses' key codes and beyond, negative values included.
  for (size_t i = 0; i + 1 < size; i += 2) {
    int16_t raw;
    std::memcpy(&raw, data + i, 2);
    int code = raw;
    std::optional<int> k = translateKey(code);
    if (code == KEY_RESIZE) {
      FUZZ_CHECK(!k.has_value());
      continue;
    }
    FUZZ_CHECK(k.has_value());
    FUZZ_CHECK((*k >= 0 && *k <= 255) || *k == key::Special);
    if (code == '\r' || code == '\n' || code == KEY_ENTER) FUZZ_CHECK(*k == key::Enter);
    if (code == 127 || code == 8 || code == KEY_BACKSPACE) FUZZ_CHECK(*k == key::Backspace);
    if (code >= 32 && code <= 255 && code != 127) FUZZ_CHECK(*k == code);  // typed characters
    if (code > 255 || code < 0) FUZZ_CHECK(*k == key::Special || *k == key::Enter || *k == key::Backspace);
    rig.devices.keyboard.press(*k);
  }
  // The bytes as a UTF-8 terminal sends them: a lead byte from 128 takes the continuation
  // bytes that follow it, as many as it announces, into one character.
  for (size_t i = 0; i < size;) {
    int lead = data[i++];
    int k;
    if (lead >= 128) {
      int following[3];
      int n = followingBytes(lead), got = 0;
      FUZZ_CHECK(n >= 0 && n <= 3);
      while (got < n && i < size && data[i] >= 0x80 && data[i] <= 0xBF) following[got++] = data[i++];
      k = typedCharacter(lead, following, got);
      FUZZ_CHECK((k >= 128 && k <= 255) || k == key::Special);
      if (got != n) FUZZ_CHECK(k == key::Special);
    } else {
      std::optional<int> t = translateKey(lead);
      FUZZ_CHECK(t.has_value());
      k = *t;
    }
    rig.devices.keyboard.press(k);
  }
  try {
    for (int question = 0;; ++question) {
      if (question % 2 == 0) {
        std::string answer = inputText(*m, "Your choice is : ", QuestionMark::None);
        FUZZ_CHECK(answer.size() <= 255);
      } else {
        (void)inputNumber(*m, "Enter Month: ", QuestionMark::Shown);
      }
      FUZZ_CHECK(m->screen.cursorRow() >= 1 && m->screen.cursorRow() <= m->screen.rows());
      FUZZ_CHECK(m->screen.cursorColumn() >= 1 && m->screen.cursorColumn() <= Screen::kColumns + 1);
    }
  } catch (const ProgramStop&) {
  }
  return 0;
}
