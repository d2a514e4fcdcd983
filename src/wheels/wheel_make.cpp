#include "wheels/wheel_make.h"

#include "wheels/wheel_design.h"

namespace drawbank::wheels {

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
    settings.target = wheel.lowerBound;
    settings.seconds = request.seconds;
    settings.seed = request.seed;
    settings.threads = request.threads;
    if (ready) settings.start = std::move(*ready);  // shrunk to the budget, or bettered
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
