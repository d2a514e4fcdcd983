/*
 * Checks lottery tickets read from files or standard input against draws of the history, and
 * reports the wins by tier as text or JSON. checkTickets settles the tier table, the tickets and
 * the draws in turn, and any of these can end the run before output starts. It then checks the
 * tickets against one draw at a time and hands each outcome to a Report, which prints it and adds
 * it to the totals. A ticket is known throughout by its index, which leads back to its file and
 * line.
 */
#include "cli/tickets_command.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <ostream>

#include "cli/commands.h"
#include "cli/draw_file.h"
#include "cli/history_file.h"
#include "cli/history_session.h"
#include "core/failure.h"
#include "core/text_file.h"
#include "wheels/tickets.h"
#include "wheels/tiers.h"

namespace drawbank::cli {
namespace {

using std::chrono::sys_days;
using wheels::Mask;

// Notes of passed-over lines told for each file before the rest are counted.
constexpr size_t kNotesShown = 5;
// Refused lines told before the rest are counted.
constexpr size_t kRefusalsShown = 50;

// For messages and the text report; the JSON report gives the file name as it was typed, "-"
// included.
std::string shownSource(const std::string& file) {
  return file == "-" ? std::string("standard input") : file;
}

// The bytes of a ticket file, through the seam and bounded.
std::string readTicketBytes(const std::string& file, ToolContext& context) {
  std::string bytes;
  char buffer[65536];
  const auto take = [&](size_t n) {
    bytes.append(buffer, n);
    // Tested after each block, so an endless input is stopped at most one buffer past the limit.
    if (bytes.size() > kMostTicketBytes) throw RuntimeFailure(fileFault(shownSource(file), EFBIG));
  };
  if (file == "-") {
    // The last block is usually short, and read() then reports failure although it has stored
    // bytes; gcount() saves them. For 70000 bytes the first read gives 65536, the second fails
    // with 4464, and the third gives 0 and ends the loop.
    while (context.in.read(buffer, sizeof buffer) || context.in.gcount() > 0)
      take(static_cast<size_t>(context.in.gcount()));
    // End of input also leaves the stream failed, so only bad() tells a real read error.
    if (context.in.bad()) throw RuntimeFailure("standard input: cannot read");
    return bytes;
  }
  // The file is looked up from ".", not from the folder that holds the history.
  std::unique_ptr<File> f = context.dataFolder(".").open(file, FileAccess::Read);
  for (size_t n; (n = f->read(buffer, sizeof buffer)) > 0;) take(n);
  f->close();
  return bytes;
}

// Every draw of the history in date order: the folder's database with the draws typed into
// numpick since, or numbers2.dat where there is no database. False when it cannot be used (told).
bool historyDraws(const std::string& dir, ToolContext& context, std::vector<Draw>& draws) {
  // Where there is a database it alone is used: if it is blocked the check ends, with no fallback
  // to the draw file.
  if (hasDatabase(context, dir)) {
    HistorySession session(context, dir, HistorySession::Mode::Read);
    if (!session.blocked().empty()) {
      session.tellBlocked();
      return false;
    }
    for (const history::HistoryDraw& d : session.draws()) draws.push_back(toolDraw(d));
    return true;
  }
  const std::string shown = shownDrawFile(dir);
  const DrawFileScan scan = scanDrawFile(readDrawFile(context.dataFolder(dir)), context.settings.years);
  if (refusedForWrap(scan, shown, context)) return false;
  // One faulty line refuses the whole file, because a missing draw would shift what "the last
  // draws" means and falsify the totals.
  if (!scan.rewritable ||
      std::any_of(scan.draws.begin(), scan.draws.end(), [](const FileDraw& d) { return !d.sound; })) {
    context.err << "drawbank: " << shown << " has problems that drawbank check lists; no tickets checked\n";
    return false;
  }
  for (const FileDraw& d : scan.draws) draws.push_back(d.draw);
  // chosenDraws takes the newest draws from the end and searches by date, so it needs this order.
  // A stable sort keeps draws of the same date as the file has them.
  std::stable_sort(draws.begin(), draws.end(),
                   [](const Draw& a, const Draw& b) { return sys_days(a.date) < sys_days(b.date); });
  return true;
}

// 3,622.
std::string grouped(std::uint64_t n) {
  std::string digits = std::to_string(n), text;
  // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets one
  // with six left and one with three left. The test for i > 0 keeps 622 from becoming ",622".
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// Two decimals, or as many as show two figures of a small expectation.
std::string expectedText(double e) {
  int decimals = 2;
  // For 0.00123 the logarithm rounds down to -3, which gives 1 + 3 = 4 decimals and the text
  // 0.0012. Zero is kept out, as it has no logarithm, and 12 decimals are the limit.
  if (e > 0 && e < 0.01) decimals = std::min(12, 1 - static_cast<int>(std::floor(std::log10(e))));
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, e);
  return text;
}

// Seventeen significant digits let a reader get back exactly the same double, at the price of
// forms such as 0.10000000000000001. The value must be finite, since JSON has no way to write
// infinity or NaN.
std::string jsonNumber(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

std::string jsonString(std::string_view s) {
  std::string text = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      text += escaped;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text + "\"";
}

std::string numbersText(Mask mask, const char* between) {
  std::string text;
  for (int n : wheels::numbersOf(mask)) text += (text.empty() ? "" : between) + std::to_string(n);
  return text;
}

// In ascending order, as tickets are shown.
std::string drawNumbers(const Draw& d, const char* between) {
  // Sorts a copy, so the draw itself keeps its order.
  std::array<int, 6> sorted = d.numbers;
  std::sort(sorted.begin(), sorted.end());
  std::string text;
  for (int n : sorted) text += (text.empty() ? "" : between) + std::to_string(n);
  return text;
}

// Where a ticket was read: `file` is an index into the files of the options, `line` the line
// within that file.
struct Source {
  std::uint32_t file = 0;
  int line = 0;
};

// `masks` and `sources` run in parallel, so one ticket index serves both, and they must grow
// together. `perFile` has an entry for each file in the order of the options, and its sum is the
// number of masks.
struct Tickets {
  std::vector<Mask> masks;
  std::vector<Source> sources;
  std::vector<std::uint64_t> perFile;
};

// The tickets of every file; false when a line was refused (each told on `err`).
bool readTickets(const TicketsOptions& options, ToolContext& context, Tickets& tickets) {
  // Counted over the files together, whereas the limit on notes starts afresh with each file.
  size_t refusals = 0;
  for (size_t f = 0; f < options.files.size(); ++f) {
    const std::string shown = shownSource(options.files[f]);
    const wheels::TicketText text = wheels::readTicketText(readTicketBytes(options.files[f], context));
    // The count goes up even when the line is no longer told: with 53 refused lines, 50 are shown
    // and "3 more lines refused" follows.
    for (const wheels::LineNote& r : text.refused)
      if (refusals++ < kRefusalsShown) context.err << shown << ":" << r.line << ": " << r.what << "\n";
    for (size_t i = 0; i < text.wordy.size() && i < kNotesShown; ++i)
      context.err << shown << ":" << text.wordy[i].line << ": " << text.wordy[i].what << "\n";
    if (text.wordy.size() > kNotesShown)
      context.err << shown << ": " << grouped(text.wordy.size() - kNotesShown)
                  << " more lines passed over with words among their numbers\n";
    // A file without tickets gets its 0 too, or the later counts would be reported under the wrong
    // file.
    tickets.perFile.push_back(text.tickets.size());
    for (const wheels::TicketLine& t : text.tickets) {
      tickets.masks.push_back(t.ticket);
      tickets.sources.push_back({static_cast<std::uint32_t>(f), t.line});
    }
  }
  if (refusals > kRefusalsShown)
    context.err << "drawbank: " << grouped(refusals - kRefusalsShown) << " more lines refused\n";
  // Decided only after the last file is read, so one run tells the faults of them all. Notes on
  // wordy lines do not count as refusals.
  if (refusals > 0) {
    context.err << "drawbank: " << grouped(refusals) << (refusals == 1 ? " line is" : " lines are")
                << " no ticket (six different numbers from 1 to 49); nothing checked\n";
    return false;
  }
  return true;
}

// The draws asked for, from the history in date order.
std::vector<Draw> chosenDraws(const std::vector<Draw>& history, const TicketsOptions& options,
                              std::string& why) {
  // The first choice that applies wins: all, the last few, one date, a range, and otherwise the
  // newest draw. Whenever the result is empty `why` has been set, which the caller relies on for
  // its message.
  std::vector<Draw> draws;
  if (history.empty()) {
    why = "the history holds no draws";
    return draws;
  }
  if (options.all) return history;
  if (options.last > 0) {
    // Asking for more draws than there are gives the whole history.
    const size_t n = std::min(history.size(), static_cast<size_t>(options.last));
    return std::vector<Draw>(history.end() - static_cast<std::ptrdiff_t>(n), history.end());
  }
  if (options.date) {
    for (const Draw& d : history)
      if (d.date == *options.date) draws.push_back(d);
    if (draws.empty()) {
      why = "no draw on " + isoDate(*options.date);
      // As nothing was drawn on the date itself, the first later draw and the one just before it
      // are its neighbours. At begin() there is none before, at end() none after; the history is
      // not empty here, so at least one is named.
      const auto after = std::find_if(history.begin(), history.end(), [&](const Draw& d) {
        return sys_days(d.date) > sys_days(*options.date);
      });
      if (after != history.begin()) why += "; the one before is on " + isoDate(std::prev(after)->date);
      if (after != history.end())
        why += (after != history.begin() ? ", the one after on " : "; the one after is on ") +
               isoDate(after->date);
    }
    return draws;
  }
  // Both dates are included, and a missing one leaves its side open.
  if (options.from || options.to) {
    for (const Draw& d : history)
      if ((!options.from || sys_days(d.date) >= sys_days(*options.from)) &&
          (!options.to || sys_days(d.date) <= sys_days(*options.to)))
        draws.push_back(d);
    if (draws.empty())
      why = "no draws from " + (options.from ? isoDate(*options.from) : std::string("the first")) + " to " +
            (options.to ? isoDate(*options.to) : std::string("the last"));
    return draws;
  }
  draws.push_back(history.back());
  return draws;
}

// The table of --tiers, the folder's, or the usual one; nullopt with the reason told.
std::optional<wheels::TierTable> tierTable(const TicketsOptions& options, ToolContext& context, int& status) {
  // A table that cannot be parsed ends the search instead of falling through to the next one.
  // `status` changes only then: kBadUsage for the option, kProblems for the folder's setting.
  std::string why;
  if (!options.tiers.empty()) {
    auto table = wheels::parseTierTable(options.tiers, why);
    if (!table) {
      context.err << "drawbank: --tiers: " << why << "\n";
      status = kBadUsage;
    }
    return table;
  }
  if (!context.settings.tiers.empty()) {
    auto table = wheels::parseTierTable(context.settings.tiers, why);
    if (!table) {
      context.err << "drawbank: the folder's setting tiers: " << why << "\n";
      status = kProblems;
    }
    return table;
  }
  return wheels::defaultTiers();
}

// `count` amounts of `each` into `product`; false past what 64 bits hold.
bool times(std::uint64_t count, std::int64_t each, std::int64_t& product) {
  // A count above INT64_MAX would turn negative in the cast, so it is ruled out first. After
  // false, `product` must not be used.
  return count <= static_cast<std::uint64_t>(INT64_MAX) &&
         !__builtin_mul_overflow(static_cast<std::int64_t>(count), each, &product);
}

// Writes the report in three steps that must come in this order: begin once, draw for each draw,
// end once. In JSON they share one document, begin opening the "draws" array and end closing it.
// Each step builds its text in full before writing it. The options, tickets, table and stream are
// held by reference and must outlive the report.
class Report {
 public:
  Report(const TicketsOptions& options, const Tickets& tickets, const wheels::TierTable& table,
         std::ostream& out)
      : options_(options), tickets_(tickets), table_(table), out_(out), totals_(table.tiers.size(), 0) {}

  // `draws` must not be empty, as the text form names its first and last date. They must be in
  // date order for that period to be right.
  void begin(const std::vector<Draw>& draws) {
    std::string s;
    const std::string count =
        grouped(tickets_.masks.size()) + (tickets_.masks.size() == 1 ? " ticket" : " tickets");
    if (options_.json) {
      s = "{\n  \"tickets\": " + std::to_string(tickets_.masks.size()) + ",\n  \"files\": [";
      for (size_t f = 0; f < options_.files.size(); ++f)
        s += std::string(f ? ", " : "") + "{\"file\": " + jsonString(options_.files[f]) +
             ", \"tickets\": " + std::to_string(tickets_.perFile[f]) + "}";
      s += "],\n  \"tiers\": [";
      for (size_t i = 0; i < table_.tiers.size(); ++i) {
        const wheels::Tier& t = table_.tiers[i];
        s += std::string(i ? ",\n    " : "\n    ") + "{\"tier\": " + jsonString(wheels::tierName(t)) +
             ", \"matches\": " + std::to_string(t.matches) + ", \"bonus\": " + (t.bonus ? "true" : "false") +
             ", \"draws_of_13983816\": " + std::to_string(wheels::tierDraws(table_, i)) +
             ", \"probability\": " + jsonNumber(wheels::tierProbability(table_, i));
        if (t.prize) s += ", \"prize\": " + wheels::moneyText(*t.prize);
        s += "}";
      }
      s += "\n  ],\n";
      if (table_.ticketPrice) s += "  \"ticket_price\": " + wheels::moneyText(*table_.ticketPrice) + ",\n";
      s += "  \"draws\": [";
    } else {
      s = count + " from ";
      for (size_t f = 0; f < options_.files.size(); ++f)
        s += (f ? ", " : "") + shownSource(options_.files[f]);
      s += ", checked against ";
      if (draws.size() == 1)
        s += "the draw of " + isoDate(draws.front().date);
      else
        s += grouped(draws.size()) + " draws from " + isoDate(draws.front().date) + " to " +
             isoDate(draws.back().date);
      s += "\n";
    }
    out_ << s;
  }

  void draw(const Draw& d, const wheels::DrawOutcome& outcome, const wheels::TicketCheck& check) {
    for (size_t i = 0; i < totals_.size(); ++i) totals_[i] += outcome.counts[i];
    // Raised before the text is built, because the JSON comma depends on it: the first draw sees 1
    // and gets none.
    ++draws_;
    std::string s;
    if (options_.json) {
      s = std::string(draws_ > 1 ? "," : "") + "\n    {\"date\": \"" + isoDate(d.date) +
          "\", \"numbers\": [" + drawNumbers(d, ", ") + "], \"bonus\": " + std::to_string(d.bonus) +
          ", \"counts\": [";
      for (size_t i = 0; i < outcome.counts.size(); ++i)
        s += (i ? ", " : "") + std::to_string(outcome.counts[i]);
      s += "], \"wins\": [";
      for (size_t i = 0; i < outcome.wins.size(); ++i) {
        // The win's ticket index is used both here and in the TicketCheck, which works only
        // because that was built from the same list of masks, in the same order.
        const wheels::Win& w = outcome.wins[i];
        const Source& src = tickets_.sources[w.ticket];
        s += std::string(i ? ",\n      " : "\n      ") +
             "{\"file\": " + jsonString(options_.files[src.file]) +
             ", \"line\": " + std::to_string(src.line) +
             ", \"tier\": " + jsonString(wheels::tierName(table_.tiers[w.tier])) + ", \"numbers\": [" +
             numbersText(check.ticket(w.ticket), ", ") + "]}";
      }
      s += outcome.wins.empty() ? "]}" : "\n    ]}";
    } else {
      s = isoDate(d.date) + "  " + drawNumbers(d, " ") + "  bonus " + std::to_string(d.bonus) + "\n ";
      for (size_t i = 0; i < outcome.counts.size(); ++i)
        s += (i ? ", " : " ") + wheels::tierName(table_.tiers[i]) + ": " + grouped(outcome.counts[i]);
      s += "\n";
      char tier[16];
      for (const wheels::Win& w : outcome.wins) {
        const Source& src = tickets_.sources[w.ticket];
        std::snprintf(tier, sizeof tier, "%-9s", wheels::tierName(table_.tiers[w.tier]).c_str());
        s += std::string("  ") + tier + "  " + shownSource(options_.files[src.file]) + ":" +
             std::to_string(src.line) + "  " + numbersText(check.ticket(w.ticket), " ") + "\n";
      }
    }
    out_ << s;
  }

  void end() {
    // Each ticket counts once for each draw: 1000 tickets over 3 draws make 3000. The expected
    // counts and the money spent both rest on this figure.
    const std::uint64_t checked = tickets_.masks.size() * draws_;
    const size_t tiers = totals_.size();
    // Money in hundredths, counted while it fits in 64 bits.
    std::vector<std::int64_t> wonInTier(tiers, 0);
    std::vector<bool> tierCounted(tiers, true);
    std::int64_t won = 0, spent = 0;
    bool wonCounted = true;
    double expectedWon = 0;
    std::vector<double> expected(tiers);
    for (size_t i = 0; i < tiers; ++i) {
      expected[i] = static_cast<double>(checked) * wheels::tierProbability(table_, i);
      // Past this point each tier's prize is read without a test, so prizes() may be true only
      // when every tier has one. The closing sentence of the text report needs the ticket price in
      // the same way.
      if (!table_.prizes()) continue;
      tierCounted[i] = times(totals_[i], *table_.tiers[i].prize, wonInTier[i]);
      // Once a tier or the sum does not fit, the && stops further adding and wonCounted stays
      // false; `won` is then meaningless and is not shown.
      wonCounted = wonCounted && tierCounted[i] && !__builtin_add_overflow(won, wonInTier[i], &won);
      // Prizes are in hundredths: 2.5 expected tickets at 1000 come to 25.00. Being a double, this
      // sum needs no overflow check.
      expectedWon += expected[i] * static_cast<double>(*table_.tiers[i].prize) / 100;
    }
    const bool spentCounted = table_.ticketPrice && times(checked, *table_.ticketPrice, spent);
    // An amount that did not fit is replaced by words in the text report and by null in JSON.
    const auto money = [](bool counted, std::int64_t amount, const char* otherwise) {
      return counted ? wheels::moneyText(amount) : std::string(otherwise);
    };
    std::string s;
    char line[200];
    if (options_.json) {
      s = std::string(draws_ ? "\n  ],\n" : "],\n") + "  \"total\": {\"draws\": " + std::to_string(draws_) +
          ", \"tickets_checked\": " + std::to_string(checked) + ", \"tiers\": [";
      for (size_t i = 0; i < tiers; ++i) {
        s += std::string(i ? ",\n    " : "\n    ") +
             "{\"tier\": " + jsonString(wheels::tierName(table_.tiers[i])) +
             ", \"tickets\": " + std::to_string(totals_[i]) + ", \"expected\": " + jsonNumber(expected[i]);
        if (table_.prizes()) s += ", \"won\": " + money(tierCounted[i], wonInTier[i], "null");
        s += "}";
      }
      s += "\n  ]";
      if (table_.prizes()) {
        s += ", \"won\": " + money(wonCounted, won, "null") +
             ", \"expected_won\": " + jsonNumber(expectedWon) +
             ", \"spent\": " + money(spentCounted, spent, "null");
      }
      s += "}\n}\n";
    } else {
      s = "\nTotal over " + grouped(draws_) + (draws_ == 1 ? " draw, " : " draws, ") +
          grouped(tickets_.masks.size()) + (tickets_.masks.size() == 1 ? " ticket" : " tickets") +
          " a draw (" + grouped(checked) + " checked):\n";
      // The shorter format leaves the last two arguments unused, which printf permits.
      std::snprintf(line, sizeof line,
                    table_.prizes() ? "%-9s  %12s  %14s  %12s  %14s\n" : "%-9s  %12s  %14s\n", "tier",
                    "tickets", "expected", "prize", "won");
      s += line;
      for (size_t i = 0; i < tiers; ++i) {
        const std::string name = wheels::tierName(table_.tiers[i]), count = grouped(totals_[i]),
                          chance = expectedText(expected[i]);
        if (table_.prizes())
          std::snprintf(line, sizeof line, "%-9s  %12s  %14s  %12s  %14s\n", name.c_str(), count.c_str(),
                        chance.c_str(), wheels::moneyText(*table_.tiers[i].prize).c_str(),
                        money(tierCounted[i], wonInTier[i], "too much").c_str());
        else
          std::snprintf(line, sizeof line, "%-9s  %12s  %14s\n", name.c_str(), count.c_str(), chance.c_str());
        s += line;
      }
      if (table_.prizes()) {
        // Reuses `line` for the one number that the sentence below takes from it.
        std::snprintf(line, sizeof line, "%.2f", expectedWon);
        s += "Won " + money(wonCounted, won, "more than can be added up") + " against " +
             money(spentCounted, spent, "more than can be added up") + " spent (" + grouped(checked) +
             " tickets at " + wheels::moneyText(*table_.ticketPrice) + "); chance gives " + line +
             " on average.\n";
      }
    }
    out_ << s;
  }

 private:
  const TicketsOptions& options_;
  const Tickets& tickets_;
  const wheels::TierTable& table_;
  std::ostream& out_;
  // Winning tickets so far by tier, in the order of the table, which the counts of each outcome
  // must share.
  std::vector<std::uint64_t> totals_;
  std::uint64_t draws_ = 0;
};

}  // namespace

std::optional<std::chrono::year_month_day> parseIsoDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // Checking the digits first means std::stoi cannot throw, and signs or spaces that it would
  // accept are refused.
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  const std::chrono::year_month_day date{
      std::chrono::year{std::stoi(text.substr(0, 4))},
      std::chrono::month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))},
      std::chrono::day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
  // Well-formed but impossible dates such as 2023-02-30 end here.
  if (!date.ok()) return std::nullopt;
  return date;
}

int checkTickets(const std::string& dir, const TicketsOptions& options, ToolContext& context) {
  // Whatever can be refused is settled before begin() writes, so a refused run leaves standard
  // output empty and a JSON reader never gets half a document.
  int status = kFine;
  const std::optional<wheels::TierTable> table = tierTable(options, context, status);
  if (!table) return status;
  Tickets tickets;
  if (!readTickets(options, context, tickets)) return kProblems;
  if (tickets.masks.empty()) {
    context.err << "drawbank: no tickets in ";
    for (size_t f = 0; f < options.files.size(); ++f)
      context.err << (f ? ", " : "") << shownSource(options.files[f]);
    context.err << "\n";
    return kProblems;
  }

  std::vector<Draw> history;
  if (!historyDraws(dir, context, history)) return kProblems;
  std::string why;
  const std::vector<Draw> draws = chosenDraws(history, options, why);
  if (draws.empty()) {
    context.err << "drawbank: " << why << "\n";
    return kProblems;
  }

  // Built once from the tickets and the table, then used for each draw.
  const wheels::TicketCheck check(tickets.masks, *table);
  Report report(options, tickets, *table, context.out);
  report.begin(draws);
  wheels::DrawOutcome outcome;
  for (const Draw& d : draws) {
    check.check(wheels::drawMask(d.numbers, d.bonus), outcome);
    report.draw(d, outcome, check);
  }
  report.end();
  context.out.flush();
  // Output is buffered, so a full disk may show only after the flush; without this test such a run
  // would return kFine.
  if (!context.out) throw RuntimeFailure("standard output: cannot write");
  return kFine;
}

}  // namespace drawbank::cli
