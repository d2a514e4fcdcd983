// drawbank on the real machine: the command line, standard streams, the settings, and the
// terminal's picture code for --png and --show.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "cli/drawbank_tool.h"
#include "core/failure.h"
#include "core/screen.h"
#include "history/draw_history.h"
#include "main/load_settings.h"
#include "terminal/file_printer_port.h"
#include "terminal/graphics_choice.h"
#include "terminal/graphics_render.h"
#include "terminal/png_snapshot.h"
#include "terminal/posix_files.h"
#include "terminal/terminal_picture.h"
#include "terminal/terminal_question.h"

extern char** environ;

namespace {

using namespace drawbank;

// The chart on this terminal, in the form the charts of numpick take on it, below the text.
bool showOnTerminal(const Screen& screen, GraphicsForm form, std::string& why) {
  if (!::isatty(STDOUT_FILENO)) {
    why = "standard output is not a terminal";
    return false;
  }
  const TerminalSize size = terminalSize(STDOUT_FILENO, screen);
  if (size.rowCount > 0 && size.columnCount < Screen::kColumns) {
    why = "the terminal has fewer than 80 columns";
    return false;
  }
  PicturePlace place;
  place.rows = size.rowCount > 0 ? std::min(screen.rows(), size.rowCount - 1)
                                 : screen.rows();  // a row stays for the prompt
  place.cellWidth = size.cellWidth;
  place.cellHeight = size.cellHeight;
  place.inFlow = true;
  // The terminal is asked as numpick asks it, on the terminal of this process.
  const GraphicsChoice choice = chooseGraphics(form, environ, [](std::string_view query, int milliseconds) {
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return TerminalReplies{};
    const TerminalReplies replies = askTerminal(tty, query, milliseconds);
    ::close(tty);
    return replies;
  });
  // The terminal's own colour codes, as curses would find them.
  TerminalPicture picture(choice, choice.method == GraphicsMethod::Symbols
                                      ? SymbolCodes::ofTerminal(STDOUT_FILENO)
                                      : SymbolCodes{});
  std::cout << picture.show(screen, place, true) << std::flush;
  return static_cast<bool>(std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace drawbank;
  // The standard streams stay on the C library's (no sync_with_stdio(false)): unsynced, each of
  // the six would have a buffer allocated at start (120 KB), for --version too.
  // One for each folder asked for, kept for the run: a command may hold files of two at once.
  std::map<std::string, std::unique_ptr<PosixFiles>> folders;
  std::unique_ptr<FilePrinterPort> printer;
  cli::ToolContext context{
      std::cout,
      std::cerr,
      std::cin,
      // The folder's stored settings go in here, under the environment's.
      [](const std::string& dir) { return settingsForFolder(databaseIn(dir), environ); },
      [&folders](const std::string& dir) -> Files& {
        std::unique_ptr<PosixFiles>& folder = folders[dir];
        if (!folder)
          folder = std::make_unique<PosixFiles>(
              dir, std::function<int()>{}, [](bool waiting, const std::string& name) {
                if (waiting)
                  std::cerr << "drawbank: another program holds " << name << "; waiting for it\n"
                            << std::flush;
              });
        return *folder;
      },
      [](const Screen& screen, const std::string& file) { writeScreenPngNamed(screen, file); },
      {}};
  context.showPicture = [&context](const Screen& screen, std::string& why) {
    return showOnTerminal(screen, graphicsFormOf(context.settings.graphics), why);
  };
  context.database = [](const std::string& dir) { return databaseIn(dir); };
  context.printer = [&context, &printer](const std::string& dir) -> PrinterPort& {
    if (!printer)
      printer = std::make_unique<FilePrinterPort>(
          context.settings.printer.empty() ? dir + "/numpick.prn" : context.settings.printer);
    return *printer;
  };
  try {
    const int status = cli::runDrawbank(argc, argv, context);
    std::cout.flush();
    return status;
  } catch (const std::exception& e) {
    std::cerr << "drawbank: " << e.what() << "\n";
    return cli::kProblems;
  }
}
