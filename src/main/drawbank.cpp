// drawbank on the real machine: the command line, standard streams, NUMPICK_YEARS, and the
// terminal's picture code for --png and --show.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "core/failure.h"
#include "core/screen.h"
#include "terminal/graphics_choice.h"
#include "terminal/graphics_render.h"
#include "terminal/png_snapshot.h"
#include "terminal/posix_files.h"
#include "terminal/screen_palette.h"
#include "terminal/terminal_question.h"
#include "tools/drawbank_tool.h"

extern char** environ;

namespace {

using namespace drawbank;

// The chart on this terminal, in the form the charts of numpick take on it, below the text.
bool showOnTerminal(const Screen& screen, std::string& why) {
  if (!::isatty(STDOUT_FILENO)) {
    why = "standard output is not a terminal";
    return false;
  }
  winsize ws{};
  int rows = screen.rows(), cellWidth = 8, cellHeight = screen.mode().cellHeight;
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) {
    if (ws.ws_col < Screen::kColumns) {
      why = "the terminal has fewer than 80 columns";
      return false;
    }
    rows = std::min(rows, ws.ws_row - 1);  // a row stays for the prompt after it
    if (ws.ws_xpixel >= ws.ws_col && ws.ws_ypixel >= ws.ws_row) {
      cellWidth = ws.ws_xpixel / ws.ws_col;
      cellHeight = ws.ws_ypixel / ws.ws_row;
    }
  }
  // The terminal is asked as numpick asks it, on the terminal of this process.
  const GraphicsChoice choice =
      chooseGraphics(std::getenv("NUMPICK_GRAPHICS"), environ, [](std::string_view query, int milliseconds) {
        const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (tty < 0) return TerminalReplies{};
        const TerminalReplies replies = askTerminal(tty, query, milliseconds);
        ::close(tty);
        return replies;
      });
  const auto picture = [&choice](const std::string& bytes) { return choice.tmux ? throughTmux(bytes) : bytes; };
  std::string out;
  switch (choice.method) {
    case GraphicsMethod::Sixel:
      out = picture(sixelPicture(screen, cellWidth, cellHeight, rows)) + "\n";
      break;
    case GraphicsMethod::Kitty:
      out = picture(kittyPicture(screen, rows)) + "\n";
      break;
    case GraphicsMethod::Symbols: {
      const auto cells = symbolCells(screen, SymbolSet::Blocks, rows);
      char colour[48];
      for (size_t i = 0; i < cells.size(); ++i) {
        const Rgb fg = paletteColour(screen.mode(), cells[i].fg), bg = paletteColour(screen.mode(), cells[i].bg);
        std::snprintf(colour, sizeof colour, "\033[38;2;%d;%d;%dm\033[48;2;%d;%d;%dm", fg.r, fg.g, fg.b, bg.r, bg.g,
                      bg.b);
        out += colour + cells[i].glyph;
        if ((i + 1) % Screen::kColumns == 0) out += "\033[0m\n";
      }
      break;
    }
  }
  std::cout << out << std::flush;
  return static_cast<bool>(std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace drawbank;
  std::ios::sync_with_stdio(false);
  std::unique_ptr<PosixFiles> folder;
  tools::ToolContext context{std::cout,
                             std::cerr,
                             std::cin,
                             yearSettingFromEnvironment(),
                             [&folder](const std::string& dir) -> Files& {
                               folder = std::make_unique<PosixFiles>(dir);
                               return *folder;
                             },
                             [](const Screen& screen, const std::string& file) { writeScreenPng(screen, file); },
                             showOnTerminal};
  try {
    const int status = tools::runDrawbank(argc, argv, context);
    std::cout.flush();
    return status;
  } catch (const std::exception& e) {
    std::cerr << "drawbank: " << e.what() << "\n";
    return tools::kProblems;
  }
}
