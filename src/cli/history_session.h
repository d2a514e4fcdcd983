#pragma once
// A drawbank command over the folder's whole history: drawbank.db in one transaction, under the
// lock of the draw file that numpick's entry takes, with numbers2.dat as its view (the newest
// 1000 draws).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/draw_file.h"
#include "cli/drawbank_tool.h"
#include "cli/history_file.h"
#include "history/draw_history.h"
#include "history/merge.h"

namespace drawbank::cli {

// The database of the data folder `dir`; empty when this drawbank keeps none there.
std::string databaseOf(const ToolContext& context, const std::string& dir);
// True when the folder has a database for the commands to work on.
bool hasDatabase(const ToolContext& context, const std::string& dir);

history::HistoryDraw historyDraw(const Draw& d);
Draw toolDraw(const history::HistoryDraw& d);

// Notes whether the run's years window is the folder's stored one; true.
bool settleStoredYears(ToolContext& context, const std::string& dir);

class HistorySession {
 public:
  enum class Mode {
    Read,    // a database that is there; the view's new draws are taken in
    Write,   // the database, created from the view when there is none (said on out)
    DryRun,  // as Write, with nothing written
  };
  HistorySession(ToolContext& context, const std::string& dir, Mode mode);
  ~HistorySession();

  // What stands in the way: the view's problems, its draws that the database holds otherwise.
  // Nothing is written while there is any.
  const std::vector<std::string>& blocked() const { return blocked_; }
  // Tells `blocked` on err; kProblems.
  int tellBlocked();

  // The whole history after the view's new draws, oldest first.
  const std::vector<history::HistoryDraw>& draws() const { return draws_; }
  const DrawFileScan& view() const { return view_; }
  history::Database* database() { return db_.get(); }
  const std::string& databaseName() const { return path_; }
  const std::string& viewName() const { return shownView_; }

  // Keeps `added` (new dates) and the view's new draws, commits, and writes the view as the
  // newest 1000 when it differs. The view before and after are kept for the command's words.
  void commit(std::vector<history::HistoryDraw> added);
  std::vector<history::HistoryDraw> viewBefore, viewAfter;
  // Stores `value` under `key` with the commit.
  void putSetting(const std::string& key, const std::string& value) { settings_.emplace_back(key, value); }

 private:
  ToolContext& context_;
  Mode mode_;
  std::string path_, shownView_;
  std::unique_ptr<LockedDrawFile> lock_;
  DrawFileScan view_;
  std::unique_ptr<history::Database> db_;
  std::vector<history::HistoryDraw> draws_, fromView_;
  std::vector<std::string> blocked_;
  std::vector<std::pair<std::string, std::string>> settings_;
  bool wrote_ = false;
};

}  // namespace drawbank::cli
