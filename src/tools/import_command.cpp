/*
 * Merges a CSV file of results into the draw file, all or nothing. The result file is read and
 * parsed before the lock is taken, so slow standard input keeps no other program waiting. Under
 * the lock, the draws on file and the new rows meet in one map keyed by date, which sorts them and
 * brings repeats and conflicts to light. One bad row stops the whole import; otherwise the newest
 * draws that fit are written out as text and handed to LockedDrawFile::replace.
 */
#include <algorithm>
#include <fstream>
#include <istream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>

#include "core/failure.h"
#include "tools/commands.h"
#include "tools/draw_file.h"
#include "tools/history_file.h"
#include "tools/results_csv.h"

namespace drawbank::tools {
namespace {

using Days = std::chrono::sys_days;

std::string readResultBytes(const std::string& file, std::istream& in) {
  std::ostringstream bytes;
  if (file == "-") {
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::ifstream f(file, std::ios::binary);
  if (!f) throw RuntimeFailure(file + ": cannot open");
  bytes << f.rdbuf();
  if (f.bad()) throw RuntimeFailure(file + ": cannot read");
  return bytes.str();
}

int yearOf(const Draw& d) { return static_cast<int>(d.date.year()); }

// The NUMPICK_YEARS that names every year from `low` to `high`: a year ending in 0 where one
// will do. 0 when they span more than a hundred years.
int windowFor(int low, int high) {
  // A window runs from first to first + 99. The years 1955 to 2024 give 1950, which reaches 2049.
  // For 1987 to 2085 the round 1980 would end at 2079, so 1987 itself is taken.
  if (high - low > 99) return 0;
  int first = low - low % 10;
  if (first + 99 < high) first = low;
  return std::clamp(first, 1000, 9900);
}

}  // namespace

int importResults(const std::string& dir, const ImportOptions& options, ToolContext& context) {
  tellWindowProblem(context.years, context.err);
  const YearWindow window = context.years.window;
  const std::string source = options.file == "-" ? std::string("standard input") : options.file;
  const std::string shown = shownDrawFile(dir);
  const ResultFile results = readResultFile(readResultBytes(options.file, context.in), options.order, window);
  if (!results.refused.empty()) {
    context.err << "drawbank: " << source << ": " << results.refused << "\n";
    return kProblems;
  }
  for (const Problem& p : results.outOfStep)
    context.err << source << ":" << p.line << ": warning: " << p.what << "; imported by its date\n";

  // The history under the lock from its reading to its replacing.
  LockedDrawFile locked(context.dataFolder(dir));
  const std::string& current = locked.bytes();
  const DrawFileScan history = scanDrawFile(current, window);
  if (history.othersToMend) {
    context.err << "drawbank: " << shown << " has problems that drawbank check lists; nothing imported\n";
    return kProblems;
  }

  std::vector<Problem> bad = results.bad;
  // Years the draw file's two digits cannot hold in the window.
  int low = 0, high = 0;
  // A `low` of 0 stands for no year seen yet, so the first year sets it.
  auto span = [&](int y) {
    low = low ? std::min(low, y) : y;
    high = std::max(high, y);
  };
  bool outside = false;
  for (const FileDraw& d : history.draws) span(yearOf(d.draw));
  for (const ResultRow& r : results.rows) {
    span(yearOf(r.draw));
    if (!window.holds(yearOf(r.draw))) {
      outside = true;
      bad.push_back({r.line, isoDate(r.draw.date) + " is outside " + std::to_string(window.first) + " to " +
                                 std::to_string(window.first + 99) +
                                 ", the years that the draw file's two-digit years name"});
    }
  }

  // Merged by date: a date on file with the same numbers is skipped, with others a conflict.
  std::map<Days, std::pair<Draw, std::string>> byDate;  // the draw and where it comes from
  for (const FileDraw& d : history.draws)
    byDate.emplace(Days(d.draw.date), std::make_pair(d.draw, shown + ":" + std::to_string(d.line)));
  int alreadyThere = 0;
  std::map<Days, bool> fresh;  // dates this import adds
  for (const ResultRow& r : results.rows) {
    // Already listed in `bad` above.
    if (!window.holds(yearOf(r.draw))) continue;
    // emplace leaves an entry that is already there untouched, so `at` then points to the earlier
    // draw, whose place the conflict message names.
    auto [at, added] = byDate.emplace(Days(r.draw.date), std::make_pair(r.draw, source + ":" + std::to_string(r.line)));
    if (added) {
      fresh[Days(r.draw.date)] = true;
    } else if (sameNumbers(at->second.first, r.draw)) {
      // A row repeated inside the result file finds its date in `fresh` and is not counted as
      // already there.
      if (!fresh.count(Days(r.draw.date))) ++alreadyThere;
    } else {
      bad.push_back({r.line, isoDate(r.draw.date) + " is already there with other numbers (" + at->second.second + ")"});
    }
  }
  if (!bad.empty()) {
    // Problems of the parser, years outside the window and conflicts were added one group after
    // the other; sorting by line brings them back to file order.
    std::stable_sort(bad.begin(), bad.end(), [](const Problem& a, const Problem& b) { return a.line < b.line; });
    listProblems(context.err, source, bad);
    if (outside) {
      const int first = windowFor(low, high);
      if (first)
        context.err << "drawbank: NUMPICK_YEARS=" << first << " takes every date of " << source << " and " << shown
                    << ", and numpick then shows them as they are\n";
      else
        context.err << "drawbank: the dates span more than a hundred years, more than two-digit years can name\n";
    }
    context.err << "drawbank: " << bad.size() << (bad.size() == 1 ? " row" : " rows") << " of " << source
                << " cannot be imported; nothing written\n";
    return kProblems;
  }

  // The newest 1000 at most.
  std::vector<const Draw*> merged;
  // These are pointers into the map's entries, oldest first, so byDate must keep its entries while
  // `merged` is in use.
  for (const auto& [date, entry] : byDate) merged.push_back(&entry.first);
  int leftOut = 0;
  if (merged.size() > static_cast<size_t>(DrawTable::kCapacity)) {
    leftOut = static_cast<int>(merged.size()) - DrawTable::kCapacity;
    if (!options.keepLatest) {
      context.err << "drawbank: the history would hold " << merged.size() << " draws, more than the "
                  << DrawTable::kCapacity << " that numpick holds; --keep-latest keeps the newest "
                  << DrawTable::kCapacity << "\n";
      return kProblems;
    }
    // With 1003 draws and room for 1000, leftOut is 3 and the three oldest go, whether they were
    // on file or new.
    merged.erase(merged.begin(), merged.begin() + leftOut);
  }
  int imported = 0;
  std::string text;
  for (const Draw* d : merged) {
    // Counted after the trimming, so a new draw that was cut shows up as left out and not as
    // imported.
    if (fresh.count(Days(d->date))) ++imported;
    text += drawLine(drawRecord(*d, window));
  }

  // An import that changes no byte leaves the file and its backup alone. A dry run comes this far
  // too, with the lock and the checks.
  if (!options.dryRun && text != current) locked.replace(text);
  context.out << "imported " << imported << ", already there " << alreadyThere << ", left out " << leftOut
              << (options.dryRun ? " (dry run: nothing written)" : "") << "\n";
  return kFine;
}

}  // namespace drawbank::tools
