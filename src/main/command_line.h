#pragma once
// What both programs settle before they take the terminal: --help, --version, and standard
// input and output that must be a terminal.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "drawbank_version.h"

namespace drawbank {

// The exit status of a program that ends here, or nothing when it is to run. The first of
// --help and --version decides; every other argument is ignored. Nothing but the standard
// streams is touched.
inline std::optional<int> settleCommandLine(int argc, char** argv, const char* program,
                                            std::string_view usage) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg != "--help" && arg != "--version") continue;
    if (arg == "--help")
      std::fwrite(usage.data(), 1, usage.size(), stdout);
    else
      std::printf("%s (Drawbank Package) %s\n", program, DRAWBANK_VERSION);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "%s: standard output: %s\n", program, std::strerror(errno));
      return 1;
    }
    return 0;
  }
  // Curses needs a terminal at both ends; without one it would poll or print escape codes.
  for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    if (::isatty(fd)) continue;
    std::fprintf(stderr, "%s: standard %s is not a terminal\n", program,
                 fd == STDIN_FILENO ? "input" : "output");
    return 1;
  }
  return std::nullopt;
}

}  // namespace drawbank
