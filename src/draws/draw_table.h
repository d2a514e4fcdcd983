#pragma once
// The draw record, the draw table (the in-memory copy of the draw file) and the month names.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace drawbank {

struct Machine;

// The ten fields of a draw, in file order.
enum DrawField { Month = 1, Day, Year, First, Second, Third, Fourth, Fifth, Sixth, Bonus };

// Field number f (1 to 10) as a field, for loops over the fields.
constexpr DrawField fieldNumber(int f) { return static_cast<DrawField>(f); }

// A draw's fields, counted from 1 as every table of the system (TableTo): field f is
// record[f]. Only a DrawField names a field, so that no count from 0 slips in.
class DrawRecord {
 public:
  constexpr DrawRecord() = default;
  // The fields in file order: month, day, year, the six numbers, the bonus number.
  constexpr DrawRecord(std::initializer_list<float> inFileOrder) {
    size_t i = 0;
    for (float v : inFileOrder)
      if (i < fields_.size()) fields_[i++] = v;
  }
  constexpr float& operator[](DrawField f) { return fields_[static_cast<size_t>(f) - 1]; }
  constexpr float operator[](DrawField f) const { return fields_[static_cast<size_t>(f) - 1]; }
  bool operator==(const DrawRecord&) const = default;

  // The fields in file order, for reading, writing and field templates.
  float* begin() { return fields_.data(); }
  float* end() { return fields_.data() + fields_.size(); }
  const float* begin() const { return fields_.data(); }
  const float* end() const { return fields_.data() + fields_.size(); }
  const float* data() const { return fields_.data(); }
  static constexpr int size() { return 10; }
  void fill(float v) { fields_.fill(v); }

 private:
  std::array<float, 10> fields_{};
};

constexpr std::string_view kDrawFile = "numbers2.dat";
// The layout of one draw line, followed by CR LF.
constexpr std::string_view kDrawLineTemplate = " ## ## ## ## ## ## ## ## ## ## ";

struct LastStoredDraw {
  DrawRecord fields{};  // the year as the four-digit year
  std::string monthName;
  bool operator==(const LastStoredDraw&) const = default;
};

// Kept for the whole run: the load fills it, and each stored draw becomes its last stored draw
// until the next load.
struct DrawTable {
  static constexpr int kCapacity = 1000;

  // Draw `number` (1 to the draw count) field `field` (1 to 10); 0 for draws not in use.
  float field(int number, int field) const;

  // Draw `number`, 1 to kCapacity; those after the draw count hold only 0.
  DrawRecord& draw(int number) { return rows_[static_cast<size_t>(number - 1)]; }
  const DrawRecord& draw(int number) const { return rows_[static_cast<size_t>(number - 1)]; }

  int count = 0;
  LastStoredDraw last;
  bool operator==(const DrawTable&) const = default;

 private:
  std::array<DrawRecord, kCapacity> rows_{};
};

// The name of a month number (rounded ties to even); 0 and numbers outside 1 to 12 give "".
std::string_view monthName(float month);

// Clears and refills the table from the draw file. A missing file, or a file that ends
// inside a draw, is a run-time failure; so is a draw past the table's capacity.
void loadDrawTable(Machine& m, DrawTable& table);

}  // namespace drawbank
