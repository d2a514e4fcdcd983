#include "wheels/tickets.h"

#include <algorithm>
#include <bit>

#include "core/game.h"

namespace drawbank::wheels {
namespace {

constexpr int kHighest = kHighestNumber;
// What numpick prints above the 14 numbers a player chose: the line below it is no ticket.
constexpr std::string_view kChosenHeading = "The numbers that you have chosen are as follows:";

bool isSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSeparator(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSeparator(s.back())) s.remove_suffix(1);
  return s;
}

enum class LineKind { Blank, Text, Numbers };

struct Fields {
  LineKind kind = LineKind::Blank;
  std::vector<std::string_view> words;
  bool digits = false;  // a digit anywhere on the line
};

Fields fieldsOf(std::string_view line) {
  Fields f;
  bool allNumbers = true;
  for (size_t at = 0; at < line.size();) {
    if (isSeparator(line[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    bool number = true;
    for (; end < line.size() && !isSeparator(line[end]); ++end) {
      const bool digit = isDigit(line[end]);
      number = number && digit;
      f.digits = f.digits || digit;
    }
    f.words.push_back(line.substr(at, end - at));
    allNumbers = allNumbers && number;
    at = end;
  }
  f.kind = f.words.empty() ? LineKind::Blank : allNumbers ? LineKind::Numbers : LineKind::Text;
  return f;
}

// The value of a field of digits; anything above 999 as 1000 (it is out of range either way).
int valueOf(std::string_view digits) {
  int v = 0;
  for (char c : digits) {
    v = v * 10 + (c - '0');
    if (v > 999) return 1000;
  }
  return v;
}

std::string shownField(std::string_view digits) {
  return digits.size() <= 12 ? std::string(digits) : std::string(digits.substr(0, 12)) + "...";
}

// The ticket of six number fields, or why they are none.
bool ticketOf(const std::vector<std::string_view>& words, Mask& ticket, std::string& why) {
  if (words.size() != 6) {
    why =
        std::to_string(words.size()) + (words.size() == 1 ? " number" : " numbers") + " where a ticket has 6";
    return false;
  }
  ticket = 0;
  for (std::string_view w : words) {
    const int n = valueOf(w);
    if (n < 1 || n > kHighest) {
      why = shownField(w) + " is outside 1 to 49";
      return false;
    }
    const Mask bit = Mask{1} << n;
    if (ticket & bit) {
      why = std::to_string(n) + " is twice among the six numbers";
      return false;
    }
    ticket |= bit;
  }
  return true;
}

}  // namespace

Mask maskOf(std::span<const int> numbers) {
  Mask m = 0;
  for (int n : numbers) m |= Mask{1} << n;
  return m;
}

std::vector<int> numbersOf(Mask mask) {
  std::vector<int> numbers;
  for (; mask; mask &= mask - 1) numbers.push_back(std::countr_zero(mask));
  return numbers;
}

DrawMask drawMask(const std::array<int, 6>& numbers, int bonus) {
  return DrawMask{maskOf(numbers), Mask{1} << bonus};
}

TicketText readTicketText(std::string_view bytes) {
  TicketText text;
  int lineNumber = 0;
  bool belowChosenHeading = false;
  // A UTF-8 byte order mark, as some editors write one, is no part of the first line.
  const size_t start = bytes.substr(0, 3) == "\xef\xbb\xbf" ? 3 : 0;
  for (size_t at = start; at < bytes.size();) {
    size_t end = at;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    const std::string_view line = bytes.substr(at, end - at);
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
    at = end + 1;
    ++lineNumber;

    const Fields f = fieldsOf(line);
    if (f.kind == LineKind::Blank) continue;
    if (f.kind == LineKind::Text) {
      ++text.textLines;
      if (f.digits) text.wordy.push_back({lineNumber, "passed over: words among the numbers"});
      belowChosenHeading = trimmed(line) == kChosenHeading;
      continue;
    }
    if (belowChosenHeading && f.words.size() > 6) {
      ++text.textLines;
      belowChosenHeading = false;
      continue;
    }
    belowChosenHeading = false;
    Mask ticket = 0;
    std::string why;
    if (ticketOf(f.words, ticket, why))
      text.tickets.push_back({lineNumber, ticket});
    else
      text.refused.push_back({lineNumber, why});
  }
  return text;
}

TicketCheck::TicketCheck(std::vector<Mask> tickets, const TierTable& table)
    : tickets_(std::move(tickets)), lookup_(table), tierCount_(table.tiers.size()) {}

namespace {

// The loop of one draw: a table lookup a ticket, and a branch taken only by the few that win.
// Inlined where it is used, so that the population count is the caller's instruction.
[[gnu::always_inline]] inline void scan(const Mask* t, size_t n, Mask numbers, unsigned bonusShift,
                                        const std::array<int, 14>& tierOf, DrawOutcome& outcome) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned key =
        static_cast<unsigned>(__builtin_popcountll(t[i] & numbers)) * 2 + ((t[i] >> bonusShift) & 1);
    const int tier = tierOf[key];
    if (tier >= 0) [[unlikely]] {
      outcome.wins.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(tier)});
      ++outcome.counts[static_cast<size_t>(tier)];
    }
  }
}

void scanPortably(const Mask* t, size_t n, Mask numbers, unsigned bonusShift,
                  const std::array<int, 14>& tierOf, DrawOutcome& outcome) {
  scan(t, n, numbers, bonusShift, tierOf, outcome);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DRAWBANK_POPCNT 1
#include <cpuid.h>
// The processor's own population count where it has one (nearly every x86-64 since 2008); the
// build's baseline has none.
__attribute__((target("popcnt"))) void scanWithPopcnt(const Mask* t, size_t n, Mask numbers,
                                                      unsigned bonusShift, const std::array<int, 14>& tierOf,
                                                      DrawOutcome& outcome) {
  scan(t, n, numbers, bonusShift, tierOf, outcome);
}
#endif

}  // namespace

void TicketCheck::check(DrawMask draw, DrawOutcome& outcome) const {
  outcome.counts.assign(tierCount_, 0);
  outcome.wins.clear();
  std::array<int, 14> tierOf{};
  for (int m = 0; m <= 6; ++m)
    for (int b = 0; b <= 1; ++b) tierOf[static_cast<size_t>(m * 2 + b)] = lookup_.tierOf(m, b != 0);
  // A draw without a bonus looks at bit 63, which no ticket holds.
  const unsigned bonusShift = static_cast<unsigned>(std::countr_zero(draw.bonus | (Mask{1} << 63)));
#ifdef DRAWBANK_POPCNT
  // Asked of the processor here, when first needed: __builtin_cpu_supports would have every
  // drawbank command ask at start, and the question is slow under a hypervisor.
  static const bool popcnt = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & bit_POPCNT) != 0;
  }();
  if (popcnt)
    return scanWithPopcnt(tickets_.data(), tickets_.size(), draw.numbers, bonusShift, tierOf, outcome);
#endif
  scanPortably(tickets_.data(), tickets_.size(), draw.numbers, bonusShift, tierOf, outcome);
}

}  // namespace drawbank::wheels
