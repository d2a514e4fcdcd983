#pragma once
// drawbank wheel: the smallest wheel found for a pool and a guarantee, proved over every case.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/drawbank_tool.h"

namespace drawbank::cli {

struct WheelOptions {
  std::string pool;       // "1,5,7-12,30"
  std::string guarantee;  // "3 if 4"
  int budget = -1;        // -1: not given
  std::vector<int> keys;
  double seconds = 3;
  std::uint64_t seed = 1;
  int threads = 0;  // 0: the machine's cores
  bool json = false;
  bool print = false;
};

// `dir`: the data folder, whose numpick.prn is the printer unless the settings name one.
int wheelCommand(const std::string& dir, const WheelOptions& options, ToolContext& context);

}  // namespace drawbank::cli
