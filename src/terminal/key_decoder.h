#pragma once
// The bytes a terminal sends, as the machine's keys. A key press that arrives as an escape
// sequence (cursor keys in either form, function keys, the keypad) is one key; everything else
// that comes as a sequence (the terminal's answers to questions, focus reports, strings) is no
// key at all. A sequence is always taken whole: no byte of it is ever typed.
#include <deque>
#include <string>
#include <string_view>

namespace drawbank {

// What the terminal answered about itself, gathered from the sequences it sent.
struct TerminalReplies {
  bool attributes = false;  // its primary device attributes came
  bool sixel = false;       // sixel graphics: attribute 4, or sixel colour registers told
  bool kitty = false;       // it answered the kitty graphics query with OK
};

// What the terminal is asked about itself: the kitty graphics query (a picture of one pixel
// that is only checked, never shown) and the primary device attributes, which every terminal
// answers, so that their answer comes last.
constexpr int kKittyQueryId = 31;
constexpr std::string_view kKittyQuery = "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\";
constexpr std::string_view kAttributesQuery = "\033[c";
// The number of sixel colour registers: answered where sixel pictures are drawn.
constexpr std::string_view kSixelQuery = "\033[?1;1;0S";

class KeyDecoder {
 public:
  // `utf8`: bytes from 128 up are UTF-8 characters, shown as the PC character set's bytes;
  // otherwise each of them is a key that is no character.
  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}

  // One byte from the terminal; each key it completes is added to `keys`.
  void feed(unsigned char byte, std::deque<int>& keys);
  // Nothing came for a while: a lone Escape is the Escape key, the start of a character is
  // no character, and the start of a sequence is dropped. Bytes that come later and complete
  // the shape of a terminal's answer with it (ESC [ ? ... c, ESC _ G ... ESC \) are no keys.
  void timeOut(std::deque<int>& keys);
  // True while bytes of a sequence or character are held, waiting for the rest.
  bool waiting() const { return state_ != State::Ground || (late_ && lateBytes_.size() > lateFresh_); }

  const TerminalReplies& replies() const { return replies_; }

 private:
  enum class State { Ground, Escape, Csi, CsiLinux, Ss3, String, StringEscape, Utf8 };
  void ground(unsigned char byte, std::deque<int>& keys);
  void endCsi(unsigned char final, std::deque<int>& keys);
  void endString();

  bool utf8_;
  State state_ = State::Ground;
  std::string held_;  // the sequence's bytes after its introducer, up to a bound
  bool heldAll_ = true;
  char introducer_ = 0;
  int utf8Lead_ = 0;
  int utf8Need_ = 0;
  int utf8Following_[3] = {};
  int utf8Got_ = 0;
  TerminalReplies replies_;
  // After a time-out: what could still be the rest of a terminal's answer, from its introducer
  // on; the bytes from `lateFresh_` came after the time-out and are keys when it is none.
  bool late_ = false;
  std::string lateBytes_;
  size_t lateFresh_ = 0;
  void lateByte(unsigned char byte, std::deque<int>& keys);
};

}  // namespace drawbank
