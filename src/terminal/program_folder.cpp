/*
 * Finds the folder of the running executable. It asks /proc first, then tries the path the program
 * was started by, then, where one is built in, an install folder. The last two only name a
 * candidate, so they count only when the file there has the same program headers as the process in
 * memory.
 */
#include "terminal/program_folder.h"

#include <elf.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace drawbank {
namespace {

// "/a/prog" gives "/a", "/prog" gives "/", and "prog" gives an empty string.
std::string folderOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : file.substr(0, slash);
}

std::string resolved(const char* path) {
  if (path == nullptr || *path == '\0') return {};
  char* real = ::realpath(path, nullptr);
  if (real == nullptr) return {};
  std::string r = real;
  std::free(real);
  return r;
}

// The path the program was started by, resolved while the current folder is still the one it
// was started in.
const std::string& startedAs() {
  // AT_EXECFN is the path given to execve and may be relative, so it is made absolute once and
  // kept.
  static const std::string path = resolved(reinterpret_cast<const char*>(getauxval(AT_EXECFN)));
  return path;
}

// Resolved at start-up, before main can change the current folder.
[[maybe_unused]] const std::string& gStartedAs = startedAs();

}  // namespace

bool isRunningProgram(const std::string& path) {
  const auto* loaded = reinterpret_cast<const ElfW(Phdr)*>(getauxval(AT_PHDR));
  const unsigned long count = getauxval(AT_PHNUM);
  // Without headers in memory there is nothing to compare; the upper limit bounds the table
  // allocated and read below.
  if (loaded == nullptr || count == 0 || count > 256) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ElfW(Ehdr) header;
  std::vector<ElfW(Phdr)> headers(count);
  const size_t size = sizeof(ElfW(Phdr)) * count;
  // The order matters: count and entry size are checked before the table is read, so both tables
  // compared have the same length.
  bool same =
      ::pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_phnum == count &&
      header.e_phentsize == sizeof(ElfW(Phdr)) &&
      ::pread(fd, headers.data(), size, static_cast<off_t>(header.e_phoff)) == static_cast<ssize_t>(size) &&
      std::memcmp(headers.data(), loaded, size) == 0;
  ::close(fd);
  return same;
}

std::string programFolder(bool useProc) {
  if (useProc) {
    char self[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the count.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) return folderOf(std::string(self, static_cast<size_t>(n)));
  }
  if (!startedAs().empty() && isRunningProgram(startedAs())) return folderOf(startedAs());
#ifdef DRAWBANK_INSTALL_BINDIR
  for (const char* name : {"numpick", "vidsel", "drawbank"}) {
    const std::string installed = std::string(DRAWBANK_INSTALL_BINDIR) + "/" + name;
    if (isRunningProgram(installed)) return DRAWBANK_INSTALL_BINDIR;
  }
#endif
  return {};
}

}  // namespace drawbank
