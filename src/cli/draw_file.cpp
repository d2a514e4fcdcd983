#include "cli/draw_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "cli/shown_text.h"
#include "core/channel.h"
#include "core/number_form.h"
#include "core/number_syntax.h"
#include "core/print.h"
#include "draws/draw_rules.h"

namespace drawbank::cli {
namespace {

// The items of one line as numpick's item reading takes them: an item runs to a blank, a comma
// or a CR; the comma or CR after it (past blanks) ends it, and a CR where an item would start is
// an empty item. Where that end was a comma or a CR of its own, numpick reads the line's CR LF
// (`lineEnd`) as one more, empty, item.
std::vector<std::string_view> itemsOf(std::string_view line, bool lineEnd) {
  std::vector<std::string_view> items;
  size_t i = 0;
  bool ended = false;  // the last item's end was read before the line's end
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == line.size()) {
      if (ended && lineEnd) items.push_back(line.substr(i, 0));
      break;
    }
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != ',' && line[i] != '\r') ++i;
    items.push_back(line.substr(start, i - start));
    while (i < line.size() && line[i] == ' ') ++i;
    ended = i < line.size() && (line[i] == ',' || line[i] == '\r');
    if (ended) ++i;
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

// The ten fields of a draw line as messages name them.
constexpr std::array<std::string_view, 10> kFieldNames = {
    "month",         "day",           "year",          kNumberNames[0], kNumberNames[1],
    kNumberNames[2], kNumberNames[3], kNumberNames[4], kNumberNames[5], kNumberNames[6]};

}  // namespace

bool sameNumbers(const Draw& a, const Draw& b) {
  auto x = a.numbers, y = b.numbers;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y && a.bonus == b.bonus;
}

std::string problemLine(const std::string& file, const Problem& p) {
  const std::string place = file + ":" + std::to_string(p.line);
  const size_t mark = p.what.find(kPlaceMark);
  if (mark == std::string::npos) return place + ": " + p.what;
  return p.what.substr(0, mark) + place + p.what.substr(mark + 1);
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
  r[Year] = static_cast<float>(window.twoDigits(static_cast<int>(d.date.year())));
  for (size_t i = 0; i < 6; ++i)
    r[fieldNumber(First + static_cast<int>(i))] = static_cast<float>(d.numbers[i]);
  r[Bonus] = static_cast<float>(d.bonus);
  return r;
}

std::string drawLine(const DrawRecord& fields) {
  TextChannel line;
  printUsing(line, kDrawLineTemplate, fields.data(), static_cast<int>(fields.size()));
  return line.text;
}

namespace {

// One line of the draw file being judged: its problems go to the scan.
class DrawFileScanner {
 public:
  DrawFileScanner(DrawFileScan& scan, const YearWindow& window) : scan_(scan), window_(window) {}

  void line(int number, std::string_view text, bool lineEnd) {
    line_ = number;
    FileDraw d;
    d.line = number;
    if (!fields(text, lineEnd, d.fields)) {
      scan_.rewritable = false;
      return;
    }
    if (++draws_ == DrawTable::kCapacity + 1)
      problem("more than " + std::to_string(DrawTable::kCapacity) +
                  " draws: numpick cannot load this draw and the ones after it",
              false);
    if (!wholeFields(d.fields)) {
      scan_.rewritable = false;
      return;
    }
    const bool realDate = date(d);
    d.sound = numbers(d);
    if (!realDate) return;  // its numbers are told; a date that is none has no place in the order
    d.sound = inOrder(d) && d.sound;
    scan_.draws.push_back(d);
  }

  void problem(std::string what, bool mendable) {
    scan_.problems.push_back({line_, std::move(what)});
    (mendable ? scan_.lineEndsOrOrder : scan_.othersToMend) = true;
  }

 private:
  // Ten items, each a number as the file item reading takes it.
  bool fields(std::string_view text, bool lineEnd, DrawRecord& into) {
    const auto items = itemsOf(text, lineEnd);
    if (items.size() != 10) {
      problem(items.empty() ? std::string("an empty line, not a draw")
                            : "not a draw: " + std::to_string(items.size()) +
                                  (items.size() == 1 ? " item" : " items") + " instead of 10",
              false);
      return false;
    }
    for (int f = Month; f <= Bonus; ++f) {
      const std::string_view item = items[static_cast<size_t>(f - 1)];
      const NumberScan n = scanNumber(item);
      if (!n.found || n.used != item.size()) {
        problem("not a draw: " + std::string(kFieldNames[f - 1]) + " is " + quoted(item), false);
        return false;
      }
      into[fieldNumber(f)] = n.value;
    }
    return true;
  }

  bool wholeFields(const DrawRecord& r) {
    bool sound = true;
    for (int f = Month; f <= Bonus; ++f) {
      const float v = r[fieldNumber(f)];
      if (!whole(v)) {
        problem(std::string(kFieldNames[f - 1]) + " is " + shown(v) + ", not a whole number", false);
        sound = false;
      }
      if (v < -9 || v > 99) scan_.rewritable = false;  // a draw line cannot hold it
    }
    return sound;
  }

  bool date(FileDraw& d) {
    const int month = asInt(d.fields[Month]), day = asInt(d.fields[Day]);
    const float stored = d.fields[Year];
    d.draw.date = year_month_day{std::chrono::year{asInt(window_.fullYear(stored))},
                                 std::chrono::month{static_cast<unsigned>(month)},
                                 std::chrono::day{static_cast<unsigned>(day)}};
    if (month >= 1 && month <= 12 && day >= 1 && day <= 31 && stored >= 0 && stored <= 99 && d.draw.date.ok())
      return true;
    problem("an impossible date: month " + shown(d.fields[Month]) + ", day " + shown(d.fields[Day]) +
                ", year " + shown(stored),
            false);
    scan_.rewritable = false;
    return false;
  }

  bool numbers(FileDraw& d) {
    std::array<long long, 7> seven{};
    for (size_t i = 0; i < 7; ++i) seven[i] = asInt(d.fields[fieldNumber(First + static_cast<int>(i))]);
    for (size_t i = 0; i < 6; ++i) d.draw.numbers[i] = static_cast<int>(seven[i]);
    d.draw.bonus = static_cast<int>(seven[kBonusPlace]);
    const std::vector<RuleBreak> breaks = brokenRules(seven);
    for (const RuleBreak& b : breaks)
      problem(ruleText(b, shown(d.fields[fieldNumber(First + static_cast<int>(b.place))])), false);
    return breaks.empty();
  }

  bool inOrder(const FileDraw& d) {
    const long days = std::chrono::sys_days(d.draw.date).time_since_epoch().count();
    auto [seen, fresh] = lineOfDate_.emplace(days, line_);
    if (!fresh) {
      problem(isoDate(d.draw.date) + " is on line " + std::to_string(seen->second) + " too", false);
      return false;
    }
    if (!scan_.draws.empty()) {
      const FileDraw& before = scan_.draws.back();
      const int digits = asInt(d.fields[Year]), digitsBefore = asInt(before.fields[Year]);
      const year_month_day nextCentury{d.draw.date.year() + std::chrono::years{100}, d.draw.date.month(),
                                       d.draw.date.day()};
      const bool earlier = std::chrono::sys_days(d.draw.date) < std::chrono::sys_days(before.draw.date);
      if (earlier && digitsBefore - digits >= 50 &&
          std::chrono::sys_days(nextCentury) > std::chrono::sys_days(before.draw.date)) {
        // Two-digit years that start again from the window's first: a later century that the
        // window cannot name, never a reason to reorder.
        char text[96];
        std::snprintf(text, sizeof text, "the years wrap from %02d to %02d at %s: set the years window",
                      digitsBefore, digits, kPlaceMark);
        problem(text, false);
        scan_.rewritable = false;
        scan_.yearsWrap = true;
      } else if (earlier)
        problem(isoDate(d.draw.date) + " comes after " + isoDate(before.draw.date) + " of line " +
                    std::to_string(before.line) + ": dates out of order",
                true);
    }
    return true;
  }

  DrawFileScan& scan_;
  const YearWindow& window_;
  std::map<long, int> lineOfDate_;  // days since the epoch -> first line with that date
  int draws_ = 0;
  int line_ = 0;
};

}  // namespace

DrawFileScan scanDrawFile(std::string_view bytes, const YearWindow& window) {
  DrawFileScan scan;
  DrawFileScanner scanner(scan, window);
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < bytes.size()) {
    ++lineNumber;
    const size_t lf = bytes.find('\n', pos);
    std::string_view line =
        bytes.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
    pos = lf == std::string_view::npos ? bytes.size() : lf + 1;
    if (lf != std::string_view::npos) {
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
      } else {
        scan.problems.push_back(
            {lineNumber, "the line ends with LF alone, which numpick does not read as a line end"});
        scan.lineEndsOrOrder = true;
      }
    }
    scanner.line(lineNumber, line, lf != std::string_view::npos);
  }
  scan.lineCount = lineNumber;
  return scan;
}

std::string rewrittenInDateOrder(const DrawFileScan& scan) {
  std::vector<const FileDraw*> order;
  for (const FileDraw& d : scan.draws) order.push_back(&d);
  std::stable_sort(order.begin(), order.end(), [](const FileDraw* a, const FileDraw* b) {
    return std::chrono::sys_days(a->draw.date) < std::chrono::sys_days(b->draw.date);
  });
  std::string text;
  for (const FileDraw* d : order) text += drawLine(d->fields);
  return text;
}

}  // namespace drawbank::cli
