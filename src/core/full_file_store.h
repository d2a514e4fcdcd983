#pragma once
// Room past a full draw file: in a folder that keeps its whole history elsewhere, a draw that the
// file has no room for is kept there, and the file goes on as the newest draws.
#include <array>

#include "core/devices.h"

namespace drawbank {

class FullFileStore {
 public:
  virtual ~FullFileStore() = default;
  // Called with the draw file full and locked by the caller: keeps the draw whose ten fields
  // (month, day, two-digit year, six numbers, bonus) are `fields`, and puts the newest draws in
  // the draw file's place. A fault is a RuntimeFailure and changes nothing.
  virtual void storeInFull(Files& files, const std::array<float, 10>& fields) = 0;
};

}  // namespace drawbank
