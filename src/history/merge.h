#pragma once
// Bringing draws into a history: by date, a date already there with the same numbers taken as
// the same draw, with other numbers as a conflict. Pure: no files.
#include <string>
#include <vector>

#include "history/draw_history.h"

namespace drawbank::history {

// The same six numbers in any order and the same bonus.
bool sameNumbers(const HistoryDraw& a, const HistoryDraw& b);

// A draw offered to the history, with where it comes from ("results.csv:12").
struct Incoming {
  HistoryDraw draw;
  std::string place;
  int line = 0;  // of its file, where it has one
};

struct Conflict {
  std::string place;  // of the offered draw
  int line = 0;       // of the offered draw
  HistoryDraw offered;
  HistoryDraw there;       // the draw of the same date already held
  std::string therePlace;  // empty: the history's own; else the offered draw met before
};

struct Merge {
  std::vector<HistoryDraw> added;   // dates new to the history, oldest first
  int alreadyThere = 0;             // offered draws that the history holds as they are
  int repeated = 0;                 // offered draws that an earlier offered one brought already
  std::vector<Conflict> conflicts;  // in the order offered
};

// What `offered` adds to `history` (any order in both).
Merge mergeDraws(const std::vector<HistoryDraw>& history, const std::vector<Incoming>& offered);

// The whole history with `added`, oldest first.
std::vector<HistoryDraw> merged(const std::vector<HistoryDraw>& history,
                                const std::vector<HistoryDraw>& added);
// The same for additions no longer needed: an empty history takes them as they are where they
// are in order, with no copy (`added` is then empty); otherwise `added` stays as it was.
std::vector<HistoryDraw> merged(const std::vector<HistoryDraw>& history, std::vector<HistoryDraw>&& added);

// The newest `count` draws of a history held oldest first: all of them when fewer.
std::vector<HistoryDraw> newest(const std::vector<HistoryDraw>& history, size_t count);

}  // namespace drawbank::history
