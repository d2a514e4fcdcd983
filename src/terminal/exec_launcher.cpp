#include "terminal/exec_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/failure.h"
#include "terminal/terminal_session.h"

namespace drawbank {
namespace {

bool isProgramFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string findProgram(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  // Beside the program's own file first: a program of that name planted in a data folder
  // must not run in its place.
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::string beside = (self.parent_path() / name).string();
    if (isProgramFile(beside)) return beside;
  }
  std::string here = "./" + name;
  if (isProgramFile(here)) return here;
  return {};
}

void ExecLauncher::start(const std::string& name) {
  std::string path = findProgram(name);
  if (path.empty()) throw RuntimeFailure("cannot start " + name + ": no such program here");
  std::fflush(nullptr);
  session_.suspend();
  char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
  execv(path.c_str(), argv);
  int error = errno;
  session_.resume();
  throw RuntimeFailure("cannot start " + name + ": " + std::strerror(error));
}

}  // namespace drawbank
