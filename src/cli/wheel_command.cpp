/*
 * Turns the options of a wheel request into lottery tickets and reports how far they keep the
 * guarantee. wheelCommand has check parse the options into a Checked or refuse them, fills a
 * WheelRequest from it, lets makeWheel find the tickets with their proof, and sorts them. Paper
 * comes first when asked for; then either one JSON line goes to standard output, or the bare
 * tickets go there and the report to standard error. Tickets and keys travel as masks over the
 * pool, and ticketNumbers turns them into numbers where they are shown.
 */
#include "cli/wheel_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <thread>

#include "core/credits.h"
#include "core/print.h"
#include "core/printer.h"
#include "wheels/tiers.h"
#include "wheels/wheel_make.h"

namespace drawbank::cli {
namespace {

using namespace wheels;

// An hour, the upper bound of --seconds. The refusal text in check spells the 3600 out, so the two
// change together.
constexpr double kMostSeconds = 3600;

// Puts a comma wherever the digits still to come are a multiple of three: 2380 has three left at i
// = 1 and becomes 2,380. The test i > 0 keeps 123456 from starting with a comma.
std::string grouped(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The buffer bounds the result: a text of more than 63 characters is cut short.
std::string fixed(double value, int places) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

// A small probability or count with three significant digits.
std::string significant(double value) {
  // The logarithm of zero is minus infinity, which gives no number of places.
  if (value == 0) return "0";
  char text[64];
  // The place of the first digit sets the decimals: for 0.0186 floor(log10) is -2, so 4 places are
  // shown. From 1000 up the sum falls below zero, and max holds it at 0.
  const int places = std::max(0, 2 - static_cast<int>(std::floor(std::log10(value))));
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

// Zero draws are answered apart, since the quotient would divide by them.
std::string oneIn(std::uint64_t draws) {
  if (draws == 0) return "never";
  return "1 in " + fixed(static_cast<double>(kAllDraws) / static_cast<double>(draws), 2);
}

// An empty list gives an empty text, so jsonNumbers writes [] for a wheel without keys.
std::string numbersText(const std::vector<int>& numbers, const char* between) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) text += (i ? between : "") + std::to_string(numbers[i]);
  return text;
}

std::string guaranteeText(const Guarantee& g) { return std::to_string(g.t) + " if " + std::to_string(g.m); }

std::string originText(WheelOrigin origin) {
  switch (origin) {
    case WheelOrigin::Constructed:
      return "constructed";
    case WheelOrigin::Shipped:
      return "shipped";
    case WheelOrigin::Searched:
      break;
  }
  return "searched";
}

// What check hands to the rest of the command. `keys` marks places in `pool`, not the numbers
// themselves; 0 means no keys.
struct Checked {
  std::vector<int> pool;
  Guarantee g;
  Mask keys = 0;
};

// Every refusal is one line and status 2, before anything is written.
bool check(const WheelOptions& options, Checked& into, std::string& why) {
  auto pool = parsePool(options.pool, why);
  if (!pool) return false;
  auto g = parseGuarantee(options.guarantee, why);
  if (!g) return false;
  // -1 stands for no budget given and passes; 0 and anything below -1 are refused.
  if (options.budget == 0 || options.budget < -1) {
    why = "a budget of " + std::to_string(options.budget) + " tickets: give at least 1";
    return false;
  }
  // The range is tested before keyPlaces looks in the pool: with the pool 1-9, key 50 is reported
  // as outside 1 to 49, but key 10 as not in the pool.
  for (int key : options.keys)
    if (key < 1 || key > kHighest) {
      why = "the key number " + std::to_string(key) + " is outside 1 to 49";
      return false;
    }
  auto keys = keyPlaces(*pool, options.keys, why);
  if (!keys) return false;
  // The negated form refuses NaN as well, because NaN fails both comparisons.
  if (!(options.seconds > 0 && options.seconds <= kMostSeconds)) {
    why = "--seconds " + fixed(options.seconds, 2) + ": give more than 0 and at most 3600";
    return false;
  }
  // 0 passes here: it asks for the machine's cores.
  if (options.threads < 0 || options.threads > 1024) {
    why = "--threads " + std::to_string(options.threads) + ": give 1 to 1024";
    return false;
  }
  // `into` is filled only after every check has passed. The pool can be moved now because
  // keyPlaces has finished reading it.
  into = {std::move(*pool), *g, *keys};
  return true;
}

// With keys, the note at the end tells the reader that the lower bound leaves them out of account.
std::string sizeLine(const Wheel& wheel, const Checked& c) {
  std::string line =
      std::to_string(wheel.tickets.size()) + (wheel.tickets.size() == 1 ? " ticket" : " tickets");
  if (wheel.known)
    line += "; best known " + std::to_string(wheel.known->best) + " (" + wheel.known->source + ")";
  else
    line += "; no best known size listed";
  line += "; lower bound " + std::to_string(wheel.lowerBound);
  if (c.keys != 0) line += " (without keys)";
  return line;
}

// Compares whole counts, not the rounded percentage: 13,983,815 of 13,983,816 cases would show as
// 100.00 % and still not be called proved. A `budget` of 0 means none was given.
std::string guaranteeLine(const Wheel& wheel, const Checked& c, int budget) {
  const std::uint64_t all = choose(static_cast<int>(c.pool.size()), c.g.m),
                      reached = wheel.proof.reached(c.g);
  const std::string cases =
      "C(" + std::to_string(c.pool.size()) + "," + std::to_string(c.g.m) + ") = " + grouped(all);
  if (reached == all) return "guarantee \"" + guaranteeText(c.g) + "\": proved over all " + cases + " cases";
  std::string line = "guarantee \"" + guaranteeText(c.g) + "\"";
  if (budget > 0) line += " within " + std::to_string(budget) + " tickets";
  return line + ": " + grouped(reached) + " of the " + cases + " cases (" +
         fixed(100.0 * static_cast<double>(reached) / static_cast<double>(all), 2) + " %) get " +
         std::to_string(c.g.t) + " or more, proved over all of them";
}

void textReport(std::ostream& err, const Wheel& wheel, const Checked& c, int budget) {
  const Proof& p = wheel.proof;
  const int v = static_cast<int>(c.pool.size());
  err << "pool of " << v << ": " << numbersText(c.pool, " ") << "\n";
  if (c.keys) err << "keys on every ticket: " << numbersText(ticketNumbers(c.pool, c.keys), " ") << "\n";
  err << "proof: for h drawn numbers in the pool, the cases by the best ticket's matches\n";
  err << " h        cases         0         1         2         3         4         5         6   draws a "
         "case\n";
  for (int h = 0; h <= kTicketSize; ++h) {
    char row[256];
    // `at` is the end of the row so far: snprintf returns the length of its text, and the next
    // cell starts there with the rest of the buffer.
    int at = std::snprintf(row, sizeof row, "%2d %12s", h, grouped(choose(v, h)).c_str());
    for (int j = 0; j <= kTicketSize; ++j) {
      // With h drawn numbers in the pool no ticket can match more than h, so those cells stay
      // blank but keep their width.
      const std::string cell = j > h ? "" : grouped(p.cases[h][j]);
      at += std::snprintf(row + at, sizeof row - static_cast<size_t>(at), " %9s", cell.c_str());
    }
    std::snprintf(row + at, sizeof row - static_cast<size_t>(at), " %14s",
                  grouped(p.drawsPerCase(h)).c_str());
    err << row << "\n";
  }
  err << guaranteeLine(wheel, c, budget) << "\n";
  err << "over all 13,983,816 draws, the best ticket holds:\n";
  for (int j = 6; j >= 3; --j) {
    const std::uint64_t draws = p.drawsWithBest(j);
    char row[128];
    std::snprintf(row, sizeof row, "  %d matches  %12s draws  %s\n", j, grouped(draws).c_str(),
                  oneIn(draws).c_str());
    err << row;
  }
  // Each draw is counted once, under its best ticket, so the four counts add up without overlap.
  std::uint64_t three = 0;
  for (int j = 3; j <= 6; ++j) three += p.drawsWithBest(j);
  err << "  3 or more  " << grouped(three) << " draws  " << oneIn(three) << "\n";
  const TierTable tiers = defaultTiers();
  err << "expected winning tickets a draw:";
  // Expected counts add up even when tickets share numbers, so the number of tickets times the
  // chance of one ticket is exact for every wheel of that size.
  for (size_t i = 0; i < tiers.tiers.size(); ++i)
    err << (i ? ", " : " ") << tierName(tiers.tiers[i]) << ": "
        << significant(static_cast<double>(wheel.tickets.size()) * tierProbability(tiers, i));
  err << "\n";
  err << "A wheel does not change what a ticket is expected to win, only how the wins cluster.\n";
  err << sizeLine(wheel, c) << "\n";
  // A wheel has one origin, so at most one of the next four lines appears; a search that started
  // from neither a shipped nor a constructed wheel prints none.
  if (wheel.origin == WheelOrigin::Shipped)
    err << "from the table of wheels prepared ahead (proved again now)\n";
  if (wheel.origin == WheelOrigin::Constructed) err << "built by construction (proved now)\n";
  if (wheel.origin == WheelOrigin::Searched && wheel.start == WheelOrigin::Shipped)
    err << "searched from a wheel of the table prepared ahead (proved now)\n";
  if (wheel.origin == WheelOrigin::Searched && wheel.start == WheelOrigin::Constructed)
    err << "searched from a constructed wheel (proved now)\n";
  if (wheel.newRecord) err << "new record: fewer tickets than the best known\n";
}

std::string jsonNumbers(const std::vector<int>& numbers) { return "[" + numbersText(numbers, ",") + "]"; }

void jsonReport(std::ostream& out, const Wheel& wheel, const Checked& c, int budget) {
  const Proof& p = wheel.proof;
  const int v = static_cast<int>(c.pool.size());
  // The object is built in a stream of its own and reaches `out` in one piece, ended by a line
  // feed.
  std::ostringstream j;
  j << "{\"pool\":" << jsonNumbers(c.pool) << ",\"guarantee\":{\"t\":" << c.g.t << ",\"m\":" << c.g.m << "}";
  j << ",\"keys\":" << jsonNumbers(ticketNumbers(c.pool, c.keys));
  if (budget > 0) j << ",\"budget\":" << budget;
  j << ",\"tickets\":[";
  for (size_t i = 0; i < wheel.tickets.size(); ++i)
    j << (i ? "," : "") << jsonNumbers(ticketNumbers(c.pool, wheel.tickets[i]));
  j << "],\"proof\":[";
  for (int h = 0; h <= kTicketSize; ++h) {
    j << (h ? "," : "") << "{\"in_pool\":" << h << ",\"cases\":" << choose(v, h)
      << ",\"draws_per_case\":" << p.drawsPerCase(h) << ",\"best\":[";
    // `best` has h + 1 entries, for 0 to h matches, where the text table pads with blanks.
    for (int k = 0; k <= std::min(h, kTicketSize); ++k) j << (k ? "," : "") << p.cases[h][k];
    j << "]}";
  }
  j << "],\"cases\":" << choose(v, c.g.m) << ",\"reached\":" << p.reached(c.g)
    << ",\"proved\":" << (p.holds(c.g) ? "true" : "false") << ",\"draws_with_best\":{";
  for (int k = 3; k <= 6; ++k) j << (k > 3 ? "," : "") << "\"" << k << "\":" << p.drawsWithBest(k);
  j << "},\"expected_tickets_a_draw\":{";
  const TierTable tiers = defaultTiers();
  for (size_t i = 0; i < tiers.tiers.size(); ++i) {
    char value[64];
    std::snprintf(value, sizeof value, "%.6g",
                  static_cast<double>(wheel.tickets.size()) * tierProbability(tiers, i));
    j << (i ? "," : "") << "\"" << tierName(tiers.tiers[i]) << "\":" << value;
  }
  j << "},\"size\":" << wheel.tickets.size();
  if (wheel.known)
    j << ",\"best_known\":" << wheel.known->best << ",\"source\":\"" << wheel.known->source << "\"";
  else
    j << ",\"best_known\":null";
  j << ",\"lower_bound\":" << wheel.lowerBound << ",\"origin\":\"" << originText(wheel.origin) << "\""
    << ",\"start\":\"" << originText(wheel.start) << "\""
    << ",\"new_record\":" << (wheel.newRecord ? "true" : "false") << "}\n";
  out << j.str();
}

// The tickets on paper as numpick prints its sets: the list's heading, a set a line, the closing lines.
void printTickets(PrinterPort& port, const Wheel& wheel, const Checked& c) {
  PrinterChannel printer(port);
  printLines(printer, {"", "Drawbank Number List", "---------------------", ""});
  for (Mask ticket : wheel.tickets) {
    const std::vector<int> numbers = ticketNumbers(c.pool, ticket);
    // Relies on every ticket having six numbers, one for each ## field of the picture below.
    float values[6];
    for (size_t i = 0; i < 6; ++i) values[i] = static_cast<float>(numbers[i]);
    printUsing(printer, "## ## ## ## ## ##", values, 6);
  }
  closePrintedPage(printer);
}

}  // namespace

int wheelCommand(const std::string& dir, const WheelOptions& options, ToolContext& context) {
  Checked c;
  std::string why;
  if (!check(options, c, why)) {
    context.err << "drawbank: " << why << "\n";
    return kBadUsage;
  }
  // Refused before the search, so nobody waits up to an hour to learn that there is no printer.
  if (options.print && !context.printer) {
    context.err << "drawbank: no printer here\n";
    return kBadUsage;
  }
  WheelRequest request;
  request.pool = c.pool;
  request.g = c.g;
  request.keys = c.keys;
  // The -1 for no budget becomes 0, which both reports take as no budget to mention.
  request.budget = std::max(options.budget, 0);
  request.seconds = options.seconds;
  request.seed = options.seed;
  // hardware_concurrency may return 0 when the count is unknown, so at least one thread is asked
  // for.
  request.threads = options.threads > 0 ? options.threads
                                        : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  Wheel wheel = makeWheel(request);
  // Orders tickets by their numbers, first number first, so that paper, text and JSON list them
  // alike.
  std::sort(wheel.tickets.begin(), wheel.tickets.end(),
            [&c](Mask a, Mask b) { return ticketNumbers(c.pool, a) < ticketNumbers(c.pool, b); });

  if (options.print) printTickets(context.printer(dir), wheel, c);
  if (options.json) {
    jsonReport(context.out, wheel, c, request.budget);
  } else {
    std::string lines;
    for (Mask ticket : wheel.tickets) lines += numbersText(ticketNumbers(c.pool, ticket), " ") + "\n";
    context.out << lines;
    textReport(context.err, wheel, c, request.budget);
  }
  // A write error may show only when buffered output is flushed, so the status is settled here.
  // Pages sent to the printer before this are not taken back.
  if (!context.out.flush()) {
    context.err << "drawbank: standard output: cannot write\n";
    return kProblems;
  }
  return kFine;
}

}  // namespace drawbank::cli
