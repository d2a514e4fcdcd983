// Any bytes as a list of tickets and as a tier table: neither reader crashes; every ticket taken
// is six numbers from 1 to 49 on a line of the text, in line order; a table that reads is written
// back as text that reads as the same table, and its tiers' odds are whole shares of all draws.
#include <bit>

#include "fuzz_support.h"
#include "wheels/tickets.h"
#include "wheels/tiers.h"

using namespace drawbank;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::asText(data, size);

  const wheels::TicketText text = wheels::readTicketText(bytes);
  int lastLine = 0;
  for (const wheels::TicketLine& t : text.tickets) {
    FUZZ_CHECK(std::popcount(t.ticket) == 6);
    FUZZ_CHECK((t.ticket & ~(((wheels::Mask{1} << 49) - 1) << 1)) == 0);
    FUZZ_CHECK(t.line > lastLine);
    FUZZ_CHECK(static_cast<size_t>(t.line) <= size + 1);
    lastLine = t.line;
  }
  for (const wheels::LineNote& n : text.refused) FUZZ_CHECK(n.line >= 1 && !n.what.empty());

  std::string why;
  if (std::optional<wheels::TierTable> table = wheels::parseTierTable(bytes, why)) {
    std::string again;
    const std::optional<wheels::TierTable> back =
        wheels::parseTierTable(wheels::tierTableText(*table), again);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(back->tiers == table->tiers && back->ticketPrice == table->ticketPrice);
    std::uint64_t all = 0;
    for (size_t i = 0; i < table->tiers.size(); ++i) all += wheels::tierDraws(*table, i);
    FUZZ_CHECK(all <= wheels::kAllDraws);
  } else {
    FUZZ_CHECK(!why.empty());
  }
  return 0;
}
