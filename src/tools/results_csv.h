#pragma once
// Result files: RFC 4180 CSV, comma or semicolon, with or without a header row, one draw a row.
#include <string>
#include <string_view>
#include <vector>

#include "core/year_window.h"
#include "tools/draw_file.h"
#include "tools/result_dates.h"

namespace drawbank::tools {

struct ResultRow {
  int line = 0;  // where the row starts, counted from 1
  Draw draw;
};

struct ResultFile {
  std::vector<ResultRow> rows;    // the sound rows, in file order
  std::vector<Problem> bad;       // every row that is not a sound draw: what is wrong
  std::vector<Problem> outOfStep; // sound rows whose dates break the file's own order
  std::string refused;            // the file as a whole cannot be read: why (no rows then)
};

// Reads a result file. `order` says how dates whose day and month could be swapped are read;
// Unknown lets the rows decide, and refuses the file when none does. Two-digit years need an
// order, and fall into `window`.
ResultFile readResultFile(std::string_view bytes, DateOrder order, const YearWindow& window);

}  // namespace drawbank::tools
