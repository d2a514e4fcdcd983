#include "draws/initialize.h"

#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"
#include "draws/draw_table.h"

namespace drawbank {

void initializeDataFiles(Machine& m) {
  m.screen.clear();
  print(m.screen, {""});
  print(m.screen, {"Initialize data files"});
  print(m.screen, {""});
  print(m.screen, {"This option clears all of the data files for the winning Drawbank"});
  print(m.screen, {"numbers. Are you sure you want to do this ??? "});
  print(m.screen, {""});
  const std::string answer = inputText(m, "Are you sure you want to do this [Y]es or [N]o : ", QuestionMark::None);
  if (!isOneOf(answer, {"YES", "Yes", "yES", "Y", "y"})) return;
  OutputFile file(m.files, kDrawFile, FileAccess::Empty);
  file.close();
}

}  // namespace drawbank
