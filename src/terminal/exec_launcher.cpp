#include "terminal/exec_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/failure.h"
#include "terminal/program_folder.h"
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
  // Beside the program's own file only: a program of that name planted in a data folder
  // must not run in its place.
  const std::string folder = programFolder();
  if (folder.empty()) return {};
  std::string beside = folder + "/" + name;
  if (isProgramFile(beside)) return beside;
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
