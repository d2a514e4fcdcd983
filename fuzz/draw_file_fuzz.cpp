// Any bytes as the draw file: the load either fills the table by the item rules or fails
// into the error screen; it never crashes, never writes past the table, and a whole run
// that only looks at the entry screen leaves the file as it was.
#include <optional>
#include <vector>

#include "core/number_syntax.h"
#include "draws/draw_table.h"
#include "fuzz_support.h"
#include "numpick/numpick_state.h"

using namespace drawbank;

namespace {

bool isMonthName(std::string_view name) {
  for (int m = 0; m <= 12; ++m)
    if (name == monthName(static_cast<float>(m))) return true;
  return false;
}

// Loads the file; true when it loaded without a failure.
bool load(Machine& m, DrawTable& table) {
  try {
    loadDrawTable(m, table);
    return true;
  } catch (const RuntimeFailure&) {
    return false;
  }
}

// The items of the file by the item rules, read from the bytes in memory: blanks skipped;
// a number item runs to a blank, a comma or a CR; then blanks and one comma or one line end
// (CR, or CR LF) are passed over. The item's leading number is its value; a word reads 0.
// Nothing when the file ends inside a draw or the draws do not fit the table.
std::optional<std::vector<float>> referenceLoad(std::string_view bytes) {
  std::vector<float> items;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < bytes.size() && bytes[i] == ' ') ++i;
  };
  while (i < bytes.size()) {  // a draw starts wherever bytes are left
    if (items.size() == 10 * static_cast<size_t>(DrawTable::kCapacity)) return std::nullopt;
    for (int f = 0; f < 10; ++f) {
      skipBlanks();
      if (i == bytes.size()) return std::nullopt;
      size_t start = i;
      while (i < bytes.size() && bytes[i] != ' ' && bytes[i] != ',' && bytes[i] != '\r') ++i;
      NumberScan scan = scanNumber(bytes.substr(start, i - start));
      items.push_back(scan.found ? scan.value : 0.0f);
      skipBlanks();
      if (i < bytes.size() && bytes[i] == ',') {
        ++i;
      } else if (i < bytes.size() && bytes[i] == '\r') {
        ++i;
        if (i < bytes.size() && bytes[i] == '\n') ++i;
      }
    }
  }
  return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Rig& rig = fuzz::rig();
  std::string_view bytes = fuzz::asText(data, size);
  rig.write("numbers2.dat", bytes);
  rig.write("vidsel.dat", " 0 \r\n");

  auto tables = std::make_unique<DrawTable[]>(2);
  DrawTable& first = tables[0];
  DrawTable& second = tables[1];
  // A table that held draws before: the load must clear every row.
  for (int n = 1; n <= DrawTable::kCapacity; ++n) second.draw(n).fill(7.0f);
  second.count = DrawTable::kCapacity;

  auto m = rig.machine("");
  bool loaded = load(*m, first);
  FUZZ_CHECK(load(*m, second) == loaded);
  FUZZ_CHECK(first.count >= 0 && first.count <= DrawTable::kCapacity);
  std::optional<std::vector<float>> expected = referenceLoad(bytes);
  FUZZ_CHECK(loaded == expected.has_value());
  if (loaded) {
    FUZZ_CHECK(expected->size() == 10 * static_cast<size_t>(first.count));
    for (size_t k = 0; k < expected->size(); ++k) {
      // Item k of the file is field k % 10 + 1 of draw k / 10 + 1.
      const DrawField f = fieldNumber(static_cast<int>(k % 10) + 1);
      float want = (*expected)[k] + (f == Year ? 1900.0f : 0.0f);
      FUZZ_CHECK(first.draw(static_cast<int>(k / 10) + 1)[f] == want);
    }
  }
  if (loaded) {
    FUZZ_CHECK(second.count == first.count);
    for (int n = 1; n <= DrawTable::kCapacity; ++n) {
      for (int f = Month; f <= Bonus; ++f) {
        float a = first.draw(n)[fieldNumber(f)];
        float b = second.draw(n)[fieldNumber(f)];
        FUZZ_CHECK(a == b || (a != a && b != b));  // the same table (NaN never occurs, but compare safely)
        if (n > first.count) FUZZ_CHECK(a == 0.0f);
      }
    }
    if (first.count == 0) {
      FUZZ_CHECK(first.last.monthName.empty());
      for (float f : first.last.fields) FUZZ_CHECK(f == 0.0f);
    } else {
      FUZZ_CHECK(first.last.fields == first.draw(first.count));
    }
    FUZZ_CHECK(isMonthName(first.last.monthName));
    for (int f = 1; f <= 10; ++f) FUZZ_CHECK(first.field(first.count + 1, f) == 0.0f);
  }

  // The whole program: start-up, the entry screen with the last stored draw, month 0 back to
  // the menu, H, end. A file that does not load gives the error screen and status 1.
  auto state = std::make_unique<Numpick>();
  auto run = fuzz::runNumpickOn(*rig.machine("A\n0\nH\n  "), *state);
  FUZZ_CHECK(!run.keysRanOut);
  FUZZ_CHECK(run.status == (loaded ? 0 : 1));
  FUZZ_CHECK(rig.read("numbers2.dat") == bytes);
  return 0;
}
