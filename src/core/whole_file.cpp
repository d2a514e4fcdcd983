#include "core/whole_file.h"

#include <memory>

#include "core/failure.h"
#include "core/text_file.h"

namespace drawbank {
namespace {

// Writes a fresh file under a name of its own beside `name` with `fill`, then renames it over
// `name`. A stale fresh file of an earlier run is removed first (never followed).
template <typename Fill>
void putInPlace(Files& files, std::string_view name, Fill fill) {
  const std::string fresh = std::string(name) + ".part";
  files.remove(fresh);
  std::unique_ptr<File> file = files.open(fresh, FileAccess::Create);
  try {
    fill(*file);
    file->sync();
    file->close();
    files.rename(fresh, name);
  } catch (const RuntimeFailure&) {
    file.reset();
    try {
      files.remove(fresh);
    } catch (const RuntimeFailure&) {
      // The first fault is the one to report.
    }
    throw;
  }
  files.syncFolder();
}

}  // namespace

std::string backupName(std::string_view name) { return std::string(name) + ".bak"; }

void replaceWhole(Files& files, std::string_view name, std::string_view bytes) {
  putInPlace(files, name, [&](File& file) {
    size_t written = 0;
    writeAll(file, bytes, written);
  });
}

void keepBackup(Files& files, File& from) {
  putInPlace(files, backupName(from.name()), [&](File& file) {
    char block[16384];
    for (size_t n; (n = from.read(block, sizeof block)) > 0;) {
      size_t written = 0;
      writeAll(file, std::string_view(block, n), written);
    }
  });
}

}  // namespace drawbank
