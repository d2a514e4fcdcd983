#pragma once
// A history and the rows of a result file merged by date, without files: a date already there
// with the same numbers is passed over, with other numbers it is a conflict.
#include <cstddef>
#include <string_view>
#include <vector>

#include "cli/draw_file.h"
#include "cli/fault_report.h"
#include "cli/result_read.h"

namespace drawbank::cli {

struct Merged {
  size_t imported = 0;      // dates the rows add
  size_t alreadyThere = 0;  // rows whose date and numbers the history holds
};

// Merges in place: `rows` becomes every draw of both, one a date, in date order; a draw of the
// history has its line negated (-3: line 3 of the history), one of the rows keeps its own.
// `history` has one draw a date (as a draw file without problems does). A row whose date is in
// the history, or on an earlier row, with other numbers goes to `faults`, naming where the
// other is (`historyName`:LINE or `sourceName`:LINE).
Merged mergeDraws(const std::vector<FileDraw>& history, std::vector<ResultRow>& rows,
                  std::string_view historyName, std::string_view sourceName, FaultReport& faults);

// A draw of the history as a row: its line negated.
ResultRow historyRow(const FileDraw& d);

}  // namespace drawbank::cli
