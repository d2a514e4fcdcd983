#include "draws/initialize.h"

#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"
#include "core/whole_file.h"
#include "draws/draw_table.h"

namespace drawbank {

void initializeDataFiles(Machine& m) {
  m.screen.clear();
  printLines(m.screen, {"", "Initialize data files", "",
                        "This option clears all of the data files for the winning Drawbank",
                        "numbers. Are you sure you want to do this ??? ", ""});
  const std::string answer =
      inputText(m, "Are you sure you want to do this [Y]es or [N]o : ", QuestionMark::None);
  if (!isOneOf(answer, {"YES", "Yes", "yES", "Y", "y"})) return;
  // Emptied under the lock, so that no draw appended meanwhile is lost unseen; what the file
  // held stays as its backup, on disk before the file is emptied. An empty file keeps the
  // backup of before, so that emptying twice does not throw the draws away after all.
  std::unique_ptr<File> file = m.files.open(kDrawFile, FileAccess::Append);
  file->lock();
  if (file->size() > 0) keepBackup(m.files, *file);
  file->truncate(0);
  file->sync();
  if (file->created()) m.files.syncFolder();
  file->close();
}

}  // namespace drawbank
