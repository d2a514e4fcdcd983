#include "terminal/terminal_keyboard.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace drawbank {
namespace {

TEST(TranslateKey, CursesCodesBecomeMachineKeys) {
  struct Case {
    const char* name;
    int curses;
    int expected;
  };
  const Case cases[] = {
      {"letter", 'a', 'a'},
      {"space", ' ', key::Space},
      {"carriage return", '\r', key::Enter},
      {"line feed", '\n', key::Enter},
      {"keypad enter", KEY_ENTER, key::Enter},
      {"curses backspace", KEY_BACKSPACE, key::Backspace},
      {"delete byte", 127, key::Backspace},
      {"control-H", 8, key::Backspace},
      {"tab", '\t', key::Tab},
      {"escape alone", 27, key::Escape},
      {"byte above 127", 0xe9, 0xe9},
      {"cursor up", KEY_UP, key::Special},
      {"function key", KEY_F(1), key::Special},
      {"delete key", KEY_DC, key::Special},
  };
  for (const Case& c : cases) {
    std::optional<int> got = translateKey(c.curses);
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(*got, c.expected) << c.name;
  }
}

TEST(TranslateKey, ResizeIsNoKey) { EXPECT_FALSE(translateKey(KEY_RESIZE).has_value()); }

}  // namespace
}  // namespace drawbank
