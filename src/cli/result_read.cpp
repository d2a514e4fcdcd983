#include "cli/result_read.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>

#include "cli/shown_text.h"
#include "draws/draw_rules.h"

namespace drawbank::cli {
namespace {

using std::chrono::sys_days;

// ---- bytes in blocks, with lines counted in every line-end form (CR LF, LF, CR) ----

class ByteSource {
 public:
  explicit ByteSource(File* file, std::string_view bytes = {}) : file_(file), memory_(bytes) {}

  // The next byte, or -1 at the end.
  int get() {
    if (pos_ == end_ && !fill()) return -1;
    return static_cast<unsigned char>(data_[pos_++]);
  }
  int peek() {
    if (pos_ == end_ && !fill()) return -1;
    return static_cast<unsigned char>(data_[pos_]);
  }
  // What is buffered now, from the read position: for a look at the file's start.
  std::string_view ahead() {
    if (pos_ == end_) fill();
    return std::string_view(data_ + pos_, end_ - pos_);
  }
  void skip(size_t n) { pos_ += std::min(n, end_ - pos_); }

 private:
  bool fill() {
    if (file_ == nullptr) {
      if (memoryTaken_) return false;
      memoryTaken_ = true;
      data_ = memory_.data();
      pos_ = 0;
      end_ = memory_.size();
      return end_ > 0;
    }
    data_ = buffer_;
    pos_ = 0;
    end_ = file_->read(buffer_, sizeof buffer_);
    return end_ > 0;
  }

  File* file_;
  std::string_view memory_;
  bool memoryTaken_ = false;
  char buffer_[65536];
  const char* data_ = buffer_;
  size_t pos_ = 0, end_ = 0;
};

// ---- column names ----

// The blanks of the C locale, which drawbank runs in; without a call per byte.
constexpr bool blankByte(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline std::string_view trimmed(std::string_view t) {
  if (!t.empty() && !blankByte(t.front()) && !blankByte(t.back())) return t;  // most fields
  while (!t.empty() && blankByte(t.front())) t.remove_prefix(1);
  while (!t.empty() && blankByte(t.back())) t.remove_suffix(1);
  return t;
}

// The fields of one row as a splitter found them, each cut to kLongestField bytes.
struct Fields {
  std::array<std::string_view, kMostColumns> text;
  std::array<bool, kMostColumns> tooLong{};
  size_t count = 0;
};

// Lower case letters and digits only: "Ball 1" and "ball_1" both become "ball1".
std::string headerKey(std::string_view name) {
  std::string key;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)))
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// Column 0 is the date, 1 to 6 the numbers, 7 the bonus; the names in English and German.
constexpr std::string_view kDateNames[] = {"date",    "drawdate",      "drawingdate", "datum",
                                           "ziehung", "ziehungsdatum", "ziehungstag"};
constexpr std::string_view kBonusNames[] = {"bonus",      "bonusnumber",      "bonusball",     "bb",
                                            "additional", "additionalnumber", "supplementary", "extra",
                                            "bonusnum",   "bonusno",          "zusatzzahl",    "zusatz",
                                            "zz"};
// A stem and the place 1 to 6 after it ("ball3", "zahl3", "z3") or before it ("3zahl").
constexpr std::string_view kNumberStems[] = {
    "n", "no",   "num", "number",     "ball",      "winningnumber", "main",       "wn",
    "",  "zahl", "z",   "gewinnzahl", "lottozahl", "numberdrawn",   "drawnnumber"};
constexpr std::string_view kOrdinals[] = {"first", "second", "third", "fourth", "fifth", "sixth"};

int columnNamed(const std::string& key) {
  for (std::string_view d : kDateNames)
    if (key == d) return 0;
  for (std::string_view b : kBonusNames)
    if (key == b) return 7;
  for (int k = 1; k <= 6; ++k) {
    const std::string place = std::to_string(k);
    for (std::string_view stem : kNumberStems)
      if (key == std::string(stem) + place || (!stem.empty() && key == place + std::string(stem))) return k;
    if (key == kOrdinals[k - 1] || key == std::string(kOrdinals[k - 1]) + "number") return k;
  }
  return -1;
}

constexpr std::array<std::string_view, 8> kColumnNames = {"the date",      kNumberNames[0], kNumberNames[1],
                                                          kNumberNames[2], kNumberNames[3], kNumberNames[4],
                                                          kNumberNames[5], kNumberNames[6]};

bool allDigits(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A row is a header when nothing in it reads as a date, and either nothing reads as a number
// or its names give every column ("Date,1,2,3,4,5,6,Bonus"): a row of a draw holds a date.
bool looksLikeHeader(const Fields& fields) {
  bool number = false;
  std::array<bool, 8> named{};
  for (size_t i = 0; i < fields.count; ++i) {
    std::string_view t = trimmed(fields.text[i]);
    if (splitDate(t).kind != DateText::NotADate) return false;
    if (allDigits(t)) number = true;
    if (int column = columnNamed(headerKey(t)); column >= 0) named[static_cast<size_t>(column)] = true;
  }
  return !number || std::all_of(named.begin(), named.end(), [](bool n) { return n; });
}

// ---- kinds of faults, as the report groups them ----

constexpr std::string_view kTooLong = "fields longer than any date or number";
constexpr std::string_view kQuotes = "rows with a quote out of place";
constexpr std::string_view kOpenQuote = "quotes that are never closed";
constexpr std::string_view kColumns = "rows without the 8 columns of a draw (a date, six numbers, a bonus)";
constexpr std::string_view kNotADate = "fields that are not dates";
constexpr std::string_view kNoSuchDate = "dates that are not real calendar dates";
constexpr std::string_view kMissing = "rows with a number missing";
constexpr std::string_view kNotWhole = "numbers that are not whole numbers";
constexpr std::string_view kRange = "numbers outside 1 to 49";
constexpr std::string_view kTwice = "rows with a number twice";
constexpr std::string_view kBonusAmong = "rows whose bonus is among the six numbers";
constexpr std::string_view kOutOfStep = "dates out of step with the rows around them";
constexpr std::string_view kMistypedYear =
    "dates whose years are out of step with the rows around them (mistyped?)";
constexpr std::string_view kWeekday = "draws on a weekday the history is not drawn on";

std::string_view ruleKind(DrawRule rule) {
  switch (rule) {
    case DrawRule::InRange:
      return kRange;
    case DrawRule::NotTwice:
      return kTwice;
    case DrawRule::BonusApart:
      return kBonusAmong;
  }
  return kRange;
}

// ---- the rows: each field checked, dates whose order the file decides kept packed ----

// A date whose day and month order is not known yet, packed into ResultRow::day.
std::int32_t pack(const DateText& d) { return d.parts[0] | d.parts[1] << 7 | d.parts[2] << 14; }
DateText unpack(std::int32_t v, DateText::Kind kind) {
  DateText d;
  d.kind = kind;
  d.parts[0] = v & 127;
  d.parts[1] = (v >> 7) & 127;
  d.parts[2] = v >> 14;
  return d;
}

std::int32_t daysOf(const std::chrono::year_month_day& date) {
  return static_cast<std::int32_t>(sys_days(date).time_since_epoch().count());
}

class RowReader {
 public:
  RowReader(ResultRead& out, const YearWindow& window, const ReadOptions& options)
      : out_(out), window_(window), options_(options) {}

  bool stopped() const { return !out_.refused.empty(); }

  // One row of fields; `fault` is what the splitting found wrong with it (empty: nothing).
  void row(int line, const Fields& fields, std::string_view faultKind, const std::string& fault) {
    const size_t count = fields.count;
    if (started_ && plainRows_ && faultKind.empty() && count == 8 && plainRow(line, fields)) return;
    if (blank(fields)) return;
    if (!started_) {
      started_ = true;
      if (looksLikeHeader(fields)) {
        header(line, fields);
        return;
      }
    }
    if (!faultKind.empty()) return refuse(faultKind, line, fault);
    for (size_t i = 0; i < count; ++i)
      if (fields.tooLong[i])
        return refuse(kTooLong, line,
                      "a field of more than " + std::to_string(kLongestField) +
                          " bytes, longer than any date or number: " + quoted(fields.text[i]));
    if (!header_) {
      size_t used = count;
      while (used > 8 && trimmed(fields.text[used - 1]).empty()) --used;
      if (used != 8)
        return refuse(kColumns, line,
                      std::to_string(used) + " columns, not 8 (a date, six numbers, a bonus)");
    }
    const auto cell = [&](size_t k) -> std::string_view {
      const size_t f = static_cast<size_t>(column_[k]);
      return f < count ? trimmed(fields.text[f]) : std::string_view();
    };
    ResultRow r;
    r.line = line;
    if (!date(cell(0), r)) return;
    std::array<long long, 7> seven{};
    bool sound = true;
    for (size_t k = 1; k <= 7; ++k) {
      std::string_view t = cell(k);
      if (t.empty()) {
        refuse(kMissing, line, std::string(kColumnNames[k]) + " is missing");
        sound = false;
      } else if (t.size() > 3 || !allDigits(t)) {
        refuse(kNotWhole, line, std::string(kColumnNames[k]) + " is " + quoted(t) + ", not a whole number");
        sound = false;
      } else {
        for (char c : t) seven[k - 1] = seven[k - 1] * 10 + (c - '0');
      }
    }
    if (!sound) return;
    // Seven numbers 1 to 49 that differ keep every rule; the rules are asked only otherwise.
    std::uint64_t seen = 0;
    bool kept = true;
    for (const long long v : seven) {
      kept = kept && v >= kLowestNumber && v <= kHighestNumber && !(seen >> v & 1u);
      if (kept) seen |= std::uint64_t{1} << v;
    }
    if (!kept) {
      const std::vector<RuleBreak> breaks = brokenRules(seven);
      for (const RuleBreak& b : breaks) refuse(ruleKind(b.rule), line, ruleText(b));
      if (!breaks.empty()) return;
    }
    for (size_t i = 0; i < 6; ++i) r.numbers[i] = static_cast<std::uint8_t>(seven[i]);
    r.bonus = static_cast<std::uint8_t>(seven[kBonusPlace]);
    out_.rows.push_back(r);
  }

  // The row of most files, "2026-12-24,3,12,25,33,41,47,9" with no blanks, taken whole as the
  // steps of `row` would take it; false, with nothing done, for any other, which they then take.
  bool plainRow(int line, const Fields& fields) {
    ResultRow r;
    r.line = line;
    const auto digit = [](char c) { return static_cast<unsigned>(c - '0') <= 9; };
    const auto digitValue = [](char c) { return c - '0'; };
    std::uint64_t seen = 0;
    std::array<std::uint8_t, 7> seven{};
    for (size_t k = 0; k < 8; ++k) {
      const size_t f = static_cast<size_t>(column_[k]);
      if (f >= fields.count) return false;
      const std::string_view t = fields.text[f];
      if (k == 0) {
        if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
        for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
          if (!digit(t[i])) return false;
        DateText d;
        d.kind = DateText::YearFirst;
        d.parts[0] =
            ((digitValue(t[0]) * 10 + digitValue(t[1])) * 10 + digitValue(t[2])) * 10 + digitValue(t[3]);
        d.parts[1] = digitValue(t[5]) * 10 + digitValue(t[6]);
        d.parts[2] = digitValue(t[8]) * 10 + digitValue(t[9]);
        const std::optional<std::chrono::year_month_day> date = readDate(d, options_.order, window_);
        if (!date) return false;
        r.day = daysOf(*date);
        continue;
      }
      int v = 0;
      if (t.size() == 1 && digit(t[0]))
        v = digitValue(t[0]);
      else if (t.size() == 2 && digit(t[0]) && digit(t[1]))
        v = digitValue(t[0]) * 10 + digitValue(t[1]);
      else
        return false;
      if (v < kLowestNumber || v > kHighestNumber || (seen >> v & 1u)) return false;
      seen |= std::uint64_t{1} << v;
      seven[k - 1] = static_cast<std::uint8_t>(v);
    }
    for (size_t i = 0; i < 6; ++i) r.numbers[i] = seven[i];
    r.bonus = seven[kBonusPlace];
    out_.rows.push_back(r);
    return true;
  }

  // The same row as a line at the start of `ahead` (the bytes read and not yet taken), split on
  // `sep` here: the bytes it takes with its line end; 0, with nothing done, for any other line.
  size_t plainLine(int line, std::string_view ahead, char sep) {
    static constexpr std::array<int, 8> kInOrder = {0, 1, 2, 3, 4, 5, 6, 7};
    // Columns in another order are for plainRow alone.
    if (!started_ || !plainRows_ || column_ != kInOrder) return 0;
    // A file whose lines are not of this form, its dates another one most often, stops being
    // asked after a few such lines in a row.
    constexpr int kOtherLines = 32;
    if (++otherLines_ >= kOtherLines) plainRows_ = false;
    const char* p = ahead.data();
    const size_t size = ahead.size();
    const auto digit = [p](size_t i) { return static_cast<unsigned>(p[i] - '0') <= 9; };
    const auto value = [p](size_t i) { return p[i] - '0'; };
    constexpr size_t kShortest = 25;  // the date, seven one-digit numbers, a line end
    if (size < kShortest || p[4] != '-' || p[7] != '-') return 0;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
      if (!digit(i)) return 0;
    ResultRow r;
    r.line = line;
    std::uint64_t seen = 0;
    std::array<std::uint8_t, 7> seven{};
    size_t i = 10;
    for (size_t k = 0; k < 7; ++k) {
      if (i + 1 >= size || p[i] != sep || !digit(i + 1)) return 0;
      int v = value(i + 1);
      i += 2;
      if (i < size && digit(i)) v = v * 10 + value(i++);
      if (i >= size || digit(i)) return 0;  // longer numbers go the long way
      if (v < kLowestNumber || v > kHighestNumber || (seen >> v & 1u)) return 0;
      seen |= std::uint64_t{1} << v;
      seven[k] = static_cast<std::uint8_t>(v);
    }
    size_t end = i + 1;
    if (p[i] == '\r') {
      if (end == size) return 0;  // whether LF follows is in the next block
      if (p[end] == '\n') ++end;
    } else if (p[i] != '\n') {
      return 0;
    }
    DateText d;
    d.kind = DateText::YearFirst;
    d.parts[0] = ((value(0) * 10 + value(1)) * 10 + value(2)) * 10 + value(3);
    d.parts[1] = value(5) * 10 + value(6);
    d.parts[2] = value(8) * 10 + value(9);
    const std::optional<std::chrono::year_month_day> date = readDate(d, options_.order, window_);
    if (!date) return 0;
    r.day = daysOf(*date);
    for (size_t k = 0; k < 6; ++k) r.numbers[k] = seven[k];
    r.bonus = seven[kBonusPlace];
    out_.rows.push_back(r);
    otherLines_ = 0;
    return end;
  }

  // After the last row: the dates that waited for the order, then the rows against each other.
  void finish() {
    if (stopped()) return;
    if (!started_ && out_.rows.empty()) return;
    if (!decideOrder()) {
      out_.rows.clear();
      return;
    }
    if (waiting_ > 0) resolveWaiting();
    outOfStep();
    weekdays();
  }

 private:
  static bool blank(const Fields& fields) {
    for (size_t i = 0; i < fields.count; ++i)
      if (fields.tooLong[i] || !trimmed(fields.text[i]).empty()) return false;
    return true;
  }

  void refuse(std::string_view kind, int line, std::string what) {
    out_.faults.add(kind, FaultWeight::Refuses, line, std::move(what));
  }

  void header(int line, const Fields& fields) {
    header_ = true;
    column_.fill(-1);
    for (size_t i = 0; i < fields.count; ++i) {
      const int column = columnNamed(headerKey(fields.text[i]));
      if (column < 0) continue;
      int& at = column_[static_cast<size_t>(column)];
      if (at >= 0) {
        out_.refused = "line " + std::to_string(line) + ": the header row names " +
                       std::string(kColumnNames[static_cast<size_t>(column)]) + " twice (columns " +
                       std::to_string(at + 1) + " and " + std::to_string(i + 1) + ")";
        return;
      }
      at = static_cast<int>(i);
    }
    for (size_t k = 0; k < 8; ++k)
      if (column_[k] < 0) {
        out_.refused = "line " + std::to_string(line) + ": the header row names no column for " +
                       std::string(kColumnNames[k]);
        return;
      }
  }

  // The date of the row, or the date's parts kept until the file shows the order.
  bool date(std::string_view text, ResultRow& r) {
    const DateText d = splitDate(text);
    if (d.kind == DateText::NotADate) {
      refuse(kNotADate, r.line, quoted(text) + " is not a date");
      return false;
    }
    const bool plain = d.kind == DateText::YearFirst || d.kind == DateText::Named;
    if (plain || options_.order != DateOrder::Unknown) {
      std::optional<std::chrono::year_month_day> date = readDate(d, options_.order, window_);
      if (!date) {
        refuse(kNoSuchDate, r.line, quoted(text) + " is not a real calendar date");
        return false;
      }
      r.day = daysOf(*date);
      return true;
    }
    if (d.kind == DateText::Swappable && !readDate(d, DateOrder::DayMonthYear, window_) &&
        !readDate(d, DateOrder::MonthDayYear, window_)) {
      refuse(kNoSuchDate, r.line, quoted(text) + " is not a real calendar date");
      return false;
    }
    if (d.kind == DateText::Swappable && !swappableLine_) swappableLine_ = r.line;
    if (d.kind == DateText::TwoDigitYear && !twoDigitLine_) twoDigitLine_ = r.line;
    const DateOrder shown = orderShownBy(d);
    if (shown == DateOrder::DayMonthYear && !dayFirstLine_) dayFirstLine_ = r.line;
    if (shown == DateOrder::MonthDayYear && !monthFirstLine_) monthFirstLine_ = r.line;
    r.day = pack(d);
    r.spare = static_cast<std::uint8_t>(d.kind);
    ++waiting_;
    return true;
  }

  bool decideOrder() {
    if (options_.order != DateOrder::Unknown || waiting_ == 0) return true;
    if (dayFirstLine_ && monthFirstLine_) {
      out_.refused = "the day comes first on line " + std::to_string(dayFirstLine_) +
                     " and the month on line " + std::to_string(monthFirstLine_) +
                     "; say which with --date-order dmy or --date-order mdy";
      return false;
    }
    if (twoDigitLine_) {
      out_.refused = "line " + std::to_string(twoDigitLine_) +
                     ": a two-digit year; say how the dates read with --date-order dmy, mdy or ymd";
      return false;
    }
    if (swappableLine_ && !dayFirstLine_ && !monthFirstLine_) {
      out_.refused = "day and month could be swapped in every date (line " + std::to_string(swappableLine_) +
                     "); say which comes first with --date-order dmy or --date-order mdy";
      return false;
    }
    if (dayFirstLine_) order_ = DateOrder::DayMonthYear;
    if (monthFirstLine_) order_ = DateOrder::MonthDayYear;
    return true;
  }

  void resolveWaiting() {
    std::vector<ResultRow>& rows = out_.rows;
    size_t kept = 0;
    for (ResultRow& r : rows) {
      if (r.spare != 0) {
        const DateText d = unpack(r.day, static_cast<DateText::Kind>(r.spare));
        r.spare = 0;
        std::optional<std::chrono::year_month_day> date = readDate(d, order_, window_);
        if (!date) {
          const char sep = d.kind == DateText::Dotted ? '.' : '/';
          refuse(kNoSuchDate, r.line,
                 std::to_string(d.parts[0]) + sep + std::to_string(d.parts[1]) + sep +
                     std::to_string(d.parts[2]) + " is not a real calendar date");
          continue;
        }
        r.day = daysOf(*date);
      }
      rows[kept++] = r;
    }
    rows.resize(kept);
  }

  // The rows outside the longest run of dates in the file's own direction (oldest or newest
  // first): the few whose dates are out of step, often by a mistyped year.
  std::vector<bool> inStep(bool rising) const {
    const std::vector<ResultRow>& rows = out_.rows;
    std::vector<std::uint32_t> before(rows.size(), UINT32_MAX), tails;
    std::vector<std::int32_t> tailKeys;  // the key of each tail, searched without a look into the rows
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::int32_t key = rising ? rows[i].day : -rows[i].day;
      const auto it = std::upper_bound(tailKeys.begin(), tailKeys.end(), key);
      const size_t at = static_cast<size_t>(it - tailKeys.begin());
      if (at > 0) before[i] = tails[at - 1];
      if (at == tails.size()) {
        tails.push_back(static_cast<std::uint32_t>(i));
        tailKeys.push_back(key);
      } else {
        tails[at] = static_cast<std::uint32_t>(i);
        tailKeys[at] = key;
      }
    }
    std::vector<bool> in(rows.size(), false);
    for (std::uint32_t i = tails.empty() ? UINT32_MAX : tails.back(); i != UINT32_MAX; i = before[i])
      in[i] = true;
    return in;
  }

  // Whether the row's date, with the year of a row around it instead of its own, falls between
  // them: then its year, not its day, is what is out of step.
  static bool mistypedYear(const ResultRow& row, const ResultRow* before, const ResultRow* after) {
    const std::chrono::year_month_day date{row.date()};
    for (const ResultRow* n : {before, after}) {
      if (n == nullptr) continue;
      const std::chrono::year_month_day fixed{std::chrono::year_month_day{n->date()}.year(), date.month(),
                                              date.day()};
      if (!fixed.ok()) continue;
      const std::int32_t day = daysOf(fixed);
      const std::int32_t low = std::min(before ? before->day : after->day, after ? after->day : before->day);
      const std::int32_t high = std::max(before ? before->day : after->day, after ? after->day : before->day);
      constexpr std::int32_t kNear = 14;  // days beside a lone neighbour
      if (before && after ? day >= low && day <= high : day >= low - kNear && day <= high + kNear)
        return true;
    }
    return false;
  }

  void outOfStep() {
    std::vector<ResultRow>& rows = out_.rows;
    if (rows.size() < 3) return;
    // A file in date order, either way, as most are: every row is in step.
    const auto byDay = [](const ResultRow& a, const ResultRow& b) { return a.day < b.day; };
    if (std::is_sorted(rows.begin(), rows.end(), byDay) || std::is_sorted(rows.rbegin(), rows.rend(), byDay))
      return;
    std::vector<bool> up = inStep(true), down = inStep(false);
    const std::vector<bool>& in =
        std::count(down.begin(), down.end(), true) > std::count(up.begin(), up.end(), true) ? down : up;
    const auto named = [&](size_t i) {
      return isoDate(std::chrono::year_month_day{rows[i].date()}) + " on line " +
             std::to_string(rows[i].line);
    };
    size_t kept = 0, previous = SIZE_MAX, next = 0;
    ResultRow lastInStep;  // rows[previous], before the rows after it move down over it
    for (size_t i = 0; i < rows.size(); ++i) {
      if (in[i]) {
        previous = i;
        lastInStep = rows[i];
        rows[kept++] = rows[i];
        continue;
      }
      next = std::max(next, i);
      while (next < rows.size() && !in[next]) ++next;
      const bool mistyped = mistypedYear(rows[i], previous == SIZE_MAX ? nullptr : &lastInStep,
                                         next < rows.size() ? &rows[next] : nullptr);
      const std::string_view kind = mistyped ? kMistypedYear : kOutOfStep;
      std::string what;
      if (out_.faults.wantsText(kind)) {
        std::string around;
        if (previous != SIZE_MAX)
          around = isoDate(std::chrono::year_month_day{lastInStep.date()}) + " on line " +
                   std::to_string(lastInStep.line);
        if (next < rows.size()) around += (around.empty() ? "" : " and ") + named(next);
        what = isoDate(std::chrono::year_month_day{rows[i].date()}) +
               " is out of step with the dates around it (" + around + ")";
      }
      // Past the first few of a kind the words are never told: none are made.
      const bool told = !what.empty();
      if (!mistyped) {
        out_.faults.add(kOutOfStep, FaultWeight::Warns, rows[i].line,
                        told ? what + "; imported by its date" : std::string());
        rows[kept++] = rows[i];
      } else if (options_.trustDates) {
        out_.faults.add(kMistypedYear, FaultWeight::Warns, rows[i].line,
                        told ? what + "; imported by its date" : std::string());
        rows[kept++] = rows[i];
      } else {
        refuse(kMistypedYear, rows[i].line,
               told ? what + ": a mistyped year? --trust-dates imports it by its date" : std::string());
      }
    }
    rows.resize(kept);
  }

  // The draw days: the fewest weekdays that hold nearly all rows; a row on another is told.
  void weekdays() {
    const std::vector<ResultRow>& rows = out_.rows;
    constexpr size_t kFewestRows = 20;
    if (rows.size() < kFewestRows) return;
    std::array<size_t, 7> count{};
    for (const ResultRow& r : rows) ++count[std::chrono::weekday(r.date()).c_encoding()];
    std::array<unsigned, 7> order = {0, 1, 2, 3, 4, 5, 6};
    std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return count[a] > count[b]; });
    Weekdays days = 0;
    size_t held = 0;
    for (unsigned d : order) {
      if (held * 100 >= rows.size() * 98) break;
      days |= 1u << d;
      held += count[d];
    }
    // Nearly all: otherwise the file is no history of fixed draw days.
    if ((rows.size() - held) * 100 > rows.size() * 2) return;
    out_.drawDays = days;
    static constexpr std::string_view kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
    for (const ResultRow& r : rows) {
      const unsigned d = std::chrono::weekday(r.date()).c_encoding();
      if (days & (1u << d)) continue;
      out_.faults.add(kWeekday, FaultWeight::Warns, r.line,
                      out_.faults.wantsText(kWeekday)
                          ? isoDate(std::chrono::year_month_day{r.date()}) + " is a " +
                                std::string(kDayNames[d]) + "; this history is drawn on " +
                                weekdaysNamed(days)
                          : std::string());
    }
  }

  ResultRead& out_;
  const YearWindow& window_;
  const ReadOptions& options_;
  bool started_ = false, header_ = false;
  std::array<int, 8> column_ = {0, 1, 2, 3, 4, 5, 6, 7};
  DateOrder order_ = DateOrder::Unknown;
  int dayFirstLine_ = 0, monthFirstLine_ = 0, swappableLine_ = 0, twoDigitLine_ = 0;
  size_t waiting_ = 0;
  bool plainRows_ = true;  // whether plainLine and plainRow are still tried
  int otherLines_ = 0;     // lines in a row that plainLine did not take
};

// ---- CSV: RFC 4180, each field bounded, every quote fault named by its line ----

// The separator is the one of comma and semicolon that the first row holds more of outside quotes.
char separatorOf(std::string_view bytes) {
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : bytes) {
    if (c == '"')
      quoted = !quoted;
    else if (!quoted && (c == '\n' || c == '\r'))
      break;
    else if (!quoted && c == ',')
      ++commas;
    else if (!quoted && c == ';')
      ++semicolons;
  }
  return semicolons > commas ? ';' : ',';
}

class CsvSplitter {
 public:
  CsvSplitter(ByteSource& in, RowReader& rows, char separator) : in_(in), rows_(rows), sep_(separator) {
    for (const char c : {sep_, '\n', '\r', '"'}) special_[static_cast<unsigned char>(c)] = true;
  }

  void run() {
    fields_.resize(kMostColumns);
    startRow();
    for (;;) {
      if (atRowStart_ && wholeRow()) {
        if (rows_.stopped()) return;
        continue;
      }
      atRowStart_ = false;
      const int c = in_.get();
      if (c < 0) break;
      if (state_ == State::Quoted) {
        if (c == '"')
          state_ = State::QuoteInQuoted;
        else
          put(c);
        if (c == '\r' || c == '\n') lineEnd(c);
        continue;
      }
      if (c == '\r' || c == '\n') {
        lineEnd(c);
        endRow();
        if (rows_.stopped()) return;
        startRow();
        continue;
      }
      if (c == sep_) {
        endField();
        continue;
      }
      switch (state_) {
        case State::Start:
          if (c == '"' && trimmed(field()).empty()) {
            field().clear();
            state_ = State::Quoted;
            quoteLine_ = line_;
          } else {
            if (c != ' ' && c != '\t') state_ = State::Plain;
            put(c);
          }
          break;
        case State::Plain:
          if (c == '"') fault(kQuotes, "a quote inside a field that does not start with one");
          put(c);
          break;
        case State::QuoteInQuoted:
          if (c == '"') {
            put(c);
            state_ = State::Quoted;
          } else if (c == ' ' || c == '\t') {
            state_ = State::AfterQuoted;
          } else {
            fault(kQuotes, "a quote ends a quoted field before the field ends");
            put(c);
            state_ = State::AfterQuoted;
          }
          break;
        case State::AfterQuoted:
          if (c != ' ' && c != '\t') {
            fault(kQuotes, "a quote ends a quoted field before the field ends");
            put(c);
          }
          break;
        case State::Quoted:
          break;
      }
    }
    if (state_ == State::Quoted) {
      faultKind_ = kOpenQuote;
      fault_ = "a quote opens a field on line " + std::to_string(quoteLine_) + " that the file never closes";
      rowLine_ = quoteLine_;
    }
    endRow();
  }

 private:
  enum class State { Start, Plain, Quoted, QuoteInQuoted, AfterQuoted };

  std::string& field() { return fields_[std::min(count_, kMostColumns - 1)]; }

  // A row without quotes that ends in the buffer, split where it lies: no byte copied. False,
  // with nothing taken, for any other row, which goes byte by byte.
  bool wholeRow() {
    const std::string_view ahead = in_.ahead();
    if (const size_t taken = rows_.plainLine(line_, ahead, sep_); taken > 0) {
      ++line_;
      in_.skip(taken);
      startRow();
      return true;
    }
    Fields& f = row_;
    size_t n = 0, start = 0, i = 0;
    for (; i < ahead.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(ahead[i]);
      if (!special_[c]) continue;
      if (c == static_cast<unsigned char>(sep_)) {
        if (n + 2 >= kMostColumns) return false;
        f.text[n++] = ahead.substr(start, i - start);
        start = i + 1;
      } else if (c == '\n' || c == '\r') {
        break;
      } else {
        return false;  // a quote
      }
    }
    if (i == ahead.size()) return false;  // the row goes on past the buffer, or is the file's last
    size_t end = i + 1;
    if (ahead[i] == '\r') {
      if (end == ahead.size()) return false;  // whether LF follows is in the next block
      if (ahead[end] == '\n') ++end;
    }
    f.text[n++] = ahead.substr(start, i - start);
    f.count = n;
    for (size_t k = 0; k < n; ++k) {
      f.tooLong[k] = f.text[k].size() > kLongestField;
      if (f.tooLong[k]) f.text[k] = f.text[k].substr(0, kLongestField);
    }
    rows_.row(line_, f, {}, fault_);
    ++line_;
    in_.skip(end);
    startRow();
    return true;
  }

  void put(int c) {
    std::string& f = field();
    if (f.size() < kLongestField)
      f += static_cast<char>(c);
    else
      row_.tooLong[std::min(count_, kMostColumns - 1)] = true;
  }

  void lineEnd(int c) {
    if (c == '\r' && in_.peek() == '\n') {
      in_.get();
      if (state_ == State::Quoted) put('\n');
    }
    ++line_;
  }

  void fault(std::string_view kind, std::string what) {
    if (faultKind_.empty()) {
      faultKind_ = kind;
      fault_ = std::move(what);
    }
  }

  void startRow() {
    rowLine_ = line_;
    count_ = 0;
    fields_[0].clear();
    row_.tooLong[0] = false;
    atRowStart_ = true;
    faultKind_ = {};
    fault_.clear();
    state_ = State::Start;
  }

  void endField() {
    if (count_ + 1 < kMostColumns) {
      ++count_;
      fields_[count_].clear();
      row_.tooLong[count_] = false;
    } else {
      fault(kColumns, "more than " + std::to_string(kMostColumns) + " columns");
    }
    state_ = State::Start;
  }

  void endRow() {
    row_.count = count_ + 1;
    for (size_t k = 0; k < row_.count; ++k) row_.text[k] = fields_[k];
    rows_.row(rowLine_, row_, faultKind_, fault_);
  }

  ByteSource& in_;
  RowReader& rows_;
  char sep_;
  std::vector<std::string> fields_;
  Fields row_;
  std::array<bool, 256> special_{};  // the bytes that end a field or a row, and the quote
  bool atRowStart_ = false;
  size_t count_ = 0;
  State state_ = State::Start;
  int line_ = 1, rowLine_ = 1, quoteLine_ = 0;
  std::string_view faultKind_;
  std::string fault_;
};

// ---- JSON: the array of {"date", "numbers", "bonus"} objects that export writes ----

class JsonSplitter {
 public:
  JsonSplitter(ByteSource& in, RowReader& rows, ResultRead& out) : in_(in), rows_(rows), out_(out) {}

  void run() {
    fields_.assign(8, std::string());
    if (!expect('[')) return;
    if (peekSkipping() == ']') {
      in_.get();
    } else {
      for (;;) {
        if (!object()) return;
        Fields row;
        row.count = 8;
        for (size_t k = 0; k < 8; ++k) row.text[k] = fields_[k], row.tooLong[k] = tooLong_[k];
        rows_.row(objectLine_, row, faultKind_, fault_);
        if (rows_.stopped()) return;
        const int c = nextSkipping();
        if (c == ']') break;
        if (c != ',') return refuse(c, "a comma or the closing ]");
      }
    }
    if (nextSkipping() >= 0) refuse(0, "the end of the file after the closing ]");
  }

 private:
  void refuse(int found, std::string_view wanted) {
    if (!out_.refused.empty()) return;
    out_.refused = "line " + std::to_string(line_) +
                   ": not the JSON that drawbank export writes: " + std::string(wanted) + " expected" +
                   (found < 0   ? std::string(", the file ends")
                    : found > 0 ? ", found " + quoted(std::string(1, static_cast<char>(found)))
                                : std::string());
  }

  int next() {
    const int c = in_.get();
    if (c == '\n' || (c == '\r' && in_.peek() != '\n')) ++line_;
    return c;
  }
  int nextSkipping() {
    int c;
    do c = next();
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r');
    return c;
  }
  int peekSkipping() {
    for (int c; (c = in_.peek()) == ' ' || c == '\t' || c == '\n' || c == '\r';) next();
    return in_.peek();
  }
  bool expect(char wanted) {
    const int c = nextSkipping();
    if (c == wanted) return true;
    refuse(c, std::string(1, wanted));
    return false;
  }

  // A string's text into `into` (bounded; the rest marked too long).
  bool string(std::string& into, bool& tooLong) {
    if (!expect('"')) return false;
    into.clear();
    tooLong = false;
    for (int c; (c = next()) != '"';) {
      if (c < 0) return refuse(c, "the closing quote of a string"), false;
      if (c == '\\') {
        c = next();
        if (c < 0) return refuse(c, "the closing quote of a string"), false;
      }
      if (into.size() < kLongestField)
        into += static_cast<char>(c);
      else
        tooLong = true;
    }
    return true;
  }
  // A number, a word (true, false, null) or a string: its text.
  bool scalar(std::string& into, bool& tooLong) {
    if (peekSkipping() == '"') return string(into, tooLong);
    into.clear();
    tooLong = false;
    for (int c; (c = in_.peek()) >= 0 && (std::isalnum(c) || c == '-' || c == '+' || c == '.');) {
      next();
      if (into.size() < kLongestField)
        into += static_cast<char>(c);
      else
        tooLong = true;
    }
    if (into.empty() && !tooLong) return refuse(in_.peek(), "a value"), false;
    return true;
  }

  bool object() {
    if (!expect('{')) return false;
    objectLine_ = line_;
    for (std::string& f : fields_) f.clear();
    std::fill(tooLong_.begin(), tooLong_.end(), false);
    faultKind_ = {};
    fault_.clear();
    if (peekSkipping() == '}') return in_.get(), true;
    std::string key, ignored;
    bool keyLong = false, ignoredLong = false;
    for (;;) {
      if (!string(key, keyLong) || !expect(':')) return false;
      bool ok = true;
      if (key == "date") {
        bool longField = false;
        ok = scalar(fields_[0], longField);
        tooLong_[0] = longField;
      } else if (key == "bonus") {
        bool longField = false;
        ok = scalar(fields_[7], longField);
        tooLong_[7] = longField;
      } else if (key == "numbers") {
        ok = numbers();
      } else {
        ok = scalar(ignored, ignoredLong);
      }
      if (!ok) return false;
      const int c = nextSkipping();
      if (c == '}') return true;
      if (c != ',') return refuse(c, "a comma or the closing }"), false;
    }
  }

  bool numbers() {
    if (!expect('[')) return false;
    size_t n = 0;
    std::string extra;
    if (peekSkipping() == ']') return in_.get(), noSix(0), true;
    for (;;) {
      bool longField = false;
      if (!scalar(n < 6 ? fields_[n + 1] : extra, longField)) return false;
      if (n < 6) tooLong_[n + 1] = longField;
      ++n;
      const int c = nextSkipping();
      if (c == ']') break;
      if (c != ',') return refuse(c, "a comma or the closing ]"), false;
    }
    if (n != 6) noSix(n);
    return true;
  }

  void noSix(size_t n) {
    if (faultKind_.empty()) {
      faultKind_ = kColumns;
      fault_ = std::to_string(n) + " numbers, not 6";
    }
  }

  ByteSource& in_;
  RowReader& rows_;
  ResultRead& out_;
  std::vector<std::string> fields_;
  std::array<bool, 8> tooLong_{};
  std::string_view faultKind_;
  std::string fault_;
  int line_ = 1, objectLine_ = 1;
};

// Text in two-byte units: a byte order mark, or the zero bytes of ASCII written so.
bool utf16(std::string_view start) {
  if (start.size() < 2) return false;
  const unsigned char a = static_cast<unsigned char>(start[0]), b = static_cast<unsigned char>(start[1]);
  return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF) || (a != 0 && b == 0) || (a == 0 && b != 0);
}

// `bytes`: the file's length when known (0 when not), so that the rows are given their room at
// once: the pages a row never takes are never touched, and no growth copies them.
ResultRead readFrom(ByteSource& in, const YearWindow& window, const ReadOptions& options, long long bytes) {
  constexpr long long kShortestRow = 20;  // "1.1.2000,1,2,3,4,5,6,7" and its line end, about
  ResultRead result;
  if (bytes > 0) result.rows.reserve(static_cast<size_t>(bytes / kShortestRow + 1));
  std::string_view start = in.ahead();
  if (utf16(start)) {
    result.refused = "the file is UTF-16 text; drawbank reads UTF-8 (or ASCII): save it as UTF-8";
    return result;
  }
  if (start.substr(0, 3) == "\xEF\xBB\xBF") {
    in.skip(3);
    start = in.ahead();
  }
  RowReader rows(result, window, options);
  const std::string_view content = trimmed(start);
  if (!content.empty() && content.front() == '[') {
    JsonSplitter(in, rows, result).run();
  } else {
    CsvSplitter(in, rows, separatorOf(start)).run();
  }
  rows.finish();
  if (!result.refused.empty()) result.rows.clear();
  return result;
}

}  // namespace

Draw ResultRow::draw() const {
  Draw d;
  d.date = std::chrono::year_month_day{date()};
  for (size_t i = 0; i < 6; ++i) d.numbers[i] = numbers[i];
  d.bonus = bonus;
  return d;
}

ResultRead readResults(File& file, std::string_view, const YearWindow& window, const ReadOptions& options) {
  auto in = std::make_unique<ByteSource>(&file);
  return readFrom(*in, window, options, file.size());
}

ResultRead readResultBytes(std::string_view bytes, const YearWindow& window, const ReadOptions& options) {
  ByteSource in(nullptr, bytes);
  return readFrom(in, window, options, static_cast<long long>(bytes.size()));
}

void sortByDate(std::vector<ResultRow>& rows, bool (*before)(const ResultRow&, const ResultRow&)) {
  const auto order = [before](const ResultRow& a, const ResultRow& b) {
    return a.day != b.day ? a.day < b.day : before(a, b);
  };
  constexpr std::int64_t kFewRows = 64, kLongHistory = 65536;  // days, 179 years
  if (static_cast<std::int64_t>(rows.size()) < kFewRows) return std::sort(rows.begin(), rows.end(), order);
  const auto [low, high] = std::minmax_element(
      rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) { return a.day < b.day; });
  const std::int32_t first = low->day;
  const std::int64_t span = std::int64_t{high->day} - first + 1;
  // The counts take 8 bytes a day: never more than the rows themselves take past a long history.
  if (span > kLongHistory + 2 * static_cast<std::int64_t>(rows.size()))
    return std::sort(rows.begin(), rows.end(), order);
  const size_t days = static_cast<size_t>(span);
  // Where each day's rows start, then each day's next free place: every row swapped once into it.
  std::vector<std::uint32_t> start(days + 1, 0), fill;
  for (const ResultRow& r : rows) ++start[static_cast<size_t>(r.day - first) + 1];
  for (size_t d = 0; d < days; ++d) start[d + 1] += start[d];
  fill.assign(start.begin(), start.end() - 1);
  for (size_t d = 0; d < days; ++d) {
    for (std::uint32_t& i = fill[d]; i < start[d + 1]; ++i)
      for (size_t to; (to = static_cast<size_t>(rows[i].day - first)) != d;)
        std::swap(rows[i], rows[fill[to]++]);
    if (start[d + 1] - start[d] > 1) std::sort(rows.begin() + start[d], rows.begin() + start[d + 1], order);
  }
}

std::string weekdaysNamed(Weekdays days) {
  static constexpr std::string_view kPlural[7] = {"Sundays",   "Mondays", "Tuesdays", "Wednesdays",
                                                  "Thursdays", "Fridays", "Saturdays"};
  std::vector<std::string_view> names;
  for (unsigned d : {1u, 2u, 3u, 4u, 5u, 6u, 0u})
    if (days & (1u << d)) names.push_back(kPlural[d]);
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace drawbank::cli
