#pragma once
// The draw record, the draw table (the in-memory copy of the draw file) and the month names.
#include <array>
#include <string>
#include <string_view>

namespace drawbank {

struct Machine;

// The ten fields of a draw, in file order.
enum DrawField { Month = 1, Day, Year, First, Second, Third, Fourth, Fifth, Sixth, Bonus };
using DrawRecord = std::array<float, 10>;  // index 0 holds field 1 (the month)

constexpr std::string_view kDrawFile = "numbers2.dat";
// The layout of one draw line, followed by CR LF.
constexpr std::string_view kDrawLineTemplate = " ## ## ## ## ## ## ## ## ## ## ";

struct LastStoredDraw {
  DrawRecord fields{};  // the year as the four-digit year
  std::string monthName;
};

struct DrawTable {
  static constexpr int kCapacity = 1000;

  // Draw `number` (1 to the draw count) field `field` (1 to 10); 0 for draws not in use.
  float field(int number, int field) const;

  std::array<DrawRecord, kCapacity> draws{};
  int count = 0;
  LastStoredDraw last;
};

// The name of a month number (rounded ties to even); 0 and numbers outside 1 to 12 give "".
std::string_view monthName(float month);

// Clears and refills the table from the draw file. A missing file, or a file that ends
// inside a draw, is a run-time failure; so is a draw past the table's capacity.
void loadDrawTable(Machine& m, DrawTable& table);

}  // namespace drawbank
