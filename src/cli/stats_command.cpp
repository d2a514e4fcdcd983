/*
 * Counts how often numbers came in a set of draws and reports it as text, with a picture in a file
 * or on the terminal where asked. historyStats takes the draws from a draw file and refuses the
 * file before counting if it has faults; statsOf narrows draws to the months asked for and does
 * the output, so it also serves callers that already hold draws. Refusals go to context.err and
 * return kProblems, while a failed picture write leaves as an exception.
 */
#include <cstdio>
#include <exception>
#include <ostream>

#include "cli/commands.h"
#include "cli/draw_stats.h"
#include "cli/history_file.h"
#include "cli/stats_chart.h"
#include "cli/stats_text.h"
#include "core/screen.h"

namespace drawbank::cli {
namespace {

std::string monthText(const std::chrono::year_month& ym) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u", static_cast<int>(ym.year()),
                static_cast<unsigned>(ym.month()));
  return text;
}

}  // namespace

int historyStats(const std::string& dir, const StatsOptions& options, ToolContext& context) {
  const std::string shown = shownDrawFile(dir);
  const DrawFileScan scan = scanDrawFile(readDrawFile(context.dataFolder(dir)), context.settings.years);
  if (refusedForWrap(scan, shown, context)) return kProblems;
  // One unsound draw refuses the whole file, since counts made without it would look complete.
  for (const FileDraw& d : scan.draws)
    if (!d.sound) {
      context.err << "drawbank: " << shown << " has problems that drawbank check lists; no counts\n";
      return kProblems;
    }
  if (!scan.rewritable) {
    context.err << "drawbank: " << shown
                << " holds lines that are not draws with real dates; drawbank check lists them\n";
    return kProblems;
  }
  // A month the two-digit years cannot name would be counted in another century.
  const YearWindow& window = context.settings.years;
  // Two digits name 100 years, so a window that starts in 1950 ends in 2049. An option that was
  // not given is passed over.
  for (const auto& [option, month] : {std::pair{"--from", options.from}, std::pair{"--to", options.to}})
    if (month && !window.holds(static_cast<int>(month->year()))) {
      context.err << "drawbank: " << option << " " << monthText(*month) << " is outside the years window "
                  << window.first << " to " << window.first + 99 << " that " << shown
                  << "'s two-digit years name (drawbank years sets it)\n";
      return kProblems;
    }
  std::vector<Draw> all;
  for (const FileDraw& d : scan.draws) all.push_back(d.draw);
  return statsOf(all, options, context);
}

int statsOf(const std::vector<Draw>& all, const StatsOptions& options, ToolContext& context) {
  std::vector<Draw> draws;
  for (const Draw& d : all) {
    const std::chrono::year_month ym{d.date.year(), d.date.month()};
    // Both ends are included and the day plays no part: from 1992-03 to 1992-03 keeps each draw of
    // that March.
    if ((options.from && ym < *options.from) || (options.to && ym > *options.to)) continue;
    draws.push_back(d);
  }
  if (draws.empty()) {
    const std::string from = options.from ? " from " + monthText(*options.from) : std::string();
    const std::string to =
        options.to ? (options.from ? " to " : " up to ") + monthText(*options.to) : std::string();
    context.err << "drawbank: no draws" << from << to << "\n";
    return kProblems;
  }
  const DrawStats s = drawStats(draws, options.withBonus);
  const bool picture = !options.png.empty() || options.show;
  Screen screen;
  if (picture)
    drawStatsChart(screen, s,
                   statsPeriod(s) + (s.withBonus ? ", with bonus numbers" : ", without bonus numbers"));
  // The file before the text: a reader that stops early (head) ends the program with its pipe,
  // and the picture asked for must be there all the same. Its fault is told after the text.
  std::exception_ptr pictureFault;
  if (!options.png.empty() && context.writePicture) {
    try {
      context.writePicture(screen, options.png);
    } catch (...) {
      pictureFault = std::current_exception();
    }
  }
  writeStatsText(context.out, s);
  // Puts the counts out before a picture is shown or a fault is told.
  context.out.flush();

  if (picture) {
    if (!options.png.empty() && !context.writePicture) {
      context.err << "drawbank: this drawbank draws no pictures\n";
      return kProblems;
    }
    // The caller gets the original exception, after the counts; a --show in the same call is then
    // not tried.
    if (pictureFault) std::rethrow_exception(pictureFault);
    std::string why;
    // With no showPicture set, `why` stays empty and the general message is used; a call that
    // fails can give its own reason in `why`.
    if (options.show && !(context.showPicture && context.showPicture(screen, why))) {
      context.err << "drawbank: --show: " << (why.empty() ? "no terminal to show the picture on" : why)
                  << "\n";
      return kProblems;
    }
  }
  return kFine;
}

}  // namespace drawbank::cli
