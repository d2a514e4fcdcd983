// drawbank on the real machine: the command line, standard streams, the settings, and the
// terminal's picture code for --png and --show.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#if defined(__GLIBCXX__)
#include <ext/stdio_sync_filebuf.h>
#else
#include <iostream>
#endif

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
#include "terminal/write_all.h"

extern char** environ;

namespace {

using namespace drawbank;

// Standard input, output and error as streams on the C library's own (what std::cin, std::cout
// and std::cerr are by default), made here rather than by <iostream>'s objects before main.
struct StandardStreams {
#if defined(__GLIBCXX__)
  __gnu_cxx::stdio_sync_filebuf<char> inBuffer{stdin}, outBuffer{stdout}, errBuffer{stderr};
  std::istream in{&inBuffer};
  std::ostream out{&outBuffer}, err{&errBuffer};
  StandardStreams() { err.setf(std::ios::unitbuf); }
#else
  std::istream& in = std::cin;
  std::ostream& out = std::cout;
  std::ostream& err = std::cerr;
#endif
};

// The chart on this terminal, in the form the charts of numpick take on it, below the text.
bool showOnTerminal(std::ostream& out, const Screen& screen, GraphicsForm form, std::string& why) {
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
  out << picture.show(screen, place, true) << std::flush;
  return static_cast<bool>(out);
}

}  // namespace

#if defined(DRAWBANK_VERSION_BEFORE_START)
namespace {

// The version asked alone, answered as runDrawbank answers it but before the program's own
// start-up (the command line's value checks, the C++ library's objects), which is most of what
// it would cost: the answer scripts ask most. Run by the loader ahead of every constructor.
void answerVersionBeforeStart(int argc, char** argv, char**) {
  if (argc != 2 || argv[1] == nullptr || std::string_view(argv[1]) != "--version") return;
  char line[cli::kVersionLine.size() + 1];
  std::memcpy(line, cli::kVersionLine.data(), cli::kVersionLine.size());
  line[cli::kVersionLine.size()] = '\n';
  if (writeAllTo(STDOUT_FILENO, std::string_view(line, sizeof line))) _exit(cli::kFine);
  (void)writeAllTo(STDERR_FILENO, "drawbank: standard output: cannot write\n");
  _exit(cli::kProblems);
}

using PreinitFunction = void (*)(int, char**, char**);
[[maybe_unused]] __attribute__((section(".preinit_array"), used)) const PreinitFunction gAnswerVersion =
    answerVersionBeforeStart;

}  // namespace
#endif

int main(int argc, char** argv) {
  using namespace drawbank;
  // The streams stay on the C library's (no buffers of their own): unsynced, each would have a
  // buffer allocated at start.
  StandardStreams standard;
  // One for each folder asked for, kept for the run: a command may hold files of two at once.
  std::map<std::string, std::unique_ptr<PosixFiles>> folders;
  std::unique_ptr<FilePrinterPort> printer;
  cli::ToolContext context{
      standard.out,
      standard.err,
      standard.in,
      // The folder's stored settings go in here, under the environment's.
      [](const std::string& dir) { return settingsForFolder(databaseIn(dir), environ); },
      [&folders, &standard](const std::string& dir) -> Files& {
        std::unique_ptr<PosixFiles>& folder = folders[dir];
        if (!folder)
          folder = std::make_unique<PosixFiles>(
              dir, std::function<int()>{}, [&standard](bool waiting, const std::string& name) {
                if (waiting)
                  standard.err << "drawbank: another program holds " << name << "; waiting for it\n"
                               << std::flush;
              });
        return *folder;
      },
      [](const Screen& screen, const std::string& file) { writeScreenPngNamed(screen, file); },
      {}};
  context.showPicture = [&context](const Screen& screen, std::string& why) {
    return showOnTerminal(context.out, screen, graphicsFormOf(context.settings.graphics), why);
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
    context.out.flush();
    return status;
  } catch (const std::exception& e) {
    context.err << "drawbank: " << e.what() << "\n";
    return cli::kProblems;
  }
}
