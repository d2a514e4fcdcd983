#pragma once
// A history and the rows of a result file merged by date, without files: a date already there
// with the same numbers is passed over, with other numbers it is a conflict.
#include <string_view>
#include <vector>

#include "tools/draw_file.h"
#include "tools/fault_report.h"
#include "tools/result_read.h"

namespace drawbank::tools {

struct Merged {
  std::vector<Draw> draws;  // every draw of both, in date order
  std::vector<bool> fresh;  // beside each draw: true when the rows brought it
  int imported = 0;         // dates the rows add
  int alreadyThere = 0;     // rows whose date and numbers the history holds
};

// `history` has one draw a date (as a draw file without problems does). A row whose date is
// in the history, or on an earlier row, with other numbers goes to `faults`, naming where the
// other is (`historyName`:LINE or `sourceName`:LINE).
Merged mergeDraws(const std::vector<FileDraw>& history, const std::vector<ResultRow>& rows,
                  std::string_view historyName, std::string_view sourceName, FaultReport& faults);

}  // namespace drawbank::tools
