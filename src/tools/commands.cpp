/*
 * Carries out the export and check commands on a draw file: both scan its bytes and let the scan
 * decide what may be done. Results go to the context's output and remarks to its error stream, so
 * exported text stays free of messages. The return value tells whether problems remain, while
 * failed writes are thrown.
 */
#include "tools/commands.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "core/failure.h"
#include "tools/draw_file.h"
#include "tools/history_file.h"

namespace drawbank::tools {

std::string shownDrawFile(const std::string& dir) {
  if (dir.empty() || dir == ".") return std::string(kDrawFile);
  // Both "data" and "data/" lead to a single slash before the file name.
  return (dir.back() == '/' ? dir : dir + "/") + std::string(kDrawFile);
}

int listProblems(std::ostream& to, const std::string& file, const std::vector<Problem>& problems) {
  for (const Problem& p : problems) to << file << ":" << p.line << ": " << p.what << "\n";
  return static_cast<int>(problems.size());
}

// Only a remark: the caller goes on with the window it has.
void tellWindowProblem(const YearSetting& years, std::ostream& err) {
  if (!years.problem.empty()) err << "drawbank: " << years.problem << "\n";
}

int exportHistory(const std::string& dir, const ExportOptions& options, ToolContext& context) {
  tellWindowProblem(context.years, context.err);
  const DrawFileScan scan = scanDrawFile(readDrawFile(context.dataFolder(dir)), context.years.window);
  // Refused as a whole before the output is opened, so an earlier export file stays as it was.
  if (!scan.rewritable) {
    context.err << "drawbank: " << shownDrawFile(dir)
                << " holds lines that are not draws with real dates; drawbank check lists them\n";
    return kProblems;
  }
  std::ostringstream text;
  if (options.json) {
    text << "[";
    // Written before each draw and changed to a comma after the first, so no comma trails the last
    // one. No draws at all give "[]".
    const char* between = "\n";
    for (const FileDraw& d : scan.draws) {
      text << between << "  {\"date\": \"" << isoDate(d.draw.date) << "\", \"numbers\": [";
      for (size_t i = 0; i < 6; ++i) text << (i ? ", " : "") << d.draw.numbers[i];
      text << "], \"bonus\": " << d.draw.bonus << "}";
      between = ",\n";
    }
    text << (scan.draws.empty() ? "]\n" : "\n]\n");
  } else {
    text << "date,n1,n2,n3,n4,n5,n6,bonus\n";
    for (const FileDraw& d : scan.draws) {
      text << isoDate(d.draw.date);
      for (int n : d.draw.numbers) text << "," << n;
      text << "," << d.draw.bonus << "\n";
    }
  }
  if (options.output.empty()) {
    context.out << text.str();
    // Flushed before the test, because a buffered write may fail only when it is passed on.
    context.out.flush();
    if (!context.out) throw RuntimeFailure("standard output: cannot write");
    return kFine;
  }
  std::ofstream file(options.output, std::ios::binary | std::ios::trunc);
  file << text.str();
  // Closed before the test for the same reason: the last bytes may fail only here.
  file.close();
  if (!file) throw RuntimeFailure(options.output + ": cannot write");
  return kFine;
}

int checkHistory(const std::string& dir, bool fix, ToolContext& context) {
  tellWindowProblem(context.years, context.err);
  const std::string shown = shownDrawFile(dir);
  if (!fix) {
    const DrawFileScan scan = scanDrawFile(readDrawFile(context.dataFolder(dir)), context.years.window);
    return listProblems(context.out, shown, scan.problems) ? kProblems : kFine;
  }
  Files& files = context.dataFolder(dir);
  (void)readDrawFile(files);  // a missing file is named as such, not created
  LockedDrawFile file(files);
  // Scans the bytes of the locked file, so the decision and the rewrite rest on the same contents.
  const DrawFileScan scan = scanDrawFile(file.bytes(), context.years.window);
  // With line ends and order already right there is nothing to rewrite, and any other problems are
  // just listed.
  if (!scan.lineEndsOrOrder) return listProblems(context.out, shown, scan.problems) ? kProblems : kFine;
  if (!scan.rewritable) {
    listProblems(context.out, shown, scan.problems);
    context.err << "drawbank: nothing rewritten: the lines that are not draws with real dates need mending by hand "
                   "first\n";
    return kProblems;
  }
  const std::string text = rewrittenInDateOrder(scan);
  file.replace(text);
  context.err << "drawbank: " << shown << " rewritten with CR LF line ends in date order; the old one is "
              << shown << ".bak\n";
  // Scans the new text because sorting moves lines: the numbers listed must match the file as it
  // now stands, and mended problems must not be reported.
  const DrawFileScan after = scanDrawFile(text, context.years.window);
  return listProblems(context.out, shown, after.problems) ? kProblems : kFine;
}

}  // namespace drawbank::tools
