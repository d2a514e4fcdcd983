#pragma once
// A wheel for a request: built, taken from the prepared table or searched, and always proved.
#include <optional>
#include <utility>
#include <vector>

#include "wheels/wheel_proof.h"
#include "wheels/wheel_search.h"
#include "wheels/wheel_table.h"

namespace drawbank::wheels {

enum class WheelOrigin { Constructed, Shipped, Searched };

struct WheelRequest {
  std::vector<int> pool;  // ascending, 7 to 49 numbers
  Guarantee g;
  Mask keys = 0;   // pool places on every ticket
  int budget = 0;  // 0: as many tickets as the guarantee needs
  double seconds = 3;
  std::uint64_t seed = 1;
  int threads = 1;
  int target = 0;  // the search ends at a full wheel of this size; 0: the lower bound
};

struct Wheel {
  std::vector<Mask> tickets;  // over pool places
  WheelOrigin origin = WheelOrigin::Searched;
  WheelOrigin start =
      WheelOrigin::Searched;  // a searched wheel's start: a constructed or shipped one, or its own
  Proof proof;
  std::optional<KnownCell> known;
  int lowerBound = 0;
  bool newRecord = false;    // a full wheel below the best known size
  double searchSeconds = 0;  // when the search found it
};

Wheel makeWheel(const WheelRequest& request);

// Wheels prepared ahead for cells whose search takes long, over places 0 to v-1.
std::optional<std::vector<Mask>> shippedWheel(int v, const Guarantee& g);
// The cells that have one.
std::vector<std::pair<int, Guarantee>> shippedCells();

}  // namespace drawbank::wheels
