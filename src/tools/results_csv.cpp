/*
 * Turns the bytes of a result file into checked draws, in several passes. libcsv splits the bytes
 * into rows through two callbacks that fill a shared Collector. The first row settles which field
 * holds which column. A pass over the dates then settles their order before the rows are read,
 * since a late row may decide how an early one reads. The last pass checks the rows one by one and
 * looks for dates out of step. Trouble with the whole file goes to `refused` and ends the work;
 * trouble with one row goes to `bad` and the next row follows.
 */
#include "tools/results_csv.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace drawbank::tools {
namespace {

struct CsvRow {
  int line = 0;
  std::vector<std::string> fields;
};

// What the two libcsv callbacks share. `open` is true from a row's first field to its end; `line`
// is the line being fed, moved on by csvRows.
struct Collector {
  std::vector<CsvRow> rows;
  CsvRow current;
  bool open = false;
  int line = 1;
};

// The first field opens the row and fixes its line, so line breaks inside later quoted fields do
// not move it. The text is copied because the buffer belongs to libcsv.
void takeField(void* text, size_t length, void* data) {
  auto* c = static_cast<Collector*>(data);
  if (!c->open) {
    c->current = CsvRow{c->line, {}};
    c->open = true;
  }
  c->current.fields.emplace_back(static_cast<const char*>(text), length);
}

void takeRow(int, void* data) {
  auto* c = static_cast<Collector*>(data);
  if (!c->open) return;
  c->rows.push_back(std::move(c->current));
  c->open = false;
}

// The separator is the one of comma and semicolon that the first row holds more of outside quotes.
char separatorOf(std::string_view bytes) {
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : bytes) {
    // A doubled quote inside a quoted field flips `quoted` twice and so changes nothing, and a
    // line break inside quotes does not end the first row. On a tie the comma wins.
    if (c == '"') quoted = !quoted;
    else if (!quoted && (c == '\n' || c == '\r')) break;
    else if (!quoted && c == ',') ++commas;
    else if (!quoted && c == ';') ++semicolons;
  }
  return semicolons > commas ? ';' : ',';
}

// Splits the file into rows with libcsv, fed a line at a time so that each row knows its line.
std::optional<std::vector<CsvRow>> csvRows(std::string_view bytes, std::string& why) {
  csv_parser parser;
  // CSV_STRICT makes a misplaced quote an error, and CSV_STRICT_FINI does the same for a quoted
  // field still open at the end.
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    why = "cannot start the CSV reader";
    return std::nullopt;
  }
  csv_set_delim(&parser, static_cast<unsigned char>(separatorOf(bytes)));
  Collector c;
  size_t pos = 0;
  bool ok = true;
  while (ok && pos < bytes.size()) {
    size_t lf = bytes.find('\n', pos);
    size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
    // csv_parse returns how many bytes it took, and fewer than given means an error. The line is
    // counted on only after success, so the message below names the line that failed.
    if (csv_parse(&parser, bytes.data() + pos, end - pos, takeField, takeRow, &c) != end - pos) ok = false;
    else ++c.line;
    pos = end;
  }
  // csv_fini runs only when every line was parsed; it also delivers a last row that has no line
  // break after it.
  if (!ok) {
    why = "line " + std::to_string(c.line) + ": " + csv_strerror(csv_error(&parser)) + " (a quote out of place?)";
  } else if (csv_fini(&parser, takeField, takeRow, &c) != 0) {
    ok = false;
    why = "the file ends inside a quoted field; a closing quote is missing";
  }
  csv_free(&parser);
  if (!ok) return std::nullopt;
  return c.rows;
}

std::string trimmed(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return std::string(t);
}

// Lower case letters and digits only: "Ball 1" and "ball_1" both become "ball1".
std::string headerKey(std::string_view name) {
  std::string key;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// Columns: 0 the date, 1 to 6 the numbers, 7 the bonus.
int columnNamed(const std::string& key) {
  static constexpr std::string_view kDates[] = {"date", "drawdate", "drawingdate", "datum"};
  static constexpr std::string_view kBonus[] = {"bonus",      "bonusnumber",       "bonusball", "bb",
                                                "additional", "additionalnumber", "supplementary",
                                                "extra",      "zusatzzahl",       "bonusnum",  "bonusno"};
  // The empty stem at the end lets a bare "1" to "6" name a number column.
  static constexpr std::string_view kNumberStems[] = {"n",      "no",   "num",  "number", "ball",
                                                      "winningnumber", "main", "zahl", "wn",     ""};
  static constexpr std::string_view kOrdinals[] = {"first", "second", "third", "fourth", "fifth", "sixth"};
  for (std::string_view d : kDates)
    if (key == d) return 0;
  for (std::string_view b : kBonus)
    if (key == b) return 7;
  // "Ball 2" arrives as "ball2" and gives 2; "First Number" arrives as "firstnumber" and gives 1
  // through the ordinals.
  for (std::string_view stem : kNumberStems)
    for (int k = 1; k <= 6; ++k)
      if (key == std::string(stem) + std::to_string(k)) return k;
  for (int k = 1; k <= 6; ++k)
    if (key == kOrdinals[k - 1] || key == std::string(kOrdinals[k - 1]) + "number") return k;
  return -1;
}

constexpr std::string_view kColumnNames[8] = {"the date",         "the first number", "the second number",
                                              "the third number", "the fourth number", "the fifth number",
                                              "the sixth number", "the bonus"};

// A row is a header when nothing in it reads as a date, and either nothing reads as a number
// or its names give every column ("Date,1,2,3,4,5,6,Bonus"): a row of a draw holds a date.
bool looksLikeHeader(const CsvRow& row) {
  bool number = false;
  std::array<bool, 8> named{};
  for (const std::string& f : row.fields) {
    std::string t = trimmed(f);
    if (splitDate(t).kind != DateText::NotADate) return false;
    if (!t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) number = true;
    if (int column = columnNamed(headerKey(t)); column >= 0) named[static_cast<size_t>(column)] = true;
  }
  // "Draw,1,2,3,4,5,6,Bonus" holds numbers but names no date column, so it counts as the row of a
  // draw.
  return !number || std::all_of(named.begin(), named.end(), [](bool n) { return n; });
}

// A number field: one or two digits, 1 to 49.
std::optional<int> lotteryNumber(const std::string& text, std::string_view name, std::string& why) {
  std::string t = trimmed(text);
  if (t.empty()) {
    why = std::string(name) + " is missing";
    return std::nullopt;
  }
  // Three digits pass this test, so 150 is reported as outside 1 to 49; the limit also keeps
  // std::stoi from overflowing.
  if (t.size() > 3 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    why = std::string(name) + " is \"" + t + "\", not a whole number";
    return std::nullopt;
  }
  int v = std::stoi(t);
  if (v < 1 || v > 49) {
    why = std::string(name) + " is " + std::to_string(v) + ", outside 1 to 49";
    return std::nullopt;
  }
  return v;
}

// The rows that are not in the longest run of dates in the file's own direction (oldest or
// newest first): the few lines whose dates are out of step, often by a mistyped year.
std::vector<size_t> outOfStepRows(const std::vector<ResultRow>& rows) {
  // Finds the longest run that never steps back. Entry k of tailIndex is the row with the smallest
  // key that ends a run of k + 1 rows, and `before` links a row to the one ahead of it in its run.
  // For the days 1, 2, 9, 3, 4 the 3 takes the place of the 9, the run becomes 1, 2, 3, 4, and the
  // row with the 9 is out of step.
  auto keep = [&](bool rising) {
    std::vector<size_t> tails, before(rows.size(), SIZE_MAX);
    std::vector<size_t> tailIndex;
    auto key = [&](size_t i) {
      long d = std::chrono::sys_days(rows[i].draw.date).time_since_epoch().count();
      // Negated days turn a newest-first file into the same search for a rising run.
      return rising ? d : -d;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
      // upper_bound, unlike lower_bound, lets rows of equal date stand in one run.
      auto it = std::upper_bound(tailIndex.begin(), tailIndex.end(), key(i),
                                 [&](long k, size_t j) { return k < key(j); });
      size_t at = static_cast<size_t>(it - tailIndex.begin());
      if (at > 0) before[i] = tailIndex[at - 1];
      if (it == tailIndex.end()) tailIndex.push_back(i);
      else *it = i;
    }
    std::vector<bool> in(rows.size(), false);
    // Walks back from the end of the longest run. SIZE_MAX means that no row comes before, and it
    // also ends the walk at once when there are no rows.
    for (size_t i = tailIndex.empty() ? SIZE_MAX : tailIndex.back(); i != SIZE_MAX; i = before[i]) in[i] = true;
    return in;
  };
  std::vector<bool> up = keep(true), down = keep(false);
  const auto count = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
  const std::vector<bool>& in = count(down) > count(up) ? down : up;
  std::vector<size_t> out;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!in[i]) out.push_back(i);
  return out;
}

}  // namespace

ResultFile readResultFile(std::string_view bytes, DateOrder order, const YearWindow& window) {
  ResultFile result;
  // The UTF-8 byte order mark would otherwise become part of the first field.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::string why;
  std::optional<std::vector<CsvRow>> rows = csvRows(bytes, why);
  if (!rows) {
    result.refused = why;
    return result;
  }
  // Which field holds which column: from the header's names, or the columns in their order.
  std::array<int, 8> field = {0, 1, 2, 3, 4, 5, 6, 7};
  size_t first = 0;
  bool header = !rows->empty() && looksLikeHeader(rows->front());
  if (header) {
    field.fill(-1);
    const CsvRow& names = rows->front();
    for (size_t i = 0; i < names.fields.size(); ++i) {
      int column = columnNamed(headerKey(names.fields[i]));
      // The first field that names a column keeps it; later fields with the same meaning and names
      // not known here are passed over.
      if (column >= 0 && field[static_cast<size_t>(column)] < 0) field[static_cast<size_t>(column)] = static_cast<int>(i);
    }
    for (size_t k = 0; k < 8; ++k)
      if (field[k] < 0) {
        result.refused = "line " + std::to_string(names.line) + ": the header row names no column for " +
                         std::string(kColumnNames[k]);
        return result;
      }
    first = 1;
  }

  // The order of swappable dates: given, or shown by the rows.
  std::vector<DateText> dates;
  // The first line with each kind of date; 0 means none, as lines count from 1.
  int dayFirstLine = 0, monthFirstLine = 0, swappableLine = 0, twoDigitLine = 0;
  for (size_t r = first; r < rows->size(); ++r) {
    const CsvRow& row = (*rows)[r];
    size_t f = static_cast<size_t>(field[0]);
    // Even a row too short to hold a date adds an entry, because the next pass finds its date at r
    // - first.
    dates.push_back(splitDate(f < row.fields.size() ? trimmed(row.fields[f]) : std::string()));
    const DateText& d = dates.back();
    if (d.kind == DateText::Swappable && !swappableLine) swappableLine = row.line;
    if (d.kind == DateText::TwoDigitYear && !twoDigitLine) twoDigitLine = row.line;
    DateOrder shown = orderShownBy(d);
    if (shown == DateOrder::DayMonthYear && !dayFirstLine) dayFirstLine = row.line;
    if (shown == DateOrder::MonthDayYear && !monthFirstLine) monthFirstLine = row.line;
  }
  // Without a given order the rows must not contradict each other. One row that shows its order
  // settles the swappable ones, but a two-digit year is refused whatever the other rows show.
  if (order == DateOrder::Unknown) {
    if (dayFirstLine && monthFirstLine) {
      result.refused = "the day comes first on line " + std::to_string(dayFirstLine) + " and the month on line " +
                       std::to_string(monthFirstLine) + "; say which with --date-order dmy or --date-order mdy";
      return result;
    }
    if (twoDigitLine) {
      result.refused = "line " + std::to_string(twoDigitLine) +
                       ": a two-digit year; say how the dates read with --date-order dmy, mdy or ymd";
      return result;
    }
    if (swappableLine && !dayFirstLine && !monthFirstLine) {
      result.refused = "day and month could be swapped in every date (line " + std::to_string(swappableLine) +
                       "); say which comes first with --date-order dmy or --date-order mdy";
      return result;
    }
    if (dayFirstLine) order = DateOrder::DayMonthYear;
    if (monthFirstLine) order = DateOrder::MonthDayYear;
  }

  for (size_t r = first; r < rows->size(); ++r) {
    const CsvRow& row = (*rows)[r];
    const DateText& d = dates[r - first];
    // A row too short for a column gives an empty cell, which lotteryNumber reports as missing.
    auto cell = [&](size_t k) -> std::string {
      size_t f = static_cast<size_t>(field[k]);
      return f < row.fields.size() ? row.fields[f] : std::string();
    };
    auto bad = [&](std::string what) { result.bad.push_back({row.line, std::move(what)}); };
    if (!header) {
      // Without a header the position alone gives a field its meaning, so the count must be 8.
      // Blank fields at the end are forgiven: ten fields with the last two blank count as 8, while
      // a row of seven goes to `bad`.
      size_t used = row.fields.size();
      while (used > 8 && trimmed(row.fields[used - 1]).empty()) --used;
      if (used != 8) {
        bad(std::to_string(used) + " columns, not 8 (a date, six numbers, a bonus)");
        continue;
      }
    }
    const std::string dateText = trimmed(cell(0));
    std::optional<std::chrono::year_month_day> date = readDate(d, order, window);
    if (!date) {
      if (d.kind == DateText::NotADate) bad("\"" + dateText + "\" is not a date");
      else bad("\"" + dateText + "\" is not a real calendar date");
      continue;
    }
    Draw draw;
    draw.date = *date;
    bool sound = true;
    for (size_t k = 1; k <= 6 && sound; ++k) {
      std::optional<int> n = lotteryNumber(cell(k), kColumnNames[k], why);
      if (!n) {
        bad(why);
        sound = false;
        break;
      }
      draw.numbers[k - 1] = *n;
    }
    if (!sound) continue;
    std::optional<int> bonus = lotteryNumber(cell(7), kColumnNames[7], why);
    if (!bonus) {
      bad(why);
      continue;
    }
    draw.bonus = *bonus;
    // A number is compared with those before it: in 5, 12, 5 the third meets the first, and the
    // row is reported once.
    for (size_t i = 0; i < 6 && sound; ++i)
      for (size_t j = 0; j < i; ++j)
        if (draw.numbers[i] == draw.numbers[j]) {
          bad(std::to_string(draw.numbers[i]) + " is twice among the six numbers");
          sound = false;
          break;
        }
    if (!sound) continue;
    if (std::find(draw.numbers.begin(), draw.numbers.end(), draw.bonus) != draw.numbers.end()) {
      bad("the bonus " + std::to_string(draw.bonus) + " is among the six numbers");
      continue;
    }
    result.rows.push_back({row.line, draw});
  }
  // Rows out of step stay in result.rows as well; importResults warns of them and still imports
  // them.
  for (size_t i : outOfStepRows(result.rows)) {
    const ResultRow& row = result.rows[i];
    result.outOfStep.push_back({row.line, isoDate(row.draw.date) + " is out of step with the dates around it"});
  }
  return result;
}

}  // namespace drawbank::tools
