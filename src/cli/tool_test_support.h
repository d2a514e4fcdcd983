#pragma once
// Runs drawbank in a folder of its own for the tests, as the command line would.
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "cli/drawbank_tool.h"
#include "main/load_settings.h"
#include "testing/memory_files.h"
#include "testing/test_machine.h"

namespace drawbank::cli {

// A folder on disk (for --data), with every file in memory: the draw file and the files
// written next to it (numbers2.dat*) by their names, result and export files by their paths in
// the folder, as drawbank names them.
struct ToolFolder {
  testing::TempDir dir;
  testing::MemoryFiles data;
  std::filesystem::path path() const { return dir.path(); }
  std::string inMemory(const std::string& name) const {
    return name.rfind("numbers2.dat", 0) == 0 ? name : (dir.path() / name).string();
  }
  void write(const std::string& name, std::string_view bytes) { data.write(inMemory(name), bytes); }
  std::string read(const std::string& name) const { return data.read(inMemory(name)); }
  bool exists(const std::string& name) const { return data.exists(inMemory(name)); }
  // Keeps the whole history in drawbank.db, on disk in the folder, as the real drawbank does.
  bool keepsHistory = false;
  std::string database() const { return (dir.path() / "drawbank.db").string(); }
};

struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Settings as the environment `entries` (NAME=VALUE) gives them, whatever the folder.
inline std::function<Settings(const std::string&)> settingsFrom(std::vector<std::string> entries) {
  return [entries](const std::string&) {
    std::vector<const char*> environment;
    for (const std::string& e : entries) environment.push_back(e.c_str());
    environment.push_back(nullptr);
    return loadSettings(Settings{}, environment.data());
  };
}

// drawbank with the command line `words` (the program's name first) on the folder `dir`,
// NUMPICK_YEARS as `years` (nullptr: unset).
inline ToolRun runToolLine(ToolFolder& dir, const std::vector<std::string>& words,
                           const char* years = nullptr, const std::string& input = "") {
  std::ostringstream out, err;
  std::istringstream in(input);
  std::vector<std::string> environment;
  if (years != nullptr) environment.push_back(std::string("NUMPICK_YEARS=") + years);
  ToolContext context{
      out, err, in, settingsFrom(environment), [&dir](const std::string&) -> Files& { return dir.data; },
      {},  {}};
  if (dir.keepsHistory) {
    context.database = [&dir](const std::string&) { return dir.database(); };
    context.settingsOf = [&dir, environment](const std::string&) {
      std::vector<const char*> entries;
      for (const std::string& e : environment) entries.push_back(e.c_str());
      entries.push_back(nullptr);
      return settingsForFolder(dir.database(), entries.data());
    };
  }
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  ToolRun run;
  run.status = runDrawbank(static_cast<int>(argv.size()), argv.data(), context);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// drawbank ARGS with --data set to `dir`.
inline ToolRun runTool(ToolFolder& dir, std::initializer_list<std::string> args, const char* years = nullptr,
                       const std::string& input = "") {
  std::vector<std::string> words = {"drawbank", "--data", dir.path().string()};
  words.insert(words.end(), args);
  return runToolLine(dir, words, years, input);
}

}  // namespace drawbank::cli
