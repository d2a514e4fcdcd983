#include "cli/history_file.h"

#include <cerrno>

#include "core/failure.h"
#include "core/text_file.h"
#include "core/whole_file.h"
#include "draws/draw_table.h"

namespace drawbank::cli {
namespace {

// Bounded as numpick's load is, so that a file it refuses is never called clean here.
std::string readWhole(File& file) {
  std::string bytes;
  char buffer[65536];
  for (std::size_t n; (n = file.read(buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, n);
    if (bytes.size() > kMostFileBytes) throw RuntimeFailure(fileFault(file.name(), EFBIG));
  }
  return bytes;
}

}  // namespace

std::string readDrawFile(Files& files) {
  std::unique_ptr<File> file = files.open(kDrawFile, FileAccess::Read);
  std::string bytes = readWhole(*file);
  file->close();
  return bytes;
}

std::string readDrawFileIfAny(Files& files) {
  try {
    return readDrawFile(files);
  } catch (const RuntimeFailure&) {
    return {};
  }
}

LockedDrawFile::LockedDrawFile(Files& files) : files_(files) {
  // Read only when it is there: the lock needs no write access, and a rewrite goes by name, so
  // that a folder on a read-only disk is read and checked as any other.
  try {
    file_ = files.open(kDrawFile, FileAccess::Read);
  } catch (const RuntimeFailure&) {
    file_ = files.open(kDrawFile, FileAccess::Append);
  }
  file_->lock();
  created_ = file_->created();
  bytes_ = readWhole(*file_);
}

LockedDrawFile::~LockedDrawFile() {
  try {
    if (!fresh_.empty()) files_.remove(fresh_);
  } catch (...) {
    // A fresh file left behind is removed by the next rewrite before it writes its own.
  }
  try {
    // Still under the lock: no other program has written to it. A replacing that failed after
    // its rename left the new text at the name, which stays.
    if (created_ && !replaced_ && file_->size() == 0 && files_.open(kDrawFile, FileAccess::Read)->size() == 0)
      files_.remove(kDrawFile);
    file_->close();
  } catch (...) {
    // The file is closed by its own destructor; nothing was written that could be lost.
  }
}

void LockedDrawFile::replace(std::string_view text) {
  // The backup holds what was read under this lock, the file as the entry last left it; the
  // backup before it goes only once the new file is in place.
  if (bytes_.empty()) {
    replaceWhole(files_, kDrawFile, text);
  } else {
    replaceWithBackup(files_, kDrawFile, text, bytes_);
  }
  replaced_ = true;
}

bool LockedDrawFile::prepare(std::string_view text) {
  if (!bytes_.empty()) return false;
  fresh_ = writeFreshWhole(files_, kDrawFile, text);
  return true;
}

void LockedDrawFile::replacePrepared() {
  const std::string fresh = std::move(fresh_);
  fresh_.clear();
  putFresh(files_, fresh, kDrawFile);
  replaced_ = true;
}

}  // namespace drawbank::cli
