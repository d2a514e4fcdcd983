/*
 * Fills a table from the draw file and answers lookups by draw and field number. A load clears the
 * table first, then reads one draw at a time into the next free row, and last copies the final row
 * and its month name.
 */
#include "draws/draw_table.h"

#include <string>

#include "core/failure.h"
#include "core/machine.h"
#include "core/value.h"

namespace drawbank {
namespace {
constexpr std::string_view kMonthNames[13] = {"",        "January",  "February", "March",  "April",
                                              "May",     "June",     "July",     "August", "September",
                                              "October", "November", "December"};
}  // namespace

float DrawTable::field(int number, int f) const {
  if (number < 1 || number > count || f < 1 || f > 10) return 0.0f;
  return draw(number)[fieldNumber(f)];
}

std::string_view monthName(float month) {
  // Ties go to the even number: 12.5 gives 12, December, while 0.5 gives 0 and the empty name.
  long long i = roundIndex(month);
  return i >= 0 && i <= 12 ? kMonthNames[i] : std::string_view();
}

void loadDrawTable(Machine& m, DrawTable& table) {
  table.count = 0;
  for (int n = 1; n <= DrawTable::kCapacity; ++n) table.draw(n).fill(0.0f);
  table.last = LastStoredDraw{};
  InputFile file(m.files, kDrawFile);
  while (!file.atEnd()) {
    // Tested only while the file still holds something, so exactly 1000 draws load and a 1001st
    // fails.
    if (table.count == DrawTable::kCapacity)
      throw RuntimeFailure(std::string(kDrawFile) + ": more than " + std::to_string(DrawTable::kCapacity) +
                           " draws, the most the table has room for");
    DrawRecord& d = table.draw(table.count + 1);
    // Nearly every draw is a line as the program writes it; any other is read item by item.
    if (!file.readFixedLine(d.begin(), DrawRecord::size())) {
      for (float& f : d) {
        if (file.atEnd())
          throw RuntimeFailure(std::string(kDrawFile) + ": the file ends inside draw " +
                               std::to_string(table.count + 1) + " (a draw is ten numbers)");
        f = file.readNumber();
      }
    }
    d[Year] = m.settings.years.fullYear(d[Year]);
    // Counted only once the draw is whole, so a failure inside a draw leaves it outside the count.
    ++table.count;
  }
  file.close();
  if (table.count > 0) {
    table.last.fields = table.draw(table.count);
    table.last.monthName = std::string(monthName(table.last.fields[Month]));
  }
}

}  // namespace drawbank
