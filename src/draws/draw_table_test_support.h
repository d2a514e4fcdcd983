#pragma once
// Filling a draw table in a test without a draw file.
#include "draws/draw_table.h"

namespace drawbank::testing {

// Puts a draw at the end of the table, as a load would (the year as the four-digit year).
inline void addDraw(DrawTable& table, const DrawRecord& d) { table.draw(++table.count) = d; }

}  // namespace drawbank::testing
