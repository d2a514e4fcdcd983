#pragma once
// Which form the graphics screen takes on this terminal. Unless NUMPICK_GRAPHICS forces one,
// the terminal itself is asked, once, before the first graphics screen; only a terminal that
// does not answer is judged by the environment. Inside tmux the questions, and the pictures,
// go to the terminal outside, which answers only when tmux lets them pass.
#include <string>
#include <string_view>

#include "terminal/graphics_render.h"
#include "terminal/key_decoder.h"

namespace drawbank {

// "sixel", "kitty" or "symbols": no question is asked.
bool graphicsForced(const char* setting);
bool insideTmux(char** environment);

// The questions as they are sent, and how long their answers are waited for (inside tmux
// no answer of tmux itself ends the wait).
std::string graphicsQuery(bool throughTmux);
constexpr int kQueryMs = 300;

// The form for what the terminal answered (nothing at all: `replies` all false).
GraphicsMethod decideGraphicsMethod(const char* setting, const TerminalReplies& replies, bool throughTmux,
                                    char** environment);

// Bytes for the terminal outside tmux, passed on by tmux as they are.
std::string throughTmux(std::string_view bytes);

}  // namespace drawbank
