/*
 * Table tests for the two ways a key arrives: translateKey() takes a curses code, typedCharacter()
 * the bytes of a UTF-8 character. Both must give a single machine key, with key::Special for what
 * has no byte of its own.
 */
#include "terminal/terminal_keyboard.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace drawbank {
namespace {

// Several codes share one key on purpose: 127, 8 and KEY_BACKSPACE must all give key::Backspace,
// while a plain byte such as 0xe9 passes unchanged.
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
    // Asserted, not expected, because reading an empty optional on the next line would be
    // undefined.
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(*got, c.expected) << c.name;
  }
}

TEST(TranslateKey, ResizeIsNoKey) { EXPECT_FALSE(translateKey(KEY_RESIZE).has_value()); }

}  // namespace
}  // namespace drawbank

namespace drawbank {
namespace {

// For example 0xC3 0xA9 encodes U+00E9, which the PC character set holds at 0x82. Sequences that
// are cut short or broken give key::Special too, not a wrong character.
TEST(TypedCharacter, Utf8CharactersBecomeTheBytesTheScreenShows) {
  struct Case {
    const char* name;
    int lead;
    std::vector<int> following;
    int key;
  };
  const Case cases[] = {
      {"e acute", 0xC3, {0xA9}, 0x82},
      {"pound sign", 0xC2, {0xA3}, 0x9C},
      {"box corner", 0xE2, {0x94, 0x8C}, 0xDA},
      {"no such character", 0xE2, {0x82, 0xAC}, key::Special},  // the euro sign
      {"cut short", 0xC3, {}, key::Special},
      {"not a continuation", 0xC3, {0x41}, key::Special},
      {"emoji", 0xF0, {0x9F, 0x98, 0x80}, key::Special},
  };
  for (const Case& c : cases) {
    // The count goes with the pointer, so the case with no following bytes passes 0 and nothing
    // may be read.
    EXPECT_EQ(typedCharacter(c.lead, c.following.data(), static_cast<int>(c.following.size())), c.key)
        << c.name;
  }
  EXPECT_EQ(followingBytes(0xA9), 0);  // a continuation byte leads nothing
}

}  // namespace
}  // namespace drawbank
