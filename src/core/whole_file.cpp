/*
 * Replaces files by writing the new contents to a fresh file beside the target, syncing and
 * closing it, then renaming it over the target and syncing the folder. writeFresh and renameOver
 * are the two halves of that path; the public functions choose the target, the bytes and whose
 * rights are copied. Each half removes its fresh file on a RuntimeFailure and throws the failure
 * on.
 */
#include "core/whole_file.h"

#include <memory>
#include <optional>

#include "core/failure.h"
#include "core/text_file.h"

namespace drawbank {
namespace {

// The name is the same each time ("d.dat" gives "d.dat.part"), so a later run finds what an
// interrupted one left.
std::string freshName(std::string_view name) { return std::string(name) + ".part"; }

// Called inside catch blocks: the inner failure ends here, so the caller's bare throw still passes
// on the first one.
void removeQuietly(Files& files, const std::string& name) {
  try {
    files.remove(name);
  } catch (const RuntimeFailure&) {
    // The first fault is the one to report.
  }
}

// Writes a fresh file under a name of its own beside `name` with `fill`, synced and closed; it
// gets `rights` before its first byte. A stale fresh file of an earlier run is removed first
// (never followed).
template <typename Fill>
std::string writeFresh(Files& files, std::string_view name, Fill fill,
                       const std::optional<FileRights>& rights) {
  const std::string fresh = freshName(name);
  files.remove(fresh);
  std::unique_ptr<File> file = files.open(fresh, FileAccess::Create);
  try {
    // Set while the file is empty, so the contents never stand under other rights than the
    // target's.
    if (rights) file->takeRights(*rights);
    fill(*file);
    // Synced before any rename; otherwise a power cut could leave the final name on a file whose
    // bytes never reached the disk.
    file->sync();
    file->close();
  } catch (const RuntimeFailure&) {
    // The handle goes before the file it holds open is removed.
    file.reset();
    removeQuietly(files, fresh);
    throw;
  }
  return fresh;
}

// `fresh` renamed over `name` (and removed where that fails), the folder synced.
void renameOver(Files& files, const std::string& fresh, std::string_view name) {
  try {
    files.rename(fresh, name);
  } catch (const RuntimeFailure&) {
    removeQuietly(files, fresh);
    throw;
  }
  // Outside the try: after the rename nothing is left under the fresh name to remove.
  files.syncFolderOf(name);
}

// writeFresh, then renamed over `name`.
template <typename Fill>
void putInPlace(Files& files, std::string_view name, Fill fill, const std::optional<FileRights>& rights) {
  renameOver(files, writeFresh(files, name, fill, rights), name);
}

void fillWith(File& file, std::string_view bytes) {
  size_t written = 0;
  writeAll(file, bytes, written);
}

}  // namespace

std::string backupName(std::string_view name) { return std::string(name) + ".bak"; }

void replaceWhole(Files& files, std::string_view name, std::string_view bytes) {
  // Resolved first, since a rename over a link would replace the link itself. The fresh file also
  // lands in the target's own folder.
  const std::string target = files.linkTarget(name);
  putInPlace(
      files, target, [&](File& file) { fillWith(file, bytes); }, files.rightsOf(target));
}

std::string writeFreshWhole(Files& files, std::string_view name, std::string_view bytes) {
  const std::string target = files.linkTarget(name);
  return writeFresh(
      files, target, [&](File& file) { fillWith(file, bytes); }, files.rightsOf(target));
}

// `fresh` must come from writeFreshWhole for the same `name`; the link is resolved again here.
void putFresh(Files& files, const std::string& fresh, std::string_view name) {
  renameOver(files, fresh, files.linkTarget(name));
}

void replaceBackup(Files& files, std::string_view name, std::string_view previous) {
  putInPlace(
      files, backupName(name), [&](File& file) { fillWith(file, previous); }, files.rightsOf(name));
}

void replaceWithBackup(Files& files, std::string_view name, std::string_view bytes,
                       std::string_view previous) {
  const std::string backup = backupName(name);
  const std::string target = files.linkTarget(name);
  const std::optional<FileRights> rights = files.rightsOf(target);
  // Outside the try below, as writeFresh clears up after itself. Both fresh files exist before
  // either rename, so a full disk shows while both old files still stand.
  const std::string freshBackup = writeFresh(
      files, backup, [&](File& file) { fillWith(file, previous); }, rights);
  // Stays empty until the second writeFresh returns, which tells the handler whether there is a
  // second file to remove.
  std::string fresh;
  try {
    fresh = writeFresh(
        files, target, [&](File& file) { fillWith(file, bytes); }, rights);
    files.rename(fresh, target);
    // A link may lead to another folder; otherwise the sync at the end covers this rename too.
    if (target != name) files.syncFolderOf(target);
  } catch (const RuntimeFailure&) {
    if (!fresh.empty()) removeQuietly(files, fresh);
    removeQuietly(files, freshBackup);
    throw;
  }
  try {
    files.rename(freshBackup, backup);
  } catch (const RuntimeFailure&) {
    removeQuietly(files, freshBackup);
    // The new contents are already in place, so their rename is made durable although the backup
    // failed.
    files.syncFolder();
    throw;
  }
  files.syncFolder();
}

void keepBackup(Files& files, File& from) {
  putInPlace(
      files, backupName(from.name()),
      [&](File& file) {
        // Copied block by block, so memory use does not grow with the file; a read of 0 bytes ends
        // the copy.
        char block[16384];
        for (size_t n; (n = from.read(block, sizeof block)) > 0;) {
          size_t written = 0;
          writeAll(file, std::string_view(block, n), written);
        }
      },
      files.rightsOf(from.name()));
}

}  // namespace drawbank
