// Any curses key codes as the terminal reports them (bytes, function and cursor keys, the
// resize code, values curses never gives): each becomes one machine key or, for a resize,
// none; typed at the prompted input they edit the line and never move the cursor off the
// screen. curses itself decodes the escape sequences; this is the program's side of it.
#include <curses.h>

#include <cstring>

#include "fuzz_support.h"
#include "shell/devices.h"
#include "shell/input.h"
#include "shell/screen.h"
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
