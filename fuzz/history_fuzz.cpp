// Any bytes as a folder's drawbank.db and as the words of `drawbank add`. A file that is no sound
// database is refused and left byte for byte as it was; one that opens gives real draws. An add
// either stores its one draw (the database one draw more, the view one that check passes), finds
// it there already, or changes neither the database nor numbers2.dat.
#include <filesystem>
#include <vector>

#include "cli/tool_test_support.h"
#include "fuzz_support.h"
#include "history/draw_history.h"

using namespace drawbank;

namespace {

const std::string kView =
    "  3  5 92  3 12 25 33 41 47  9 \r\n"
    "  3 12 92 47  1  2  3  4  5  6 \r\n"
    "  4  2 93 10 20 30 40 49  1 11 \r\n";

void removeDatabase(const cli::ToolFolder& folder) {
  for (const char* ending : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(folder.path() / (std::string("drawbank.db") + ending));
}

void checkDraws(const std::vector<history::HistoryDraw>& draws) {
  for (const history::HistoryDraw& d : draws) {
    FUZZ_CHECK(d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31);
    for (int n : d.numbers) FUZZ_CHECK(n >= 1 && n <= 49);
    FUZZ_CHECK(d.bonus >= 1 && d.bonus <= 49);
  }
}

// A folder whose database holds the three draws of the view; its bytes, to start each input from.
struct Folder {
  cli::ToolFolder folder;
  std::string pristine;
  Folder() {
    folder.keepsHistory = true;
    folder.write("numbers2.dat", kView);
    FUZZ_CHECK(cli::runTool(folder, {"check"}, "1950").status == cli::kFine);
    FUZZ_CHECK(cli::runTool(folder, {"years", "1950"}).status == cli::kFine);
    pristine = folder.dir.read("drawbank.db");
    FUZZ_CHECK(history::allDraws(folder.database()).size() == 3);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder f;
  cli::ToolFolder& folder = f.folder;
  const std::string_view bytes = fuzz::asText(data, size);

  // The bytes as the database.
  removeDatabase(folder);
  folder.dir.write("drawbank.db", bytes);
  try {
    checkDraws(history::allDraws(folder.database()));
  } catch (const RuntimeFailure&) {
    FUZZ_CHECK(folder.dir.read("drawbank.db") == bytes);
  }
  try {
    history::Database db(folder.database(), history::Database::Access::Write);
    checkDraws(db.draws());
  } catch (const RuntimeFailure&) {
    FUZZ_CHECK(folder.dir.read("drawbank.db") == bytes);
  }

  // The bytes as the words of an add, into the sound folder.
  removeDatabase(folder);
  folder.dir.write("drawbank.db", f.pristine);
  folder.write("numbers2.dat", kView);
  std::vector<std::string> words = {"add"};
  for (size_t at = 0; at < bytes.size() && words.size() < 10;) {
    const size_t end = std::min(bytes.find(' ', at), bytes.size());
    words.emplace_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  std::ostringstream out, err;
  std::istringstream in;
  // The folder lives as long as the run (a static), so the lambdas name it without a capture.
  cli::ToolContext context{out, err, in, {}, [](const std::string&) -> Files& { return f.folder.data; },
                           {},  {}};
  context.database = [](const std::string&) { return f.folder.database(); };
  context.settingsOf = [](const std::string&) {
    const char* none[] = {nullptr};
    return settingsForFolder(f.folder.database(), none);
  };
  std::vector<std::string> argv = {"drawbank", "--data", folder.path().string()};
  argv.insert(argv.end(), words.begin(), words.end());
  std::vector<const char*> args;
  for (const std::string& a : argv) args.push_back(a.c_str());
  const int status = cli::runDrawbank(static_cast<int>(args.size()), args.data(), context);
  const std::vector<history::HistoryDraw> after = history::allDraws(folder.database());
  checkDraws(after);
  if (status == cli::kFine) {
    // A draw already there, with the same numbers, is no change.
    FUZZ_CHECK(after.size() == 4 || (after.size() == 3 && folder.read("numbers2.dat") == kView));
    FUZZ_CHECK(cli::runTool(folder, {"check", "--view"}).status == cli::kFine);
  } else {
    FUZZ_CHECK(after.size() == 3);
    FUZZ_CHECK(folder.read("numbers2.dat") == kView);
  }
  return 0;
}
