/*
 * Exports a folder's draws as CSV or JSON, and checks its draw file or rewrites it in date order.
 * Export and check both scan the file's bytes first and let the scan's flags decide whether they
 * go on: a year wrap or a file that is not rewritable stops them before they write. Export text is
 * built whole in memory before any of it goes out. Refusals are told on err, while check lists its
 * problems on out.
 */
#include "cli/commands.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <system_error>

#include "cli/draw_file.h"
#include "cli/history_file.h"
#include "core/failure.h"
#include "core/whole_file.h"

namespace drawbank::cli {

std::string shownDrawFile(const std::string& dir) {
  if (dir.empty() || dir == ".") return std::string(kDrawFile);
  return (dir.back() == '/' ? dir : dir + "/") + std::string(kDrawFile);
}

int windowFor(int low, int high) {
  if (high - low > 99 || low < 1000 || high > 9999) return 0;
  int first = low - low % 10;
  // The year ending in 0 stays only if its hundred years reach `high`: 1987 to 2030 gives 1980,
  // but 1985 to 2084 gives 1985, as 1980 ends at 2079.
  if (first + 99 < high) first = low;
  // From 9950 a window would run past 9999; 9900 still covers every year up to there.
  return std::min(first, 9900);
}

int listProblems(std::ostream& to, const std::string& file, const std::vector<Problem>& problems) {
  for (const Problem& p : problems) to << problemLine(file, p) << "\n";
  return static_cast<int>(problems.size());
}

namespace {

// Why `output` may not be written by export, empty when it may: the draw file and its backup
// are kept only by their own rewrites, and a device or FIFO is no file to replace whole.
std::string refusedOutput(const std::string& dir, const std::string& output) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path out(output);
  for (const std::string& name :
       {std::string(kDrawFile), backupName(kDrawFile), std::string("drawbank.db")}) {
    const fs::path kept = fs::path(dir) / name;
    // Two existing paths are compared as files, which sees through links and other spellings.
    // equivalent fails when a path is missing, so a backup not made yet is matched by its resolved
    // path instead.
    const bool same = fs::exists(out, error) && fs::exists(kept, error)
                          ? fs::equivalent(out, kept, error)
                          : fs::weakly_canonical(out, error) == fs::weakly_canonical(kept, error);
    if (same)
      return name == "drawbank.db"
                 ? "that is the folder's database"
                 : "that is the draw file " + name + ", which only import and check --fix rewrite";
  }
  const fs::file_status st = fs::status(out, error);
  if (fs::exists(st) && !fs::is_regular_file(st))
    return fs::is_directory(st) ? "a folder, not a file" : "not a regular file; export replaces a file whole";
  return {};
}

}  // namespace

bool refusedForWrap(const DrawFileScan& scan, const std::string& shown, ToolContext& context) {
  if (!scan.yearsWrap) return false;
  for (const Problem& p : scan.problems)
    if (p.what.find(kPlaceMark) != std::string::npos)
      context.err << "drawbank: " << problemLine(shown, p) << "\n";
  return true;
}

int exportHistory(const std::string& dir, const ExportOptions& options, ToolContext& context) {
  const DrawFileScan scan = scanDrawFile(readDrawFile(context.dataFolder(dir)), context.settings.years);
  // Comes before the rewritable test: a wrap clears that flag too, and the general message would
  // hide the real reason.
  if (refusedForWrap(scan, shownDrawFile(dir), context)) return kProblems;
  if (!scan.rewritable) {
    context.err << "drawbank: " << shownDrawFile(dir)
                << " holds lines that are not draws with real dates; drawbank check lists them\n";
    return kProblems;
  }
  std::vector<Draw> draws;
  for (const FileDraw& d : scan.draws) draws.push_back(d.draw);
  return writeExport(dir, draws, options, context);
}

int writeExport(const std::string& dir, const std::vector<Draw>& draws, const ExportOptions& options,
                ToolContext& context) {
  std::ostringstream text;
  if (options.json) {
    text << "[";
    // Goes before each draw, so no comma follows the last one; without draws the text is "[]".
    const char* between = "\n";
    for (const Draw& d : draws) {
      text << between << "  {\"date\": \"" << isoDate(d.date) << "\", \"numbers\": [";
      for (size_t i = 0; i < 6; ++i) text << (i ? ", " : "") << d.numbers[i];
      text << "], \"bonus\": " << d.bonus << "}";
      between = ",\n";
    }
    text << (draws.empty() ? "]\n" : "\n]\n");
  } else {
    text << "date,n1,n2,n3,n4,n5,n6,bonus\n";
    for (const Draw& d : draws) {
      text << isoDate(d.date);
      for (int n : d.numbers) text << "," << n;
      text << "," << d.bonus << "\n";
    }
  }
  if (options.output.empty()) {
    context.out << text.str();
    // Buffered text may fail only when flushed, so the stream is tested after this.
    context.out.flush();
    if (!context.out) throw RuntimeFailure("standard output: cannot write");
    return kFine;
  }
  if (std::string why = refusedOutput(dir, options.output); !why.empty()) {
    context.err << "drawbank: " << options.output << ": " << why << "\n";
    return kProblems;
  }
  replaceWhole(context.dataFolder("."), options.output, text.str());
  return kFine;
}

int checkHistory(const std::string& dir, bool fix, ToolContext& context) {
  const std::string shown = shownDrawFile(dir);
  if (!fix) {
    const DrawFileScan scan = scanDrawFile(readDrawFile(context.dataFolder(dir)), context.settings.years);
    return listProblems(context.out, shown, scan.problems) ? kProblems : kFine;
  }
  Files& files = context.dataFolder(dir);
  (void)readDrawFile(files);  // a missing file is named as such, not created
  LockedDrawFile file(files);
  // Scans the bytes held under the lock, not those of the first read, which may have changed
  // since.
  const DrawFileScan scan = scanDrawFile(file.bytes(), context.settings.years);
  // Only bare LF line ends and dates out of order set this flag. A rewrite cannot mend repeated
  // dates or broken number rules, so the file then stays untouched.
  if (!scan.lineEndsOrOrder) return listProblems(context.out, shown, scan.problems) ? kProblems : kFine;
  // The new text is made from scan.draws alone, so a line that gave no draw would be lost.
  if (!scan.rewritable) {
    listProblems(context.out, shown, scan.problems);
    context.err
        << "drawbank: nothing rewritten: the lines that are not draws with real dates need mending by hand "
           "first\n";
    return kProblems;
  }
  const std::string text = rewrittenInDateOrder(scan);
  file.replace(text);
  context.err << "drawbank: " << shown << " rewritten with CR LF line ends in date order; the old one is "
              << shown << ".bak\n";
  // Sorting moves lines, so the remaining problems are listed with their line numbers in the new
  // text.
  const DrawFileScan after = scanDrawFile(text, context.settings.years);
  return listProblems(context.out, shown, after.problems) ? kProblems : kFine;
}

}  // namespace drawbank::cli
