#pragma once
// drawbank tickets check: what a list of tickets won in the draws of the history.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "cli/drawbank_tool.h"

namespace drawbank::cli {

struct TicketsOptions {
  std::vector<std::string> files;  // "-": standard input
  // The draws: the last one when none of these is given.
  std::optional<std::chrono::year_month_day> date, from, to;
  int last = 0;  // the newest N draws (0: not asked)
  bool all = false;
  std::string tiers;  // --tiers; empty: the folder's setting "tiers", else 6, 5 + bonus, 5, 4, 3
  bool json = false;
};

// No ticket file is read past this: 3.5 million tickets.
constexpr size_t kMostTicketBytes = size_t{64} << 20;

int checkTickets(const std::string& dir, const TicketsOptions& options, ToolContext& context);

// "2026-12-24" as a calendar date.
std::optional<std::chrono::year_month_day> parseIsoDate(const std::string& text);

}  // namespace drawbank::cli
