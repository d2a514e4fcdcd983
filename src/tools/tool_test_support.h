#pragma once
// Runs drawbank in a folder of its own for the tests, as the command line would.
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "testing/test_machine.h"
#include "tools/drawbank_tool.h"

namespace drawbank::tools {

struct ToolRun {
  int status = -1;
  std::string out, err;
};

// drawbank ARGS with --data set to `dir`, NUMPICK_YEARS as `years` (nullptr: unset).
inline ToolRun runTool(const testing::TempDir& dir, std::initializer_list<std::string> args,
                       const char* years = nullptr, const std::string& input = "") {
  std::ostringstream out, err;
  std::istringstream in(input);
  ToolContext context{out, err, in, parseYearSetting(years), {}, {}};
  std::vector<std::string> words = {"drawbank", "--data", dir.path().string()};
  words.insert(words.end(), args);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  ToolRun run;
  run.status = runDrawbank(static_cast<int>(argv.size()), argv.data(), context);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace drawbank::tools
