#pragma once
// Which form the graphics screen takes on this terminal. Unless the graphics setting names one,
// the terminal itself is asked, once, before the first graphics screen; only a terminal that
// does not answer is judged by the environment. Inside tmux the questions, and the pictures,
// go to the terminal outside, and only when tmux says it lets them pass.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/graphics_render.h"
#include "terminal/key_decoder.h"

namespace drawbank {

// The graphics setting (NUMPICK_GRAPHICS): a form named, or the terminal's own choice.
enum class GraphicsForm { Auto, Sixel, Kitty, Symbols };
// The setting's word for a form, and the form of a word ("auto", "sixel", "kitty", "symbols";
// none for any other word).
std::string_view graphicsFormWord(GraphicsForm form);
std::optional<GraphicsForm> graphicsFormNamed(std::string_view word);
// The form a setting asks for: empty or any word that names none is the terminal's own choice.
GraphicsForm graphicsFormOf(std::string_view setting);

bool insideTmux(char** environment);

// The questions as they are sent, and how long their answers are waited for (inside tmux
// no answer of tmux itself ends the wait).
std::string graphicsQuery(bool throughTmux);
constexpr int kQueryMs = 300;

// What the tmux server tells of itself: whether it passes sequences on to the terminal
// outside (allow-passthrough: on, all, or 1 where it is a flag), and how long it holds an Escape that comes
// from that terminal (escape-time), which delays the outer terminal's answers by as much.
struct TmuxPassage {
  bool passes = false;
  int escapeMs = 0;
};
TmuxPassage tmuxPassageFrom(std::string_view answer);  // "on 500"
// Asks the tmux server of this program (nothing passes when it cannot be asked).
TmuxPassage askTmux(char** environment);

// The form for what the terminal answered (nothing at all: `replies` all false). Inside tmux
// without an answer from outside, symbols: tmux itself shows no pixels.
GraphicsMethod decideGraphicsMethod(GraphicsForm form, const TerminalReplies& replies, bool throughTmux,
                                    char** environment);

// Sends a question to the terminal and gathers its answers for at most the given time.
using TerminalQuestion = std::function<TerminalReplies(std::string_view query, int milliseconds)>;

struct GraphicsChoice {
  GraphicsMethod method = GraphicsMethod::Symbols;
  bool tmux = false;  // pictures go to the terminal outside tmux
};
// The form for this terminal: unless `form` names one, the terminal is asked once through
// `ask` (none: judged by the environment alone).
GraphicsChoice chooseGraphics(GraphicsForm form, char** environment, const TerminalQuestion& ask);

// Bytes for the terminal outside tmux, passed on by tmux as they are.
std::string throughTmux(std::string_view bytes);

}  // namespace drawbank
