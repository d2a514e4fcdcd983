#pragma once
// Key presses from the real terminal, one at a time, waiting without using the processor.
#include <deque>
#include <optional>
#include <string_view>

#include "core/devices.h"
#include "terminal/key_decoder.h"

namespace drawbank {

class TerminalSession;
class TerminalDisplay;

class TerminalKeyboard : public Keyboard {
 public:
  TerminalKeyboard(TerminalSession& session, TerminalDisplay& display)
      : session_(session), display_(display) {}
  // Resizes, a continue after a stop and Control-L are handled here (the display redraws); a
  // stop signal or a terminal that is gone throws ProgramStop.
  int next() override;
  bool stopRequested() override;
  bool keyWaiting() override;

  // Sends `query` to the terminal and gathers its answers for at most `milliseconds`, or until
  // its device attributes come. Keys typed meanwhile are kept for next(), in order.
  TerminalReplies ask(std::string_view query, int milliseconds);

 private:
  void wait();
  bool inputWithin(int milliseconds);
  KeyDecoder& decoder();
  void take(int cursesKey);
  TerminalSession& session_;
  TerminalDisplay& display_;
  std::optional<KeyDecoder> decoder_;
  std::deque<int> keys_;
  bool redrawPending_ = false;
};

// A curses key code as the machine's key: a byte, key::Enter, key::Backspace or key::Special;
// nothing for a resize.
std::optional<int> translateKey(int cursesKey);

// A character typed in a UTF-8 terminal (its lead byte, then the bytes that follow it) as the
// byte of the PC character set that the screen shows for it; key::Special when it has none.
int typedCharacter(int leadByte, const int* following, int count);
// How many bytes follow a UTF-8 lead byte; 0 for a byte that leads no sequence.
int followingBytes(int leadByte);

}  // namespace drawbank
