/*
 * Reads the bytes of a draw file into dated draws plus a list of problems, and writes draws back
 * as lines. The scan splits at LF, cuts each line into items, turns ten of them into floats and
 * only then into a Draw; a line that fails early is reported and dropped, one with bad numbers
 * stays but is marked unsound. Writing goes the other way, from Draw to DrawRecord to a printed
 * line. Scanned draws keep their raw fields, so a rewrite prints those rather than converting
 * back.
 */
#include "tools/draw_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/channel.h"
#include "core/number_form.h"
#include "core/number_syntax.h"
#include "core/print.h"

namespace drawbank::tools {
namespace {

// A channel that keeps what is printed to it.
class TextChannel : public ByteChannel {
 public:
  TextChannel() : ByteChannel(0) {}
  std::string text;

 protected:
  void emit(std::string_view bytes, bool) override { text.append(bytes); }
};

// The items of one line as the file item reading separates them: blanks and commas.
std::vector<std::string_view> itemsOf(std::string_view line) {
  // An item ends at a comma with the blanks around it, or at blanks alone. Thus "5 , 6" is two
  // items, "5,,6" is three with an empty one between, and a comma at the very end adds none. The
  // views point into the line's bytes.
  std::vector<std::string_view> items;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\r')) ++i;
    if (i == line.size()) break;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != ',' && line[i] != '\r') ++i;
    items.push_back(line.substr(start, i - start));
    while (i < line.size() && (line[i] == ' ' || line[i] == '\r')) ++i;
    if (i < line.size() && line[i] == ',') ++i;
  }
  return items;
}

std::string shown(float v) {
  std::string s = numberForm(v);
  return s[0] == ' ' ? s.substr(1) : s;
}

bool whole(float v) { return std::floor(v) == v; }

// A whole field as an int; values far outside every range are held at its edge, where the
// range checks refuse them as they are.
int asInt(float v) { return static_cast<int>(std::clamp(v, -100000.0f, 100000.0f)); }

// In the order of a line's items and counted from 0, while First counts from 1: the number at i is
// named by kFieldNames[First - 1 + i].
constexpr const char* kFieldNames[10] = {"month", "day", "year", "the first number", "the second number",
                                         "the third number", "the fourth number", "the fifth number",
                                         "the sixth number", "the bonus"};

}  // namespace

bool sameNumbers(const Draw& a, const Draw& b) {
  // Sorted copies make the order of the six irrelevant: 1 2 3 4 5 6 equals 6 5 4 3 2 1 if the
  // bonus agrees. The dates are not compared.
  auto x = a.numbers, y = b.numbers;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y && a.bonus == b.bonus;
}

std::string isoDate(const year_month_day& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

DrawRecord drawRecord(const Draw& d, const YearWindow& window) {
  DrawRecord r{};
  r[Month] = static_cast<float>(static_cast<unsigned>(d.date.month()));
  r[Day] = static_cast<float>(static_cast<unsigned>(d.date.day()));
  // The scan's way back is window.fullYear, so both directions need the same window.
  r[Year] = static_cast<float>(window.twoDigits(static_cast<int>(d.date.year())));
  for (size_t i = 0; i < 6; ++i) r[fieldNumber(First + static_cast<int>(i))] = static_cast<float>(d.numbers[i]);
  r[Bonus] = static_cast<float>(d.bonus);
  return r;
}

std::string drawLine(const DrawRecord& fields) {
  TextChannel line;
  // rewrittenInDateOrder joins these texts with nothing between, so the line end has to come from
  // this print.
  printUsing(line, kDrawLineTemplate, fields.data(), static_cast<int>(fields.size()));
  return line.text;
}

DrawFileScan scanDrawFile(std::string_view bytes, const YearWindow& window) {
  DrawFileScan scan;
  std::map<long, int> lineOfDate;  // days since the epoch -> first line with that date
  // Kept as an index and not a pointer, since push_back may move the draws.
  long previous = -1;  // index of the draw before, in scan.draws
  int draws = 0;
  auto problem = [&](int line, std::string what, bool mendable) {
    scan.problems.push_back({line, std::move(what)});
    (mendable ? scan.lineEndsOrOrder : scan.othersToMend) = true;
  };
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < bytes.size()) {
    ++lineNumber;
    // An LF at the very end of the bytes opens no further line, and a last line without LF is
    // taken without a problem about its end.
    size_t lf = bytes.find('\n', pos);
    std::string_view line = bytes.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
    pos = lf == std::string_view::npos ? bytes.size() : lf + 1;
    if (lf != std::string_view::npos) {
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      else problem(lineNumber, "the line ends with LF alone, which numpick does not read as a line end", true);
    }
    auto items = itemsOf(line);
    if (items.size() != 10) {
      problem(lineNumber,
              items.empty() ? std::string("an empty line, not a draw")
                            : "not a draw: " + std::to_string(items.size()) + (items.size() == 1 ? " item" : " items") +
                                  " instead of 10",
              false);
      // A rewrite prints scan.draws alone, so it would lose a line that is dropped here. Each
      // branch that leaves a line out therefore clears rewritable first.
      scan.rewritable = false;
      continue;
    }
    FileDraw d;
    d.line = lineNumber;
    bool numeric = true;
    for (size_t i = 0; i < 10; ++i) {
      NumberScan n = scanNumber(items[i]);
      // The number has to fill its item: one followed by other characters is refused, not cut
      // short.
      if (!n.found || n.used != items[i].size()) {
        problem(lineNumber, "not a draw: " + std::string(kFieldNames[i]) + " is \"" + std::string(items[i]) + "\"",
                false);
        numeric = false;
        break;
      }
      d.fields.begin()[i] = n.value;
    }
    if (!numeric) {
      scan.rewritable = false;
      continue;
    }
    ++draws;
    // Testing for equality tells this once, at the first draw too many. Lines with ten numeric
    // items count even when a later check drops them.
    if (draws == DrawTable::kCapacity + 1)
      problem(lineNumber, "more than 1000 draws: numpick cannot load this draw and the ones after it", false);
    bool sound = true;
    for (size_t i = 0; i < 10; ++i) {
      if (!whole(d.fields.begin()[i])) {
        problem(lineNumber, std::string(kFieldNames[i]) + " is " + shown(d.fields.begin()[i]) + ", not a whole number",
                false);
        sound = false;
      }
      if (d.fields.begin()[i] < -9 || d.fields.begin()[i] > 99) scan.rewritable = false;  // a draw line cannot hold it
    }
    if (!sound) {
      scan.rewritable = false;
      continue;
    }
    const int month = asInt(d.fields[Month]), day = asInt(d.fields[Day]);
    const float stored = d.fields[Year];
    const int year = asInt(window.fullYear(stored));
    d.draw.date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                 std::chrono::day{static_cast<unsigned>(day)}};
    // The ints are tested first because std::chrono::month and day do not reliably hold values
    // above 255; ok() then refuses days the month lacks, such as 30 February.
    const bool realDate = month >= 1 && month <= 12 && day >= 1 && day <= 31 && stored >= 0 && stored <= 99 &&
                          d.draw.date.ok();
    if (!realDate) {
      problem(lineNumber,
              "an impossible date: month " + shown(d.fields[Month]) + ", day " + shown(d.fields[Day]) +
                  ", year " + shown(stored),
              false);
      scan.rewritable = false;
    }
    for (size_t i = 0; i < 6; ++i) d.draw.numbers[i] = asInt(d.fields[fieldNumber(First + static_cast<int>(i))]);
    d.draw.bonus = asInt(d.fields[Bonus]);
    for (size_t i = 0; i < 6; ++i) {
      int n = d.draw.numbers[i];
      if (n < 1 || n > 49) {
        problem(lineNumber, std::string(kFieldNames[First - 1 + i]) + " is " + shown(d.fields[fieldNumber(First + static_cast<int>(i))]) + ", outside 1 to 49",
                false);
        sound = false;
      }
      // Each pair of equal numbers is told, so 7 at three places gives three problems.
      for (size_t j = 0; j < i; ++j)
        if (d.draw.numbers[j] == n) {
          problem(lineNumber, std::to_string(n) + " is twice among the six numbers", false);
          sound = false;
        }
    }
    if (d.draw.bonus < 1 || d.draw.bonus > 49) {
      problem(lineNumber, "the bonus is " + shown(d.fields[Bonus]) + ", outside 1 to 49", false);
      sound = false;
    } else if (std::find(d.draw.numbers.begin(), d.draw.numbers.end(), d.draw.bonus) != d.draw.numbers.end()) {
      problem(lineNumber, "the bonus " + std::to_string(d.draw.bonus) + " is among the six numbers", false);
      sound = false;
    }
    if (!realDate) continue;  // its numbers are told; a date that is none has no place in the order
    const long days = std::chrono::sys_days(d.draw.date).time_since_epoch().count();
    // emplace leaves an existing entry alone, so a third draw of a date is also told the line of
    // the first.
    auto [seen, fresh] = lineOfDate.emplace(days, lineNumber);
    if (!fresh) {
      problem(lineNumber, isoDate(d.draw.date) + " is on line " + std::to_string(seen->second) + " too", false);
      sound = false;
    } else if (previous >= 0) {
      // Only the draw just before is compared: of the days 5, 19, 8, 12 in one month the 8 is
      // told, but not the 12.
      const FileDraw& before = scan.draws[static_cast<size_t>(previous)];
      if (std::chrono::sys_days(d.draw.date) < std::chrono::sys_days(before.draw.date))
        problem(lineNumber,
                isoDate(d.draw.date) + " comes after " + isoDate(before.draw.date) + " of line " +
                    std::to_string(before.line) + ": dates out of order",
                true);
    }
    d.sound = sound;
    scan.draws.push_back(d);
    previous = static_cast<long>(scan.draws.size()) - 1;
  }
  scan.lineCount = lineNumber;
  return scan;
}

std::string rewrittenInDateOrder(const DrawFileScan& scan) {
  std::vector<const FileDraw*> order;
  for (const FileDraw& d : scan.draws) order.push_back(&d);
  // Stable, so draws of one date keep the file's order; sorting pointers leaves the scan as it
  // was.
  std::stable_sort(order.begin(), order.end(), [](const FileDraw* a, const FileDraw* b) {
    return std::chrono::sys_days(a->draw.date) < std::chrono::sys_days(b->draw.date);
  });
  std::string text;
  for (const FileDraw* d : order) text += drawLine(d->fields);
  return text;
}

}  // namespace drawbank::tools
