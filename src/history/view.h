#pragma once
// numbers2.dat as numpick's view of the history: its newest 1000 draws, one draw line each,
// rewritten whole after every change.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/devices.h"
#include "core/full_file_store.h"
#include "core/year_window.h"
#include "draws/draw_table.h"
#include "history/draw_history.h"
#include "history/merge.h"

namespace drawbank::history {

constexpr size_t kViewSize = DrawTable::kCapacity;

// The ten fields of the draw line, the year as its two digits in `window`.
DrawRecord viewRecord(const HistoryDraw& d, const YearWindow& window);
// The draw line, CR LF included, exactly as the entry writes it.
std::string viewLine(const HistoryDraw& d, const YearWindow& window);
// The draw file of a history held oldest first: its newest kViewSize draws.
std::string viewText(const std::vector<HistoryDraw>& all, const YearWindow& window);

// The draw of ten fields as a draw line holds them (a two-digit year, read in `window`); none
// when they make no sound draw: whole numbers, a real date, six numbers 1 to 49 that differ and
// a bonus that is none of them.
std::optional<HistoryDraw> drawOfRecord(const DrawRecord& fields, const YearWindow& window);

// `text` in the draw file's place in one step; what it held (`old`, when anything) becomes
// numbers2.dat.bak first.
void replaceView(Files& files, std::string_view old, std::string_view text);

// "numbers2.dat:12: 2025-11-19 is in drawbank.db with other numbers (1 2 3 4 5 6, bonus 7)";
// without the place at the front when `placed` is false.
std::string conflictText(const Conflict& c, std::string_view database, bool placed = true);

// The entry's room past 1000 draws in a folder with a database: the draw is kept in the
// database at `path` with the draw file's draws, and the draw file becomes the newest 1000.
class DatabaseRoom : public FullFileStore {
 public:
  DatabaseRoom(std::string path, YearWindow window) : path_(std::move(path)), window_(window) {}
  void storeInFull(Files& files, const std::array<float, 10>& fields) override;

 private:
  std::string path_;
  YearWindow window_;
};

}  // namespace drawbank::history
