/*
 * Counts how often each number was drawn in a span of months and prints the counts beside what
 * chance would give. The draw file is read without a lock: LockedDrawFile::replace swaps files by
 * a rename, so an open descriptor keeps reading the version it began with. The whole file must
 * scan without problems before the months are picked out, even where the problem lies outside the
 * span. The text comes first; a chart, if asked for, is drawn from the same DrawStats.
 */
#include <cstdio>
#include <ostream>

#include "core/screen.h"
#include "tools/commands.h"
#include "tools/draw_stats.h"
#include "tools/history_file.h"
#include "tools/stats_chart.h"

namespace drawbank::tools {
namespace {

std::string monthText(const std::chrono::year_month& ym) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u", static_cast<int>(ym.year()), static_cast<unsigned>(ym.month()));
  return text;
}

}  // namespace

int historyStats(const std::string& dir, const StatsOptions& options, ToolContext& context) {
  const std::string shown = shownDrawFile(dir);
  const DrawFileScan scan = scanDrawFile(readDrawFile(context.dataFolder(dir)), context.settings.years);
  for (const FileDraw& d : scan.draws)
    if (!d.sound) {
      context.err << "drawbank: " << shown << " has problems that drawbank check lists; no counts\n";
      return kProblems;
    }
  if (!scan.rewritable) {
    context.err << "drawbank: " << shown << " holds lines that are not draws with real dates; drawbank check lists them\n";
    return kProblems;
  }
  std::vector<Draw> draws;
  for (const FileDraw& d : scan.draws) {
    const std::chrono::year_month ym{d.draw.date.year(), d.draw.date.month()};
    // Both ends belong to the span and whole months are compared, so an end of 2020-12 keeps a
    // draw of 2020-12-31.
    if ((options.from && ym < *options.from) || (options.to && ym > *options.to)) continue;
    draws.push_back(d.draw);
  }
  const std::string range = (options.from ? monthText(*options.from) : std::string("the first draw")) + " to " +
                            (options.to ? monthText(*options.to) : std::string("the last draw"));
  if (draws.empty()) {
    context.err << "drawbank: no draws from " << range << "\n";
    return kProblems;
  }
  const DrawStats s = drawStats(draws, options.withBonus);
  std::ostream& out = context.out;
  char line[256];
  std::snprintf(line, sizeof line, "%d draws from %s, %s; each number expected %.2f times\n", s.draws, range.c_str(),
                s.withBonus ? "six numbers and the bonus each" : "six numbers each, the bonus not counted", s.expected);
  out << line;
  out << "number  count  expected  95% band\n";
  int outsideCount = 0;
  for (int n = 1; n <= 49; ++n) {
    const int c = s.counts[static_cast<size_t>(n)];
    // The band's edges count as inside; only a count beyond them is marked.
    const char* mark = c < s.bandLow ? "  below" : c > s.bandHigh ? "  above" : "";
    if (*mark) ++outsideCount;
    std::snprintf(line, sizeof line, "%6d  %5d  %8.2f  %3d to %d%s\n", n, c, s.expected, s.bandLow, s.bandHigh, mark);
    out << line;
  }
  // The precision of p is the argument before it. With three decimals 0.0004 would print as 0.000,
  // so a p below 0.001 gets six and prints as 0.000400.
  std::snprintf(line, sizeof line,
                "%d of 49 numbers outside the band, where chance puts %.1f on average.\n"
                "Chi-square %.2f with 48 degrees of freedom (drawn without replacement), p = %.*f:\n",
                outsideCount, 49 * s.outsideChance, s.chiSquare, s.pValue < 0.001 ? 6 : 3, s.pValue);
  out << line;
  out << "these counts are what chance gives " << chanceSentence(s.pValue) << ".\n";
  out.flush();

  if (!options.png.empty() || options.show) {
    Screen screen;
    drawStatsChart(screen, s, std::to_string(s.draws) + " draws from " + range +
                                  (s.withBonus ? ", with bonus numbers" : ", without bonus numbers"));
    // The picture file is written before the terminal is tried, so a failed --show still leaves it
    // behind.
    if (!options.png.empty()) {
      if (!context.writePicture) {
        context.err << "drawbank: this drawbank draws no pictures\n";
        return kProblems;
      }
      context.writePicture(screen, options.png);
    }
    std::string why;
    // With no showPicture set, `why` stays empty and the general message is given; otherwise a
    // reason left in `why` is shown.
    if (options.show && !(context.showPicture && context.showPicture(screen, why))) {
      context.err << "drawbank: --show: " << (why.empty() ? "no terminal to show the picture on" : why) << "\n";
      return kProblems;
    }
  }
  return kFine;
}

}  // namespace drawbank::tools
