/*
 * Imports a list of draw results, from a named file or standard input, into the history of a data
 * folder. The source is read in full first, and its faults go into one report that the later steps
 * add to, so that a run can tell them together. Where the folder's history is kept in a database
 * the rows go there; otherwise the draw file is read, merged and replaced under one lock. On that
 * path a single refused row stops the whole import. The draw file writes years with two digits, so
 * dates are checked against the years window before the merge.
 */
#include <algorithm>
#include <istream>
#include <ostream>

#include "cli/commands.h"
#include "cli/draw_file.h"
#include "cli/draw_merge.h"
#include "cli/history_commands.h"
#include "cli/history_file.h"
#include "cli/history_session.h"
#include "cli/result_read.h"
#include "cli/stats_text.h"
#include "core/failure.h"

namespace drawbank::cli {
namespace {

// Standard input as a file that is only read.
class InputStreamFile : public File {
 public:
  explicit InputStreamFile(std::istream& in) : in_(in) {}
  size_t read(char* into, size_t size) override {
    in_.read(into, static_cast<std::streamsize>(size));
    // A short read at the end of the input sets the stream's fail and end flags too, so only `bad`
    // counts as a fault. The call after it reads nothing and gives 0, the sign of the end.
    if (in_.bad()) throw RuntimeFailure(name_ + ": cannot read");
    return static_cast<size_t>(in_.gcount());
  }
  size_t write(std::string_view) override { throw RuntimeFailure(name_ + ": cannot write"); }
  long long size() override { return 0; }
  void truncate(long long) override { throw RuntimeFailure(name_ + ": cannot write"); }
  void sync() override {}
  void lock() override {}
  bool created() const override { return false; }
  const std::string& name() const override { return name_; }
  void close() override {}

 private:
  std::istream& in_;
  std::string name_ = "standard input";
};

ResultRead readSource(const ImportOptions& options, const std::string& source, ToolContext& context,
                      const YearWindow& window) {
  const ReadOptions read{options.order, options.trustDates};
  if (options.file == "-") {
    InputStreamFile in(context.in);
    return readResults(in, source, window, read);
  }
  // Opened through ".", not through the `dir` of the history, so that a relative name does not
  // depend on where the draw file lies.
  std::unique_ptr<File> file = context.dataFolder(".").open(options.file, FileAccess::Read);
  ResultRead result = readResults(*file, source, window, read);
  file->close();
  return result;
}

// The key that groups these faults: adding, counting and summing up must all use this same text.
constexpr std::string_view kOutside = "dates outside the years of the window";

// Rows whose years the draw file's two digits cannot name in the window: told as one kind,
// with the window that takes them all.
// `hint` says what takes the dates when the faults are told one by one.
void refuseOutsideTheWindow(const std::vector<ResultRow>& rows, const std::vector<FileDraw>& history,
                            const YearWindow& window, const std::string& source, const std::string& shown,
                            FaultReport& faults, std::string& hint) {
  // 0 means no year seen yet. `low` and `high` span the dates of the history and the source
  // together, for the choice of a window; the other pair spans only the refused rows, for the
  // sentence about them.
  int low = 0, high = 0, outsideLow = 0, outsideHigh = 0;
  const auto widen = [](int& a, int& b, int y) {
    a = a ? std::min(a, y) : y;
    b = std::max(b, y);
  };
  for (const FileDraw& d : history) widen(low, high, static_cast<int>(d.draw.date.year()));
  const std::string years = std::to_string(window.first) + " to " + std::to_string(window.first + 99);
  for (const ResultRow& r : rows) {
    const int year = static_cast<int>(std::chrono::year_month_day{r.date()}.year());
    widen(low, high, year);
    if (window.holds(year)) continue;
    widen(outsideLow, outsideHigh, year);
    faults.add(kOutside, FaultWeight::Refuses, r.line,
               isoDate(std::chrono::year_month_day{r.date()}) + " is outside " + years +
                   ", the years that the draw file's two-digit years name");
  }
  const size_t n = faults.count(kOutside);
  if (n == 0) return hint.clear();
  // 0 when no window takes the whole span. With dates from 1998 to 2001 under the window 1900 to
  // 1999, the rows of 2000 and 2001 are refused and the hint names 1990, whose window runs to
  // 2089.
  const int first = windowFor(low, high);
  // A window is its first year and the 99 after it: 1900 to 1999 fit in one, 1900 to 2000 differ
  // by 100 and do not. A shorter span without a window lies outside the years that can be set.
  if (first)
    hint = "NUMPICK_YEARS=" + std::to_string(first) + " takes every date of " + source + " and " + shown +
           ", and numpick then shows them as they are";
  else if (high - low > 99)
    hint = "the dates span more than a hundred years, more than two-digit years can name";
  else
    hint = "the years " + std::to_string(low) + " to " + std::to_string(high) +
           " lie outside every window NUMPICK_YEARS can set (1000 to 9999)";
  // Fewer faults are told row by row, and the hint is left for the caller to print once after
  // them. Past this point the summary carries the hint, which is then cleared so that it is not
  // said twice.
  if (n < FaultReport::kGroupFrom) return;
  std::string sentence = counted(n) + " dates";
  sentence += outsideLow == outsideHigh
                  ? " of " + std::to_string(outsideLow)
                  : " from " + std::to_string(outsideLow) + " to " + std::to_string(outsideHigh);
  faults.setSummary(kOutside, sentence + " are outside " + years + "; " + hint);
  hint.clear();
}

// What the draw file becomes: the merged draws, the newest 1000 when asked; false when the
// history would hold more and the newest were not asked for.
bool keepNewest(std::vector<ResultRow>& merged, Merged& counts, const ImportOptions& options, size_t& leftOut,
                ToolContext& context) {
  leftOut = 0;
  const size_t most = static_cast<size_t>(DrawTable::kCapacity);
  if (merged.size() <= most) return true;
  leftOut = merged.size() - most;
  if (!options.keepLatest) {
    context.err << "drawbank: the history would hold " << merged.size() << " draws, more than the " << most
                << " that numpick holds; --keep-latest keeps the newest " << most << "\n";
    return false;
  }
  // The front of the list is dropped, so it has to be in date order, oldest first. A positive
  // `line` marks a row of the source, which was counted as imported and must be taken off again.
  // With 1003 draws and room for 1000, the first 3 go.
  for (size_t i = 0; i < leftOut; ++i)
    if (merged[i].line > 0) --counts.imported;
  merged.erase(merged.begin(), merged.begin() + static_cast<std::ptrdiff_t>(leftOut));
  return true;
}

}  // namespace

// Gives kFine, or kProblems with the reason on err. On the draw file a dry run passes the same
// checks and counts, and skips only the replacing.
int importResults(const std::string& dir, const ImportOptions& options, ToolContext& context) {
  const YearWindow window = context.settings.years;
  const std::string source = options.file == "-" ? std::string("standard input") : options.file;
  const std::string shown = shownDrawFile(dir);
  ResultRead results = readSource(options, source, context, window);
  if (!results.refused.empty()) {
    context.err << "drawbank: " << source << ": " << results.refused << "\n";
    return kProblems;
  }

  // Every good row into the whole history; numbers2.dat shows the newest of it.
  if (!databaseOf(context, dir).empty())
    return importIntoDatabase(dir, source, results.rows, results.faults, options.dryRun, context);

  // The history under the lock from its reading to its replacing.
  LockedDrawFile locked(context.dataFolder(dir));
  // An early return from here on leaves no new file behind: an empty draw file that the lock had
  // to create is removed again by its destructor.
  const DrawFileScan history = scanDrawFile(locked.bytes(), window);
  if (history.othersToMend) {
    results.faults.tell(context.err, source);
    context.err << "drawbank: " << shown << " has problems that drawbank check lists; nothing imported\n";
    return kProblems;
  }
  std::string hint;
  refuseOutsideTheWindow(results.rows, history.draws, window, source, shown, results.faults, hint);
  // These rows are in the fault report already, so dropping them cannot let the import through.
  // The merge still runs on the rest, with the same report to add to.
  std::erase_if(results.rows, [&](const ResultRow& r) {
    return !window.holds(static_cast<int>(std::chrono::year_month_day{r.date()}.year()));
  });
  // The merge works in place: before it `draws` is the rows of the source, after it the whole
  // history.
  std::vector<ResultRow>& draws = results.rows;
  Merged merged = mergeDraws(history.draws, draws, shown, source, results.faults);
  results.faults.tell(context.err, source);
  if (!hint.empty()) context.err << "drawbank: " << hint << "\n";
  if (const size_t refused = results.faults.refusedRows(); refused > 0) {
    context.err << "drawbank: " << counted(refused) << (refused == 1 ? " row" : " rows") << " of " << source
                << " cannot be imported; nothing written\n";
    return kProblems;
  }

  size_t leftOut = 0;
  if (!keepNewest(draws, merged, options, leftOut, context)) return kProblems;
  std::string text;
  // A line takes 33 bytes: ten fields of three characters (month, day, year, six numbers, bonus),
  // a space and the two bytes of the line end.
  text.reserve(draws.size() * 33);
  for (const ResultRow& r : draws) text += drawLine(drawRecord(r.draw(), window));
  // Equal text is not written, so an import that brings nothing new succeeds on a draw file that
  // cannot be written, and the old backup stays.
  if (!options.dryRun && text != locked.bytes()) locked.replace(text);
  context.out << "imported " << merged.imported << ", already there " << merged.alreadyThere << ", left out "
              << leftOut << (options.dryRun ? " (dry run: nothing written)" : "") << "\n";
  std::vector<Draw> view;
  for (const ResultRow& r : draws) view.push_back(r.draw());
  context.out << chartFitHint(view, context.settings.charts);
  return kFine;
}

}  // namespace drawbank::cli
