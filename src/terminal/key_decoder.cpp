#include "terminal/key_decoder.h"

#include <curses.h>

#include <algorithm>
#include <string_view>

#include "core/devices.h"
#include "terminal/terminal_keyboard.h"
#include "terminal/text_grid.h"

namespace drawbank {

// Here rather than beside the keyboard: the decoder, which drawbank uses for its one question to
// the terminal, then needs nothing of curses but its key codes.
std::optional<int> translateKey(int k) {
  if (k == KEY_RESIZE) return std::nullopt;
  if (k == KEY_ENTER || k == '\r' || k == '\n') return key::Enter;
  if (k == KEY_BACKSPACE || k == 127 || k == 8) return key::Backspace;
  if (k >= 0 && k <= 255) return k;
  return key::Special;
}

int followingBytes(int lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

int typedCharacter(int lead, const int* following, int count) {
  int n = followingBytes(lead);
  if (n == 0 || count != n) return key::Special;
  unsigned code = static_cast<unsigned>(lead) & (0x7Fu >> (n + 1));
  for (int i = 0; i < n; ++i) {
    if ((following[i] & 0xC0) != 0x80) return key::Special;
    code = (code << 6) | (static_cast<unsigned>(following[i]) & 0x3Fu);
  }
  int b = pcByteOf(static_cast<wchar_t>(code));
  return b >= 128 ? b : key::Special;
}

namespace {

constexpr size_t kHeldMost = 256;  // enough for any answer looked at; longer ones are only skipped

bool isFinal(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool isParameterOrIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x3F; }

// The character a key of the numeric keypad stands for when the keypad sends sequences.
int keypadCharacter(unsigned char final) {
  if (final >= 'p' && final <= 'y') return '0' + (final - 'p');
  switch (final) {
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    case 'M':
      return key::Enter;
    default:
      return key::Special;
  }
}

// How far `s` (an introducer and what follows it) has the shape of a terminal's answer.
enum class Shape { Start, Whole, Other };
Shape answerShape(std::string_view s) {
  if (s.size() < 2) return s.empty() || s[0] == '[' || s[0] == '_' ? Shape::Start : Shape::Other;
  if (s[0] == '[') {
    // The device attributes or the sixel registers: ESC [ ? digits and semicolons, c or S.
    if (s[1] != '?') return Shape::Other;
    for (size_t i = 2; i < s.size(); ++i) {
      const char c = s[i];
      if ((c == 'c' || c == 'S') && i + 1 == s.size()) return Shape::Whole;
      if ((c < '0' || c > '9') && c != ';') return Shape::Other;
    }
    return Shape::Start;
  }
  if (s[0] == '_') {
    // The kitty graphics answer: ESC _ G ... ended by ESC backslash or BEL.
    if (s[1] != 'G') return Shape::Other;
    for (size_t i = 2; i < s.size(); ++i) {
      if (s[i] == 7) return i + 1 == s.size() ? Shape::Whole : Shape::Other;
      if (s[i] == 27) {
        if (i + 1 == s.size()) return Shape::Start;
        return s[i + 1] == '\\' && i + 2 == s.size() ? Shape::Whole : Shape::Other;
      }
    }
    return Shape::Start;
  }
  return Shape::Other;
}

}  // namespace

void KeyDecoder::lateByte(unsigned char b, std::deque<int>& keys) {
  lateBytes_.push_back(static_cast<char>(b));
  const Shape shape = answerShape(lateBytes_);
  if (shape == Shape::Start && lateBytes_.size() <= kHeldMost) return;
  const std::string fresh = lateBytes_.substr(std::min(lateFresh_, lateBytes_.size()));
  late_ = false;
  lateBytes_.clear();
  if (shape == Shape::Whole) return;  // a late answer: no keys
  for (char c : fresh) feed(static_cast<unsigned char>(c), keys);
}

void KeyDecoder::feed(unsigned char b, std::deque<int>& keys) {
  if (late_ && state_ == State::Ground) {
    lateByte(b, keys);
    return;
  }
  auto hold = [&] {
    if (held_.size() < kHeldMost)
      held_.push_back(static_cast<char>(b));
    else
      heldAll_ = false;
  };
  switch (state_) {
    case State::Ground:
      ground(b, keys);
      return;
    case State::Escape:
      held_.clear();
      heldAll_ = true;
      if (b == '[') {
        state_ = State::Csi;
      } else if (b == 'O') {
        state_ = State::Ss3;
      } else if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X') {
        introducer_ = static_cast<char>(b);
        state_ = State::String;
      } else if (b == 27) {
        keys.push_back(key::Escape);  // the first of two Escapes was a key of its own
      } else {
        keys.push_back(key::Escape);
        state_ = State::Ground;
        ground(b, keys);
      }
      return;
    case State::Csi:
      if (held_.empty() && b == '[') {
        state_ = State::CsiLinux;  // the Linux console's function keys: ESC [ [ A
      } else if (isParameterOrIntermediate(b)) {
        hold();
      } else if (isFinal(b)) {
        endCsi(b, keys);
      } else {
        state_ = State::Ground;  // cut short by something that belongs to no sequence
        ground(b, keys);
      }
      return;
    case State::CsiLinux:
      state_ = State::Ground;
      if (isFinal(b))
        keys.push_back(key::Special);
      else
        ground(b, keys);
      return;
    case State::Ss3:
      if (isParameterOrIntermediate(b)) {
        hold();  // a modifier, in the older form: ESC O 2 P
      } else if (isFinal(b)) {
        state_ = State::Ground;
        keys.push_back(held_.empty() ? keypadCharacter(b) : key::Special);
      } else {
        state_ = State::Ground;
        ground(b, keys);
      }
      return;
    case State::String:
      if (b == 7) {
        endString();
      } else if (b == 27) {
        state_ = State::StringEscape;
      } else {
        hold();
      }
      return;
    case State::StringEscape:
      endString();
      if (b != '\\') {
        // An Escape that does not end the string starts a new sequence.
        state_ = State::Escape;
        feed(b, keys);
      }
      return;
    case State::Utf8:
      if (b >= 0x80 && b <= 0xBF) {
        utf8Following_[utf8Got_++] = b;
        if (utf8Got_ == utf8Need_) {
          state_ = State::Ground;
          keys.push_back(typedCharacter(utf8Lead_, utf8Following_, utf8Got_));
        }
      } else {
        state_ = State::Ground;
        keys.push_back(typedCharacter(utf8Lead_, utf8Following_, utf8Got_));  // cut short: none
        ground(b, keys);
      }
      return;
  }
}

void KeyDecoder::ground(unsigned char b, std::deque<int>& keys) {
  if (b == 27) {
    state_ = State::Escape;
    return;
  }
  if (b >= 128) {
    const int need = utf8_ ? followingBytes(b) : 0;
    if (need == 0) {
      keys.push_back(key::Special);
      return;
    }
    utf8Lead_ = b;
    utf8Need_ = need;
    utf8Got_ = 0;
    state_ = State::Utf8;
    return;
  }
  std::optional<int> k = translateKey(b);
  keys.push_back(k ? *k : key::Special);
}

void KeyDecoder::endCsi(unsigned char final, std::deque<int>& keys) {
  state_ = State::Ground;
  const std::string_view p(held_);
  if (!p.empty() && p[0] == '?' && final == 'c') {
    // The primary device attributes: ESC [ ? 62 ; 4 ; 22 c, 4 for sixel graphics.
    replies_.attributes = true;
    size_t at = 1;
    while (at <= p.size()) {
      size_t end = p.find(';', at);
      if (end == std::string_view::npos) end = p.size();
      if (p.substr(at, end - at) == "4") replies_.sixel = true;
      at = end + 1;
    }
    return;
  }
  if (p.substr(0, 5) == "?1;0;" && final == 'S') {
    // The number of sixel colour registers, answered with success: a terminal that draws sixel.
    replies_.sixel = true;
    return;
  }
  const bool privateForm = !p.empty() && (p[0] == '<' || p[0] == '=' || p[0] == '>' || p[0] == '?');
  bool intermediates = false;
  for (char c : p) intermediates = intermediates || (c >= 0x20 && c <= 0x2F);
  // Cursor, editing and function keys, with or without modifiers; everything else that comes
  // as a control sequence (answers, reports) is no key.
  if (!privateForm && !intermediates &&
      std::string_view("ABCDEFGHPQRSZ~u").find(static_cast<char>(final)) != std::string_view::npos)
    keys.push_back(key::Special);
}

void KeyDecoder::endString() {
  state_ = State::Ground;
  // The answer to the kitty graphics query: ESC _ G i=31 ; OK ESC backslash.
  const std::string_view s(held_);
  if (introducer_ == '_' && heldAll_ && s.substr(0, 1) == "G") {
    const size_t semicolon = s.find(';');
    if (semicolon != std::string_view::npos && s.substr(semicolon + 1) == "OK") {
      const std::string_view keys = s.substr(1, semicolon - 1);
      if (("," + std::string(keys) + ",").find(",i=" + std::to_string(kKittyQueryId) + ",") !=
          std::string::npos)
        replies_.kitty = true;
    }
  }
}

void KeyDecoder::timeOut(std::deque<int>& keys) {
  if (late_ && lateBytes_.size() > lateFresh_) {
    // The start of an answer that stopped short again: what came after the first pause was typed.
    const std::string fresh = lateBytes_.substr(lateFresh_);
    late_ = false;
    lateBytes_.clear();
    for (char c : fresh) feed(static_cast<unsigned char>(c), keys);
  }
  if (state_ == State::Escape) keys.push_back(key::Escape);
  if (state_ == State::Utf8) keys.push_back(key::Special);
  // What was held, as the start of an answer whose rest may still come.
  std::string start;
  if (state_ == State::Csi && heldAll_) start = "[" + held_;
  if ((state_ == State::String || state_ == State::StringEscape) && heldAll_ && introducer_ == '_')
    start = "_" + held_ + (state_ == State::StringEscape ? "\033" : "");
  if (state_ == State::Escape || (!start.empty() && answerShape(start) == Shape::Start)) {
    late_ = true;
    lateBytes_ = start;
    lateFresh_ = start.size();
  }
  state_ = State::Ground;  // a sequence cut short answers nothing
}

}  // namespace drawbank
