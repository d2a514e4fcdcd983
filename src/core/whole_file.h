#pragma once
// Whole files of the data folder kept durably: a file put in place of another in one step, and
// the backup kept before a file is emptied or rewritten.
#include <string>
#include <string_view>

#include "core/devices.h"

namespace drawbank {

// The name of the backup of `name`: "numbers2.dat.bak".
std::string backupName(std::string_view name);

// Every rewrite keeps the rights of the file it replaces (mode, group, and owner where the
// process may), and a backup those of the file it backs up. A link named for the file is kept:
// the file it leads to is rewritten. A backup's own name is never followed.

// `bytes` become the contents of `name` in one step: written to a fresh file beside it, synced,
// renamed over `name`, the folder synced. A fault leaves `name` as it was.
void replaceWhole(Files& files, std::string_view name, std::string_view bytes);

// replaceWhole in two steps, for a caller with another file to put in place between them:
// `bytes` written to a fresh file beside `name` and synced (its name is returned), then
// `putFresh` renames that over `name` and syncs the folder. A fault of either removes the fresh
// file and leaves `name` as it was.
std::string writeFreshWhole(Files& files, std::string_view name, std::string_view bytes);
void putFresh(Files& files, const std::string& fresh, std::string_view name);

// `previous` becomes the backup of `name` in one step, as private as `name`.
void replaceBackup(Files& files, std::string_view name, std::string_view previous);

// `bytes` become the contents of `name` and `previous` those of its backup: both written and
// synced first, then `name` renamed into place, then the backup. A fault before the first rename
// leaves both as they were; after it, the new file is in place and the old backup stays.
void replaceWithBackup(Files& files, std::string_view name, std::string_view bytes,
                       std::string_view previous);

// What `from` holds, from its read position on, becomes the backup of its name, in place of the
// previous backup and in one step.
void keepBackup(Files& files, File& from);

}  // namespace drawbank
