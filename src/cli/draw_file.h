#pragma once
// drawbank's view of the draw file: draws with calendar dates, the draw line they are written
// as, and every problem a file can have, line by line.
#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/year_window.h"
#include "draws/draw_table.h"

namespace drawbank::cli {

using std::chrono::year_month_day;

// One draw as a result file gives it: the six numbers in their order, then the bonus.
struct Draw {
  year_month_day date;
  std::array<int, 6> numbers{};
  int bonus = 0;
};

// The same six numbers in any order and the same bonus.
bool sameNumbers(const Draw& a, const Draw& b);

// 2026-12-24.
std::string isoDate(const year_month_day& date);

// The ten fields of a draw line, the year as its two digits in `window`.
DrawRecord drawRecord(const Draw& d, const YearWindow& window);

// The draw line of the ten fields, CR LF included, exactly as the entry writes it.
std::string drawLine(const DrawRecord& fields);

struct Problem {
  int line = 0;      // counted from 1
  std::string what;  // kPlaceMark in it stands for FILE:LINE, which then comes nowhere else
};

// Where a problem's text names its own place.
constexpr const char* kPlaceMark = "\x01";

// "FILE:LINE: what", or the text with its place inside.
std::string problemLine(const std::string& file, const Problem& p);

struct FileDraw {
  int line = 0;
  DrawRecord fields{};  // as the line holds them
  Draw draw;            // the date in the window; numbers as whole numbers
  bool sound = false;   // no problem of its own (range, doubles, date)
};

struct DrawFileScan {
  std::vector<FileDraw> draws;    // the lines that hold a draw with a real date, in file order
  std::vector<Problem> problems;  // in line order
  int lineCount = 0;
  // Every line holds a draw with a real date that a draw line can hold: the file can be
  // written again with CR LF line ends and in date order without guessing.
  bool rewritable = true;
  bool lineEndsOrOrder = false;  // a problem that such a rewrite mends
  bool othersToMend = false;     // a problem that only a person can mend
  bool yearsWrap = false;        // two-digit years that start again: a window to set
};

DrawFileScan scanDrawFile(std::string_view bytes, const YearWindow& window);

// The scanned draws in date order (the earlier line first on a tie), as draw lines.
std::string rewrittenInDateOrder(const DrawFileScan& scan);

}  // namespace drawbank::cli
