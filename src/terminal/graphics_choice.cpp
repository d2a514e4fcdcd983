#include "terminal/graphics_choice.h"

namespace drawbank {

bool graphicsForced(const char* setting) {
  const std::string_view s = setting != nullptr ? setting : "";
  return s == "sixel" || s == "kitty" || s == "symbols";
}

bool insideTmux(char** environment) {
  for (char** e = environment; e != nullptr && *e != nullptr; ++e)
    if (std::string_view(*e).substr(0, 5) == "TMUX=") return true;
  return false;
}

std::string graphicsQuery(bool tmux) {
  if (!tmux) return std::string(kKittyQuery) + std::string(kAttributesQuery);
  // tmux answers the device attributes itself and keeps the outer terminal's answer to
  // them, so the outer one is asked what reaches back: the kitty query and the sixel registers.
  return throughTmux(std::string(kKittyQuery) + std::string(kSixelQuery));
}

GraphicsMethod decideGraphicsMethod(const char* setting, const TerminalReplies& replies, bool tmux,
                                    char** environment) {
  if (graphicsForced(setting)) return chooseGraphicsMethod(setting, environment);
  if (replies.kitty) return GraphicsMethod::Kitty;
  if (replies.sixel) return GraphicsMethod::Sixel;
  if (tmux || replies.attributes) return GraphicsMethod::Symbols;
  return chooseGraphicsMethod(setting, environment);
}

std::string throughTmux(std::string_view bytes) {
  std::string out = "\033Ptmux;";
  for (char c : bytes) {
    if (c == '\033') out.push_back('\033');  // every Escape inside is doubled
    out.push_back(c);
  }
  out.append("\033\\");
  return out;
}

}  // namespace drawbank
