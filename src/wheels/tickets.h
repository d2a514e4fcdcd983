#pragma once
// Tickets as 64-bit masks (bit n for the number n): read from text, and checked against draws.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wheels/tiers.h"

namespace drawbank::wheels {

using Mask = std::uint64_t;

// Bit n for each number n of `numbers` (1 to 49).
Mask maskOf(std::span<const int> numbers);
// The numbers of a mask in ascending order.
std::vector<int> numbersOf(Mask mask);

// A draw: its six numbers and the bonus, each as its bit.
struct DrawMask {
  Mask numbers = 0;
  Mask bonus = 0;
};
DrawMask drawMask(const std::array<int, 6>& numbers, int bonus);

// Lines of tickets as a person, numpick's printer or drawbank wheel writes them.
struct TicketLine {
  int line = 0;  // counted from 1
  Mask ticket = 0;
};
struct LineNote {
  int line = 0;
  std::string what;
};
struct TicketText {
  std::vector<TicketLine> tickets;  // in line order
  std::vector<LineNote> refused;    // lines that look like a ticket and are none
  std::vector<LineNote> wordy;      // text lines with numbers among their words, passed over
  int textLines = 0;                // text lines passed over (headings), wordy ones included
};

// A line of six whole numbers (separated by blanks, commas or tabs) is a ticket; one of whole
// numbers only that is no ticket (five numbers, 50, a number twice) is refused. Blank lines,
// form feeds and lines of text are passed over, and so is the line of numbers below numpick's
// heading of the chosen numbers. Line ends LF, CR LF and CR alone.
TicketText readTicketText(std::string_view bytes);

// A ticket of one draw in a tier: the ticket's place in the checked list and the tier's index.
struct Win {
  std::uint32_t ticket = 0;
  std::uint32_t tier = 0;
};

// What a list of tickets won in one draw.
struct DrawOutcome {
  std::vector<std::uint64_t> counts;  // tickets in each tier of the table
  std::vector<Win> wins;              // in ticket order
};

// The tickets, checked draw by draw against a tier table.
class TicketCheck {
 public:
  TicketCheck(std::vector<Mask> tickets, const TierTable& table);
  size_t ticketCount() const { return tickets_.size(); }
  Mask ticket(size_t i) const { return tickets_[i]; }
  // Fills `outcome` for one draw (its buffers are reused from draw to draw).
  void check(DrawMask draw, DrawOutcome& outcome) const;

 private:
  std::vector<Mask> tickets_;
  TierLookup lookup_;
  size_t tierCount_;
};

}  // namespace drawbank::wheels
