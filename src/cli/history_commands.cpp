/*
 * Runs the commands on the kept history of draws: settings, adding one draw, importing a file,
 * export, statistics and the check. The work goes through a HistorySession, opened to read, to
 * write or for a dry run, and a session that reports itself blocked stops the command before
 * anything is committed. The writing commands do all their checking first, then hand settings and
 * new draws to a single commit(). Import and add share fitWindow(), which sees to it that the
 * years window holds the newest draws before they are committed.
 */
#include "cli/history_commands.h"

#include <algorithm>
#include <ostream>

#include "cli/history_session.h"
#include "cli/stats_text.h"
#include "core/failure.h"
#include "core/game.h"
#include "history/stored_settings.h"
#include "history/view.h"
#include "wheels/tiers.h"

namespace drawbank::cli {
namespace {

using history::HistoryDraw;
using Mode = HistorySession::Mode;

// The same six numbers in any order and the same bonus.
bool sameNumbers(const ResultRow& a, const ResultRow& b) {
  if (a.numbers == b.numbers) return a.bonus == b.bonus;  // a row given again as it was, most often
  // Sorted copies are compared, so the rows keep the order their numbers were given in.
  auto x = a.numbers, y = b.numbers;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y && a.bonus == b.bonus;
}

// A window is a hundred years long, both ends included: 1930 gives "1930 to 2029".
std::string windowText(int first) { return std::to_string(first) + " to " + std::to_string(first + 99); }

// "3,622 draws from 1982-06-12 to 2025-11-19 kept; the newest 1000, from 2012-11-21, are in numbers2.dat"
std::string spanSentence(const std::vector<HistoryDraw>& all, const std::string& view) {
  // The empty case has to come first, because front() and back() below need a draw. `all` is
  // expected oldest first, as its two ends are told as the span.
  if (all.empty()) return "no draws kept";
  if (all.size() == 1) return "1 draw, of " + history::isoDate(all.front()) + ", kept, in " + view;
  std::string s = withThousands(all.size()) + " draws from " + history::isoDate(all.front()) + " to " +
                  history::isoDate(all.back()) + " kept";
  if (all.size() <= history::kViewSize) return s + ", all of them in " + view;
  const std::vector<HistoryDraw> shown = history::newest(all, history::kViewSize);
  return s + "; the newest " + std::to_string(shown.size()) + ", from " + history::isoDate(shown.front()) +
         ", are in " + view;
}

// The draws of numpick's view of the history, as drawbank counts them.
std::vector<Draw> viewDraws(const std::vector<HistoryDraw>& all) {
  // Only the newest kViewSize draws are converted, so what is worked out from them speaks of the
  // view and not of the whole history.
  std::vector<Draw> view;
  for (const HistoryDraw& d : history::newest(all, history::kViewSize)) view.push_back(toolDraw(d));
  return view;
}

// The draws that were in the view before and are no longer.
std::vector<HistoryDraw> leftTheView(const HistorySession& session) {
  std::vector<HistoryDraw> left;
  for (const HistoryDraw& d : session.viewBefore) {
    // A draw is known by its day alone, so one whose numbers differ but whose date is still in the
    // view does not count as gone.
    const bool still = std::any_of(session.viewAfter.begin(), session.viewAfter.end(),
                                   [&d](const HistoryDraw& e) { return e.dayNumber() == d.dayNumber(); });
    if (!still) left.push_back(d);
  }
  return left;
}

// Compares the session's views before and after, so it belongs after commit().
void tellLeft(const HistorySession& session, std::ostream& out) {
  for (const HistoryDraw& d : leftTheView(session))
    out << history::isoDate(d) << " left " << session.viewName() << "; " << session.databaseName()
        << " keeps it\n";
}

// The view of the history `held` with `added` (both oldest first) outside the run's window: a
// window that takes it, set when the folder has none of its own; otherwise told, naming the
// setting. False when refused.
bool fitWindow(const std::vector<HistoryDraw>& held, const std::vector<HistoryDraw>& added,
               HistorySession& session, ToolContext& context) {
  // The newest of both hold the newest of all; the whole history is never copied for this.
  const std::vector<HistoryDraw> view = history::newest(
      history::merged(history::newest(held, history::kViewSize), history::newest(added, history::kViewSize)),
      history::kViewSize);
  const auto earlier = [](const HistoryDraw& a, const HistoryDraw& b) {
    return a.dayNumber() < b.dayNumber();
  };
  // The oldest (last false) or newest (last true) draw of both lists together, found from their
  // ends alone because both are in date order. If held ends on 2025-11-19 and added on 2025-11-22,
  // earlier(h, a) is true and equals last, so the added one is taken. For the oldest the same test
  // picks the added draw unless the held one is earlier. Null only when both lists are empty.
  const auto ends = [&](bool last) -> const HistoryDraw* {
    if (held.empty()) return added.empty() ? nullptr : last ? &added.back() : &added.front();
    if (added.empty()) return last ? &held.back() : &held.front();
    const HistoryDraw &h = last ? held.back() : held.front(), &a = last ? added.back() : added.front();
    return earlier(h, a) == last ? &a : &h;
  };
  const YearWindow window = context.settings.years;
  int outside = 0, low = 0, high = 0;
  for (const HistoryDraw& d : view)
    if (!window.holds(d.year)) ++outside;
  // An empty view also leaves here, so below there is at least one draw and ends() does not give
  // null.
  if (outside == 0) return true;
  for (const HistoryDraw& d : view) {
    // A low of 0 means no year has been taken yet; without that test the minimum would stay at 0.
    low = low ? std::min(low, d.year) : d.year;
    high = std::max(high, d.year);
  }
  // The whole history in one window where it can be; the view's years at least.
  int first = ends(false) ? windowFor(ends(false)->year, ends(true)->year) : 0;
  // A first of 0 stands for no window found. The view's own years span less than the whole
  // history's, so they may still fit in a hundred years: draws from 1900 to 2025 do not fit
  // together, but a view from 2012 to 2025 does.
  if (!first) first = windowFor(low, high);
  // The window is moved without asking only when the folder has stored none and the run still uses
  // 1900. A window somebody chose is left alone and the command is refused instead.
  if (!context.yearsStored && window.first == 1900 && first) {
    context.settings.years.first = first;
    // Only handed to the session here; the caller's commit() comes after, so this function must be
    // called before it.
    session.putSetting("years", std::to_string(first));
    context.out << "drawbank: the years window is now " << first << " (" << windowText(first)
                << "), which these dates need; drawbank years changes it\n";
    return true;
  }
  context.err << "drawbank: " << withThousands(static_cast<size_t>(outside))
              << (outside == 1 ? " date" : " dates") << " of the newest " << view.size() << " draws "
              << (outside == 1 ? "is" : "are") << " outside " << windowText(window.first)
              << ", the years window (drawbank years); "
              << (first ? "drawbank years " + std::to_string(first) + " takes them"
                        : std::string("no hundred years holds them"))
              << "\n";
  return false;
}

std::optional<int> wholeNumber(const std::string& text) {
  // At most three digits, so the value cannot pass 999 and the sum below cannot overflow. Signs
  // and spaces are refused as well, while leading zeros are taken: "007" gives 7.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::optional<HistoryDraw> dateOf(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // The digits are checked before std::stoi, which would otherwise throw on letters or accept a
  // sign or a leading space.
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  HistoryDraw d;
  d.year = std::stoi(text.substr(0, 4));
  d.month = std::stoi(text.substr(5, 2));
  d.day = std::stoi(text.substr(8, 2));
  const year_month_day ymd{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                           std::chrono::day{static_cast<unsigned>(d.day)}};
  // ok() knows the length of months and leap years: 2024-02-29 passes and 2023-02-29 does not.
  // Years below 1000, such as 0999, are refused although the calendar has them.
  if (!ymd.ok() || d.year < 1000) return std::nullopt;
  return d;
}

// The stored settings of the folder, none when it has no database.
std::map<std::string, std::string> storedOf(const std::string& dir, ToolContext& context) {
  return hasDatabase(context, dir) ? history::readSettings(databaseOf(context, dir))
                                   : std::map<std::string, std::string>{};
}

}  // namespace

std::string withThousands(size_t n) {
  std::string digits = std::to_string(n), s;
  for (size_t i = 0; i < digits.size(); ++i) {
    // For 3622 the comma comes at i = 1, where three digits are left, giving "3,622". The test on
    // i keeps a comma from the front of numbers such as 123.
    if (i && (digits.size() - i) % 3 == 0) s += ',';
    s += digits[i];
  }
  return s;
}

// With no pairs it lists each known key with its stored value or its default. With pairs it checks
// them all before it writes, so one bad pair leaves the others unwritten too.
int settingsCommand(const std::string& dir, const std::vector<std::string>& pairs, ToolContext& context) {
  if (databaseOf(context, dir).empty()) {
    context.err << "drawbank: this drawbank keeps no database, where the settings live\n";
    return kProblems;
  }
  if (pairs.empty()) {
    const std::map<std::string, std::string> stored = storedOf(dir, context);
    for (std::string_view key : history::settingKeys()) {
      const auto at = stored.find(std::string(key));
      context.out << key << "=" << (at != stored.end() ? at->second : history::settingDefault(key))
                  << (at != stored.end() ? "" : "  (not set: the default)") << "\n";
    }
    return kFine;
  }
  std::vector<std::pair<std::string, std::string>> given;
  for (const std::string& pair : pairs) {
    // The first '=' splits the pair, so a value may hold further ones.
    const size_t eq = pair.find('=');
    std::string problem = eq == std::string::npos
                              ? pair + " is not KEY=VALUE"
                              : history::settingProblem(pair.substr(0, eq), pair.substr(eq + 1));
    // A tier table needs a parse of its own beyond settingProblem(), and its reason is told to the
    // user. An empty value skips the parse.
    if (problem.empty() && pair.substr(0, eq) == "tiers" && eq + 1 < pair.size()) {
      std::string why;
      if (!wheels::parseTierTable(pair.substr(eq + 1), why)) problem = pair + ": " + why;
    }
    if (!problem.empty()) {
      context.err << "drawbank: " << problem << "; nothing written\n";
      return kBadUsage;
    }
    given.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
  }
  // A new window reads numbers2.dat's two-digit years anew: only where they name the same dates,
  // or where they wrapped in the old one.
  const YearWindow before = context.settings.years;
  // If years is given more than once the last one counts. The new window is put in the context
  // here, before the session is opened with that context.
  for (const auto& [key, value] : given)
    if (key == "years") context.settings.years.first = std::stoi(value);
  if (context.settings.years.first != before.first) {
    Files& files = context.dataFolder(dir);
    const std::string bytes = readDrawFileIfAny(files);
    // The same bytes are read under both windows and compared draw by draw. A two-digit year 35 is
    // 1935 in the window from 1930 but 2035 in the one from 1940, so that change would move the
    // draw by a century and is refused at the first such line.
    const DrawFileScan old = scanDrawFile(bytes, before), fresh = scanDrawFile(bytes, context.settings.years);
    if (!old.yearsWrap) {
      for (size_t i = 0; i < old.draws.size() && i < fresh.draws.size(); ++i)
        if (old.draws[i].draw.date != fresh.draws[i].draw.date) {
          context.err << "drawbank: " << shownDrawFile(dir) << ":" << old.draws[i].line
                      << ": with the years window " << context.settings.years.first << " its date would read "
                      << isoDate(fresh.draws[i].draw.date) << ", not " << isoDate(old.draws[i].draw.date)
                      << "; nothing written\n";
          return kProblems;
        }
    }
  }
  HistorySession session(context, dir, Mode::Write);
  if (!session.blocked().empty()) return session.tellBlocked();
  for (const auto& [key, value] : given) session.putSetting(key, value);
  // No new draws, only the settings put above.
  session.commit({});
  for (const auto& [key, value] : given) {
    context.out << key << "=" << value;
    if (key == "years") context.out << ": two-digit years name " << windowText(std::stoi(value));
    context.out << "\n";
  }
  return kFine;
}

int yearsCommand(const std::string& dir, const std::string& year, ToolContext& context) {
  // Setting the year takes the path of settingsCommand(), so the checks on dates already in the
  // draw file hold here too.
  if (!year.empty()) return settingsCommand(dir, {"years=" + year}, context);
  const std::map<std::string, std::string> stored =
      databaseOf(context, dir).empty() ? std::map<std::string, std::string>{} : storedOf(dir, context);
  // The window shown is the one this run uses; the stored settings only decide whether the note
  // that none is set follows.
  const int first = context.settings.years.first;
  context.out << first << ": two-digit years name " << windowText(first)
              << (history::storedYears(stored) ? ""
                                               : "; not set for this folder (drawbank years YEAR sets it)")
              << "\n";
  return kFine;
}

// Takes the date, then the six numbers, then the bonus, and checks each word before the history is
// opened. The draw given can be new, already there with the same numbers, which is fine and writes
// nothing, or in conflict with the kept one, which is refused.
int addCommand(const std::string& dir, const std::vector<std::string>& words, ToolContext& context) {
  std::optional<HistoryDraw> d = words.empty() ? std::nullopt : dateOf(words[0]);
  if (!d) {
    context.err << "drawbank: add: " << (words.empty() ? std::string() : words[0])
                << " is not a real date as YYYY-MM-DD\n";
    return kBadUsage;
  }
  for (size_t i = 1; i < words.size(); ++i) {
    const std::optional<int> n = wholeNumber(words[i]);
    if (!n || *n < kLowestNumber || *n > kHighestNumber) {
      context.err << "drawbank: add: " << words[i] << " is not a number from 1 to 49\n";
      return kBadUsage;
    }
    if (i <= 6) {
      d->numbers[i - 1] = *n;
      // Looks only at the numbers already placed: with 5 12 5 the third finds the first. The
      // places not filled yet are not compared.
      for (size_t j = 1; j < i; ++j)
        if (d->numbers[j - 1] == *n) {
          context.err << "drawbank: add: " << *n << " is twice among the six numbers\n";
          return kBadUsage;
        }
    } else {
      d->bonus = *n;
      // By this word all six numbers are in place, so the bonus is compared with the full set.
      if (std::find(d->numbers.begin(), d->numbers.end(), *n) != d->numbers.end()) {
        context.err << "drawbank: add: the bonus " << *n << " is among the six numbers\n";
        return kBadUsage;
      }
    }
  }
  if (databaseOf(context, dir).empty()) {
    context.err << "drawbank: this drawbank keeps no database for the history\n";
    return kProblems;
  }
  HistorySession session(context, dir, Mode::Write);
  if (!session.blocked().empty()) return session.tellBlocked();
  const history::Merge m = history::mergeDraws(session.draws(), {{*d, "the draw given"}});
  if (!m.conflicts.empty()) {
    context.err << "drawbank: " << history::conflictText(m.conflicts.front(), session.databaseName()) << "\n";
    return kProblems;
  }
  if (m.added.empty()) {
    context.out << history::isoDate(*d) << " is there already with these numbers; nothing written\n";
    return kFine;
  }
  // Has to come before commit(): it may put a new years setting into the same commit, or refuse
  // while nothing is written yet.
  if (!fitWindow(session.draws(), m.added, session, context)) return kProblems;
  session.commit(m.added);
  context.out << history::isoDate(*d) << " added: " << spanSentence(session.draws(), session.viewName())
              << "\n";
  tellLeft(session, context.out);
  return kFine;
}

// Imports all the rows or none: one refused row, found here or already in `faults`, stops the
// whole file. A dry run goes the same way through every check. Past the blocked test `rows` is
// used up, and the caller gets it back empty.
int importIntoDatabase(const std::string& dir, const std::string& source, std::vector<ResultRow>& rows,
                       FaultReport& faults, bool dryRun, ToolContext& context) {
  HistorySession session(context, dir, dryRun ? Mode::DryRun : Mode::Write);
  if (!session.blocked().empty()) {
    // The faults already gathered for the file are told even though the blocked session ends the
    // import.
    faults.tell(context.err, source);
    return session.tellBlocked();
  }
  // The file's own repeats first, on its compact rows: the history's merge then meets each date
  // of the file once, and a row costs no more than its 16 bytes however long the file.
  std::vector<history::Conflict> conflicts;
  size_t repeated = 0;
  // A later row with the date of an earlier one is either a harmless repeat or a conflict with
  // that first row. Repeats are added to the "already there" count at the end.
  keepFirstOfEachDate(rows, [&](const ResultRow& first, const ResultRow& row) {
    if (sameNumbers(first, row))
      ++repeated;
    else
      conflicts.push_back({source + ":" + std::to_string(row.line), row.line, historyDraw(row.draw()),
                           historyDraw(first.draw()), source + ":" + std::to_string(first.line)});
  });
  // Against the history, both in date order and one a date: one pass over each.
  const std::vector<HistoryDraw>& held = session.draws();
  std::vector<HistoryDraw> added;
  added.reserve(rows.size());
  size_t alreadyThere = 0, at = 0;
  // Kept beside `at` so that the day number is worked out once for each held draw and not again
  // for each row. With no held draws the 0 is not used, since the tests on `at` come first.
  long heldDay = held.empty() ? 0 : held.front().dayNumber();
  for (const ResultRow& r : rows) {
    // `at` only moves forward, which is why both lists must be in date order. With held days 10,
    // 20, 30, a row of day 20 stops at the second and is compared with it; a row of day 25 moves
    // on to 30, finds no equal day and is added.
    while (at < held.size() && heldDay < r.day)
      if (++at < held.size()) heldDay = held[at].dayNumber();
    const HistoryDraw offered = historyDraw(r.draw());
    if (at < held.size() && heldDay == r.day) {
      if (history::sameNumbers(held[at], offered))
        ++alreadyThere;
      else
        conflicts.push_back({source + ":" + std::to_string(r.line), r.line, offered, held[at], ""});
      continue;
    }
    added.push_back(offered);
  }
  std::vector<ResultRow>().swap(rows);  // what is left of them is in `added`: their room goes back
  // The repeats within the file were gathered before the conflicts with the history, so their
  // lines are mixed; FaultReport needs the faults of a kind in line order to build its ranges.
  std::stable_sort(conflicts.begin(), conflicts.end(),
                   [](const history::Conflict& a, const history::Conflict& b) { return a.line < b.line; });
  for (const history::Conflict& c : conflicts)
    faults.add("dates already there with other numbers", FaultWeight::Refuses, c.line,
               history::conflictText(c, session.databaseName(), false));
  // Told before the test for refusals, so that warnings are shown when the import goes on as well.
  faults.tell(context.err, source);
  if (const size_t refused = faults.refusedRows(); refused > 0) {
    context.err << "drawbank: " << withThousands(refused) << (refused == 1 ? " row" : " rows") << " of "
                << source << " cannot be imported; nothing written\n";
    return kProblems;
  }
  if (!fitWindow(held, added, session, context)) return kProblems;
  // Taken before the move, after which the size of `added` can no longer be relied on.
  const size_t imported = added.size();
  session.commit(std::move(added));
  context.out << "imported " << withThousands(imported) << ", already there "
              << withThousands(alreadyThere + repeated) << (dryRun ? " (dry run: nothing written)" : "")
              << "\n"
              << spanSentence(session.draws(), session.viewName()) << "\n"
              << chartFitHint(viewDraws(session.draws()), context.settings.charts);
  return kFine;
}

// Exports every kept draw, not only those in the view.
int exportDatabase(const std::string& dir, const ExportOptions& options, ToolContext& context) {
  HistorySession session(context, dir, Mode::Read);
  if (!session.blocked().empty()) return session.tellBlocked();
  std::vector<Draw> draws;
  for (const HistoryDraw& d : session.draws()) draws.push_back(toolDraw(d));
  return writeExport(dir, draws, options, context);
}

// Counts over the whole history, as the export does, and leaves the figures to statsOf().
int statsOfDatabase(const std::string& dir, const StatsOptions& options, ToolContext& context) {
  HistorySession session(context, dir, Mode::Read);
  if (!session.blocked().empty()) return session.tellBlocked();
  std::vector<Draw> draws;
  for (const HistoryDraw& d : session.draws()) draws.push_back(toolDraw(d));
  return statsOf(draws, options, context);
}

// Without `fix` it only lists and counts problems, and the count decides the result. With `fix`
// the listing is the same, but it is blocked() that decides whether the view is written anew.
int checkDatabase(const std::string& dir, bool fix, ToolContext& context) {
  HistorySession session(context, dir, fix ? Mode::Write : Mode::Read);
  const std::string& shown = session.viewName();
  int problems = listProblems(context.out, shown, session.view().problems);
  // The blocked line on the view's own problems is left out, because listProblems() has just told
  // them one by one and they would count twice.
  for (const std::string& line : session.blocked())
    if (line.rfind(shown + " has problems", 0) != 0) {
      context.out << line << "\n";
      ++problems;
    }
  if (session.database())
    for (const std::string& p : session.database()->integrityProblems()) {
      context.out << session.databaseName() << ": " << p << "\n";
      ++problems;
    }
  if (!fix) {
    // Compared only when nothing else is wrong. Both sides are written out as text under the same
    // years window, so a difference means the view's draws are not the newest ones kept.
    if (problems == 0 && history::viewText(session.draws(), context.settings.years) !=
                             history::viewText(session.viewBefore, context.settings.years)) {
      context.out << shown << ": not the newest " << history::kViewSize << " draws of "
                  << session.databaseName() << "; drawbank check --fix writes them\n";
      ++problems;
    }
    return problems ? kProblems : kFine;
  }
  if (!session.blocked().empty()) {
    context.err << "drawbank: nothing rewritten: the lines that are not draws with real dates, or that "
                << session.databaseName() << " holds otherwise, need mending by hand first\n";
    return kProblems;
  }
  // Nothing is added; the commit is made for the view it writes from the kept draws.
  session.commit({});
  // Says so only when the draws in the view changed or the old file had problems; otherwise the
  // fix ends without a word.
  if (session.viewAfter != session.viewBefore || !session.view().problems.empty())
    context.err << "drawbank: " << shown << " rewritten as the newest draws of " << session.databaseName()
                << ", with CR LF line ends in date order; the old one is " << shown << ".bak\n";
  return kFine;
}

}  // namespace drawbank::cli
