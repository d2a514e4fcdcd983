#pragma once
// The commands over the folder's whole history in drawbank.db.
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/fault_report.h"
#include "cli/result_read.h"
#include "history/merge.h"

namespace drawbank::cli {

// drawbank years [YEAR]
int yearsCommand(const std::string& dir, const std::string& year, ToolContext& context);
// drawbank settings [KEY=VALUE ...]
int settingsCommand(const std::string& dir, const std::vector<std::string>& pairs, ToolContext& context);
// drawbank add DATE N1 N2 N3 N4 N5 N6 BONUS
int addCommand(const std::string& dir, const std::vector<std::string>& words, ToolContext& context);

// The rows of a result file (`source`) into the database: every one, whatever their number.
// The faults of the file and the conflicts with the history are told together. `rows` is used
// up: it is left empty, its room given back before the database is written.
int importIntoDatabase(const std::string& dir, const std::string& source, std::vector<ResultRow>& rows,
                       FaultReport& faults, bool dryRun, ToolContext& context);

int exportDatabase(const std::string& dir, const ExportOptions& options, ToolContext& context);
int statsOfDatabase(const std::string& dir, const StatsOptions& options, ToolContext& context);
int checkDatabase(const std::string& dir, bool fix, ToolContext& context);

// 3,622
std::string withThousands(size_t n);

}  // namespace drawbank::cli
