#include "wheels/wheel_make.h"

#include <algorithm>
#include <bit>

#include "wheels/wheel_design.h"

namespace drawbank::wheels {
namespace {

// A full wheel on v places from a constructed one on a few more: each place past v in a ticket
// is replaced by a place of 0 to v-1 that the ticket lacks (the ticket still holds every case it
// held within the v), spread by the ticket's number so that the replacements vary.
std::optional<std::vector<Mask>> derivedStart(int v, const Guarantee& g) {
  for (int larger = v + 1; larger <= std::min(v + 5, kHighest); ++larger) {
    const auto built = constructedWheel(larger, g);
    if (!built) continue;
    const Mask inside = (Mask{1} << v) - 1;
    std::vector<Mask> tickets;
    for (size_t k = 0; k < built->size(); ++k) {
      Mask ticket = (*built)[k] & inside;
      for (int p = static_cast<int>((k * 7) % static_cast<size_t>(v)); std::popcount(ticket) < kTicketSize;
           p = (p + 1) % v)
        ticket |= Mask{1} << p;
      tickets.push_back(ticket);
    }
    std::sort(tickets.begin(), tickets.end());
    tickets.erase(std::unique(tickets.begin(), tickets.end()), tickets.end());
    return tickets;
  }
  return std::nullopt;
}

// When M >= 2T - 1, any M of the pool put T in one of two parts: constructed wheels of T if T on
// the two parts together are a wheel of T if M (places 0 to a-1, then a to v-1).
std::optional<std::vector<Mask>> splitStart(int v, const Guarantee& g) {
  if (g.m < 2 * g.t - 1) return std::nullopt;
  for (int a = 7; a <= v - 7; ++a) {
    const auto low = constructedWheel(a, {g.t, g.t}), high = constructedWheel(v - a, {g.t, g.t});
    if (!low || !high) continue;
    std::vector<Mask> tickets = *low;
    for (Mask ticket : *high) tickets.push_back(ticket << a);
    return tickets;
  }
  return std::nullopt;
}

}  // namespace

Wheel makeWheel(const WheelRequest& request) {
  const int v = static_cast<int>(request.pool.size());
  Wheel wheel;
  wheel.known = knownCell(v, request.g);
  wheel.lowerBound = lowerBound(v, request.g);
  std::optional<std::vector<Mask>> ready;
  if (request.keys == 0) {
    ready = constructedWheel(v, request.g);
    wheel.origin = WheelOrigin::Constructed;
    if (!ready) {
      ready = shippedWheel(v, request.g);
      wheel.origin = WheelOrigin::Shipped;
    }
  }
  const bool fits = ready && (request.budget == 0 || static_cast<int>(ready->size()) <= request.budget);
  const bool atBest = ready && (static_cast<int>(ready->size()) <= wheel.lowerBound ||
                                (wheel.known && static_cast<int>(ready->size()) <= wheel.known->best));
  if (fits && atBest) {
    wheel.tickets = std::move(*ready);
  } else {
    SearchSettings settings;
    settings.v = v;
    settings.g = request.g;
    settings.keys = request.keys;
    settings.budget = request.budget;
    settings.target = request.target > 0 ? request.target : wheel.lowerBound;
    settings.seconds = request.seconds;
    settings.seed = request.seed;
    settings.threads = request.threads;
    if (ready) {
      settings.start = std::move(*ready);  // shrunk to the budget, or bettered
      wheel.start = wheel.origin;
    } else if (request.keys == 0) {
      if (auto start = derivedStart(v, request.g))
        settings.start = std::move(*start);
      else if (auto split = splitStart(v, request.g))
        settings.start = std::move(*split);
    }
    SearchResult found = searchWheel(settings);
    wheel.tickets = std::move(found.tickets);
    wheel.searchSeconds = found.seconds;
    wheel.origin = WheelOrigin::Searched;
  }
  wheel.proof = proveWheel(v, wheel.tickets, request.threads);
  wheel.newRecord = request.keys == 0 && wheel.known && wheel.proof.holds(request.g) &&
                    static_cast<int>(wheel.tickets.size()) < wheel.known->best;
  return wheel;
}

}  // namespace drawbank::wheels
