// Any bytes as drawbank's input: as the draw file that `check` reads, and as a result file that
// `import` reads. Neither crashes; a file that `check` passes loads in numpick as it reads it; an
// import either writes a history that `check` passes, the old draws kept, or leaves the file
// as it was.
#include <sstream>
#include <vector>

#include "cli/draw_file.h"
#include "cli/drawbank_tool.h"
#include "draws/draw_table.h"
#include "fuzz_support.h"

using namespace drawbank;

namespace {

const std::string kHistory =
    "  3  5 92  3 12 25 33 41 47  9 \r\n"
    "  3 12 92 47  1  2  3  4  5  6 \r\n"
    "  4  2 93 10 20 30 40 49  1 11 \r\n";

struct Said {
  int status;
  std::string out, err;
};

Said runTool(testing::MemoryFiles& files, std::vector<std::string> args, std::string_view input) {
  std::ostringstream out, err;
  std::istringstream in{std::string(input)};
  cli::ToolContext context{out,
                           err,
                           in,
                           [](const std::string&) { return Settings{}; },
                           [&files](const std::string&) -> Files& { return files; },
                           {},
                           {}};
  args.insert(args.begin(), "drawbank");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  const int status = cli::runDrawbank(static_cast<int>(argv.size()), argv.data(), context);
  return {status, out.str(), err.str()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Rig& rig = fuzz::rig();
  testing::MemoryFiles& files = rig.devices.dir;
  const std::string_view bytes = fuzz::asText(data, size);

  // check: status 1 exactly when it lists something; a clean file is the table numpick loads.
  files.remove("numbers2.dat.bak");
  rig.write("numbers2.dat", bytes);
  Said check = runTool(files, {"check"}, "");
  FUZZ_CHECK(check.status == (check.out.empty() ? 0 : 1));
  FUZZ_CHECK(rig.read("numbers2.dat") == bytes);
  if (check.status == 0) {
    const cli::DrawFileScan scan = cli::scanDrawFile(bytes, YearWindow{});
    auto table = std::make_unique<DrawTable>();
    auto m = rig.machine("");
    loadDrawTable(*m, *table);
    FUZZ_CHECK(static_cast<size_t>(table->count) == scan.draws.size());
    for (size_t i = 0; i < scan.draws.size(); ++i) {
      DrawRecord want = scan.draws[i].fields;
      want[Year] += 1900.0f;
      FUZZ_CHECK(table->draw(static_cast<int>(i) + 1) == want);
    }
  }

  // import from standard input into a sound history.
  rig.write("numbers2.dat", kHistory);
  Said import = runTool(files, {"import", "-", "--keep-latest"}, bytes);
  const std::string after = rig.read("numbers2.dat");
  if (import.status != 0) {
    FUZZ_CHECK(after == kHistory);
  } else {
    FUZZ_CHECK(cli::scanDrawFile(after, YearWindow{}).problems.empty());
    FUZZ_CHECK(after.size() <= 33u * DrawTable::kCapacity);
    for (size_t at = 0; at < kHistory.size() && after.size() < 33u * DrawTable::kCapacity; at += 33)
      FUZZ_CHECK(after.find(kHistory.substr(at, 33)) != std::string::npos);
    FUZZ_CHECK(import.out.rfind("imported ", 0) == 0);
  }
  return 0;
}
