#pragma once
// drawbank's four commands, each given its options once the command line is read.
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/draw_file.h"
#include "cli/drawbank_tool.h"
#include "cli/result_dates.h"

namespace drawbank::cli {

struct ImportOptions {
  std::string file;  // "-": standard input
  DateOrder order = DateOrder::Unknown;
  bool dryRun = false;
  bool keepLatest = false;
  bool trustDates = false;  // rows out of step with their neighbours taken by their dates
};

struct ExportOptions {
  bool json = false;
  std::string output;  // empty: standard output
  bool view = false;   // numbers2.dat rather than the database
};

struct StatsOptions {
  std::optional<std::chrono::year_month> from, to;
  bool withBonus = false;
  std::string png;
  bool show = false;
  bool view = false;  // numbers2.dat rather than the database
};

int importResults(const std::string& dir, const ImportOptions& options, ToolContext& context);
int exportHistory(const std::string& dir, const ExportOptions& options, ToolContext& context);
int checkHistory(const std::string& dir, bool fix, ToolContext& context);
int historyStats(const std::string& dir, const StatsOptions& options, ToolContext& context);

// `draws` as CSV or JSON, to the output of `options`.
int writeExport(const std::string& dir, const std::vector<Draw>& draws, const ExportOptions& options,
                ToolContext& context);
// The counts of the draws of `all` in the months of `options`, with the chart when asked.
int statsOf(const std::vector<Draw>& all, const StatsOptions& options, ToolContext& context);
// Tells the wrap of two-digit years of `scan` on err: true when there is one.
bool refusedForWrap(const DrawFileScan& scan, const std::string& shown, ToolContext& context);

// The first year of the window (1000 to 9900) that names every year from `low` to `high`, a
// year ending in 0 where one will do; 0 when no window does (more than a hundred years, or years
// before 1000 or after 9999).
int windowFor(int low, int high);

// The draw file's name as messages show it: numbers2.dat, or DIR/numbers2.dat.
std::string shownDrawFile(const std::string& dir);

// Lists `problems` as "FILE:LINE: what"; the number listed.
int listProblems(std::ostream& to, const std::string& file, const std::vector<Problem>& problems);

}  // namespace drawbank::cli
