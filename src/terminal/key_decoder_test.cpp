/*
 * Feeds terminal bytes one at a time to a KeyDecoder and checks the key codes it queues and the
 * answers it records in replies(). Most tests go through keysOf, which builds a fresh decoder,
 * plays the bytes with optional pauses and returns the queue. The test of the answers drives the
 * decoder itself, because it needs replies() afterwards. A pause is a call of timeOut, so no test
 * waits on a clock.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices.h"

namespace drawbank {
namespace {

// Cursor, function and unknown keys share this code in the tables: a row with S proves that one
// key came out, not which one.
constexpr int S = key::Special;
constexpr int E = key::Escape;

// The keys of `bytes`, with a pause (time-out) where `pauses` holds the index of the byte
// before it, and one at the end.
std::vector<int> keysOf(const std::string& bytes, bool utf8 = true, std::vector<size_t> pauses = {}) {
  KeyDecoder d(utf8);
  std::deque<int> keys;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Where char is signed, a byte such as 0xc3 would be negative without the cast.
    d.feed(static_cast<unsigned char>(bytes[i]), keys);
    // The pause falls after byte i is fed: with {0}, "\033[" times out on the lone escape before
    // the bracket arrives.
    for (size_t p : pauses)
      if (p == i) d.timeOut(keys);
  }
  // Releases what is still held. "\033" alone gives its E only here, since the decoder must first
  // wait to see whether a sequence follows.
  d.timeOut(keys);
  return {keys.begin(), keys.end()};
}

TEST(KeyDecoder, KeysAndSequencesFromTheTerminal) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  };
  // The e acute is expected as 0x82 because it stands at index 2 of the upper half of the PC set:
  // 128 + 2 = 130. The row with "\xc3" and "a" apart needs two literals, as a hex escape takes
  // every hex digit after it and "\xc3a" would be one character.
  const Case cases[] = {
      {"plain letters", "ab", {'a', 'b'}},
      {"carriage return and line feed", "\r\n", {key::Enter, key::Enter}},
      {"delete and control-H", "\x7f\b", {key::Backspace, key::Backspace}},
      {"tab", "\t", {key::Tab}},
      {"cursor up, normal mode", "\033[A", {S}},
      {"cursor up, application mode", "\033OA", {S}},
      {"all four cursor keys in both forms", "\033[B\033[C\033[D\033OB\033OC\033OD", {S, S, S, S, S, S}},
      {"arrow between letters", "1\033[A2", {'1', S, '2'}},
      {"home and end", "\033[H\033[F\033OH\033OF", {S, S, S, S}},
      {"delete key", "\033[3~", {S}},
      {"page down with modifiers", "\033[6;5~", {S}},
      {"shifted cursor key", "\033[1;2A", {S}},
      {"function keys", "\033OP\033[15~\033[24~", {S, S, S}},
      {"old modifier form", "\033O2P", {S}},
      {"Linux console F1", "\033[[A", {S}},
      {"back tab", "\033[Z", {S}},
      {"keypad in application mode", "\033Oq\033Ok\033On\033OM", {'1', '+', '.', key::Enter}},
      {"focus in and out are no keys", "\033[I\033[O", {}},
      {"device attributes are no key", "\033[?62;4;22c", {}},
      {"cursor report between letters", "x\033[?12;40Ry", {'x', 'y'}},
      {"window title, ended by BEL", "\033]2;title\007z", {'z'}},
      {"colour answer, ended by ST", "\033]11;rgb:0000/0000/0000\033\\z", {'z'}},
      {"kitty answer", "\033_Gi=31;OK\033\\", {}},
      {"device control string", "\033P1$r0m\033\\", {}},
      {"escape alone", "\033", {E}},
      {"escape then a letter (alt)", "\033x", {E, 'x'}},
      {"two escapes", "\033\033", {E, E}},
      {"escape before a sequence", "\033\033[A", {E, S}},
      {"sequence cut by a control byte", "\033[1\r", {key::Enter}},
      {"escape inside a string starts a sequence", "\033]0;t\033[Az", {S, 'z'}},
      {"UTF-8 e acute", "\xc3\xa9", {0x82}},
      {"UTF-8 cut short by a letter",
       "\xc3"
       "a",
       {S, 'a'}},
      {"stray continuation byte", "\xa9", {S}},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, APauseEndsWhatWasHeld) {
  struct Case {
    const char* name;
    std::string bytes;
    // Indices into bytes, escape included; two entries make two pauses in one row.
    std::vector<size_t> pauses;
    std::vector<int> keys;
  };
  // In "\033[1;2a" index 2 is the 1, so the pause drops "\033[1" and the rest counts as typed.
  // After a lone escape the decoder still watches for an answer: "[?62;4;22c" vanishes, but "[?1x"
  // turns out to be none, and its held characters come out in order before the x.
  const Case cases[] = {
      {"escape key, then a bracket typed", "\033[", {0}, {E, '['}},
      {"sequence cut short is dropped", "\033[1;2a", {2}, {';', '2', 'a'}},
      {"string never ended is dropped", "\033]0;titlex", {8}, {'x'}},
      {"half a character", "\xc3\xa9", {0}, {S, S}},
      {"escape O then a pause", "\033Oa", {1}, {'a'}},
      // A late answer split by the pause: its rest is no key, whenever it comes.
      {"device attributes after a lone escape", "\033[?62;4;22cx", {0}, {E, 'x'}},
      {"device attributes after their start", "\033[?62;4;22cx", {3}, {'x'}},
      {"sixel registers after a lone escape", "\033[?1;0;256Sx", {0}, {E, 'x'}},
      {"kitty answer after a lone escape", "\033_Gi=31;OK\033\\x", {0}, {E, 'x'}},
      {"kitty answer after its start", "\033_Gi=31;OK\033\\x", {5}, {'x'}},
      {"kitty answer cut before its end", "\033_Gi=31;OK\033\\x", {12}, {'x'}},
      {"escape key, then letters", "\033ab", {0}, {E, 'a', 'b'}},
      {"escape key, then a bracket and letters", "\033[ab", {0}, {E, '[', 'a', 'b'}},
      {"escape key, then no answer after all", "\033[?1x", {0}, {E, '[', '?', '1', 'x'}},
      {"escape key, bracket, pause", "\033[?x", {0, 2}, {E, '[', '?', 'x'}},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes, true, c.pauses), c.keys) << c.name;
}

// With utf8 false the two bytes are not joined: each gives an S, where UTF-8 would give the single
// key 0x82.
TEST(KeyDecoder, BytesFromHalfUpOfATerminalWithoutUtf8) {
  EXPECT_EQ(keysOf("\xc3\xa9"
                   "a",
                   false),
            (std::vector<int>{S, S, 'a'}));
}

TEST(KeyDecoder, TheTerminalsAnswersAboutItself) {
  struct Case {
    const char* name;
    std::string bytes;
    bool attributes, sixel, kitty;
  };
  // Sixel needs a whole parameter 4, so "14;44" does not count, or a colour register answer with 0
  // as its second number. Kitty needs both the picture number 31 and OK. The flags are
  // independent: the register answer sets sixel while attributes stays false.
  const Case cases[] = {
      {"nothing", "abc", false, false, false},
      {"a VT340", "\033[?63;1;2;4;6;9;15;22c", true, true, false},
      {"no sixel", "\033[?62;22c", true, false, false},
      {"4 only as part of a number", "\033[?64;14;44c", true, false, false},
      {"4 last", "\033[?1;2;4c", true, true, false},
      {"secondary attributes are not primary", "\033[>41;379;0c", false, false, false},
      {"kitty, then attributes", "\033_Gi=31;OK\033\\\033[?62;c", true, false, true},
      {"kitty refusing", "\033_Gi=31;ENOTSUPPORTED:no\033\\\033[?62;c", true, false, false},
      {"an answer to another picture", "\033_Gi=7;OK\033\\", false, false, false},
      {"kitty answer ended by BEL", "\033_Gi=31;OK\007", false, false, true},
      {"typed between the answers", "x\033_Gi=31;OK\033\\y\033[?62;4cz", true, true, true},
      {"sixel colour registers", "\033[?1;0;256S", false, true, false},
      {"no sixel colour registers", "\033[?1;3;0S", false, false, false},
  };
  for (const Case& c : cases) {
    // One decoder for the whole row, as the flags must add up over several answers.
    KeyDecoder d(true);
    std::deque<int> keys;
    for (char b : c.bytes) d.feed(static_cast<unsigned char>(b), keys);
    EXPECT_EQ(d.replies().attributes, c.attributes) << c.name;
    EXPECT_EQ(d.replies().sixel, c.sixel) << c.name;
    EXPECT_EQ(d.replies().kitty, c.kitty) << c.name;
    // Only letters that the rows type may appear, so a digit or semicolon leaking from an answer
    // fails the row.
    for (int k : keys)
      EXPECT_TRUE(k == 'x' || k == 'y' || k == 'z' || k == 'a' || k == 'b' || k == 'c') << c.name;
  }
}

// The three queries go in back to back, so the end of one and the start of the next are covered
// too.
TEST(KeyDecoder, TheQueryItselfIsNoKeyWhenEchoedBack) {
  // A terminal that echoes what it does not understand must not type the question.
  EXPECT_EQ(keysOf(std::string(kKittyQuery) + std::string(kAttributesQuery) + std::string(kSixelQuery)),
            std::vector<int>{});
}

}  // namespace
}  // namespace drawbank
