// drawbank's import beside a plain C import of the same file (import_floor.c, which names what
// it leaves out), 10^3 to 10^6 rows, the same beside that import storing its draws in SQLite the
// plainest way as well (drawbank's import builds the folder's database), and the start of drawbank's commands
// that never draw beside /bin/true. Each round runs the programs in turn, the order alternating; the medians
// and their ratios are the counters. Memory is each process's peak (ru_maxrss) and its growth
// over the same program importing a file of no rows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_data.h"

extern char** environ;

namespace drawbank::bench {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  double ms = 0;
  double rssMb = 0;
  int status = -1;
};

// Runs argv with standard output and error to /dev/null: its wall time, peak memory and status.
Outcome spawnAndWait(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envText(extraEnv);
  std::vector<char*> env;
  for (std::string& e : envText) env.push_back(e.data());
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Outcome o;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) return o;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  o.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  o.rssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  posix_spawn_file_actions_destroy(&actions);
  return o;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A history's file as export writes it: daily draws from 1926 over the hundred years, the file
// going round them again past 36,500 rows (a file that holds the same history several times,
// as files joined together do), so that every row is parsed, checked and merged.
const std::string& resultFile(long rows) {
  static std::map<long, std::string> paths;
  static testing::TempDir dir;
  std::string& path = paths[rows];
  if (!path.empty()) return path;
  path = (dir.path() / ("results-" + std::to_string(rows) + ".csv")).string();
  std::ofstream out(path, std::ios::binary);
  out << "date,n1,n2,n3,n4,n5,n6,bonus\n";
  const std::chrono::sys_days first = std::chrono::sys_days(std::chrono::year{1926} / 1 / 1);
  char line[64];
  for (long i = 0; i < rows; ++i) {
    const long d = i % 36500;
    const std::chrono::year_month_day ymd{first + std::chrono::days{d}};
    const int n = static_cast<int>(d % 42) + 1;
    std::snprintf(line, sizeof line, "%04d-%02u-%02u,%d,%d,%d,%d,%d,%d,%d\n", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), n, n + 1, n + 2,
                  n + 3, n + 4, n + 5, n + 7);
    out << line;
  }
  return path;
}

// A fresh data folder for one run.
std::string freshFolder() {
  static testing::TempDir dir;
  const fs::path folder = dir.path() / "data";
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string();
}

// The floor programs: the plain C import, and the same storing its draws in SQLite too.
constexpr const char* kCFloor = "drawbank_bench_import_floor";
constexpr const char* kSqliteFloor = "drawbank_bench_import_floor_sqlite";

// `floor`: the floor program to run, or nullptr for drawbank.
Outcome importBy(const char* floor, const std::string& file) {
  const std::string folder = freshFolder();
  if (floor) return spawnAndWait({programPath(floor), file, folder});
  return spawnAndWait(
      {programPath("drawbank"), "--data", folder, "import", file, "--keep-latest", "--trust-dates"},
      {"NUMPICK_YEARS=1926"});
}

void ImportBesideFloor(benchmark::State& st, const char* floorProgram) {
  const long rows = st.range(0);
  const std::string& file = resultFile(rows);
  const std::string& none = resultFile(0);
  std::vector<double> floorMs, programMs, floorRss, programRss;
  Outcome floorBase = importBy(floorProgram, none), programBase = importBy(nullptr, none);
  long round = 0;
  for (auto _ : st) {
    {
      const bool floorFirst = round % 2 == 0;
      Outcome a = importBy(floorFirst ? floorProgram : nullptr, file),
              b = importBy(floorFirst ? nullptr : floorProgram, file);
      const Outcome& f = floorFirst ? a : b;
      const Outcome& p = floorFirst ? b : a;
      if (f.status != 0 || p.status != 0) st.SkipWithError("an import failed");
      floorMs.push_back(f.ms);
      programMs.push_back(p.ms);
      floorRss.push_back(f.rssMb);
      programRss.push_back(p.rssMb);
      st.SetIterationTime((f.ms + p.ms) / 1000.0);
    }
    ++round;
  }
  const double fm = median(floorMs), pm = median(programMs), fr = median(floorRss), pr = median(programRss);
  st.counters["floor_ms"] = fm;
  st.counters["drawbank_ms"] = pm;
  st.counters["time_ratio"] = pm / fm;
  st.counters["floor_rss_mb"] = fr;
  st.counters["drawbank_rss_mb"] = pr;
  st.counters["rss_ratio"] = pr / fr;
  // What the rows take, over each program's own start.
  const double floorGrowth = std::max(0.0, fr - floorBase.rssMb),
               programGrowth = std::max(0.0, pr - programBase.rssMb);
  st.counters["floor_growth_mb"] = floorGrowth;
  st.counters["drawbank_growth_mb"] = programGrowth;
  if (floorGrowth > 1) st.counters["growth_ratio"] = programGrowth / floorGrowth;
}
BENCHMARK_CAPTURE(ImportBesideFloor, c, kCFloor)
    ->Name("import/drawbank_beside_c_floor")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportBesideFloor, sqlite, kSqliteFloor)
    ->Name("import/drawbank_beside_sqlite_floor")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// drawbank --version and check of a clean small history, beside /bin/true; check also of the
// same history in a folder with its database, as every folder is after an import.
void StartBesideTrue(benchmark::State& st) {
  const std::string folder = freshFolder();
  {
    std::ofstream draws(fs::path(folder) / "numbers2.dat", std::ios::binary);
    draws << "  3  5 92  3 12 25 33 41 47  9 \r\n  3 12 92 47  1  2  3  4  5  6 \r\n";
  }
  static testing::TempDir withDatabase;
  const std::string dbFolder = withDatabase.path().string();
  fs::copy_file(fs::path(folder) / "numbers2.dat", fs::path(dbFolder) / "numbers2.dat",
                fs::copy_options::overwrite_existing);
  if (spawnAndWait({programPath("drawbank"), "--data", dbFolder, "years", "1990"}).status != 0 ||
      !fs::exists(fs::path(dbFolder) / "drawbank.db"))
    st.SkipWithError("the folder's database was not made");
  const std::vector<std::vector<std::string>> programs = {
      {"/bin/true"},
      {programPath("drawbank"), "--version"},
      {programPath("drawbank"), "--data", folder, "check"},
      {programPath("drawbank"), "--data", dbFolder, "check"},
  };
  std::vector<std::vector<double>> ms(programs.size());
  long round = 0;
  for (auto _ : st) {
    double total = 0;
    for (size_t k = 0; k < programs.size(); ++k) {
      const size_t i = round % 2 ? k : programs.size() - 1 - k;
      const Outcome o = spawnAndWait(programs[i]);
      if (o.status != 0) st.SkipWithError("a program failed");
      ms[i].push_back(o.ms);
      total += o.ms;
    }
    st.SetIterationTime(total / 1000.0);
    ++round;
  }
  const double floor = median(ms[0]);
  st.counters["true_ms"] = floor;
  st.counters["version_ratio"] = median(ms[1]) / floor;
  st.counters["check_ratio"] = median(ms[2]) / floor;
  st.counters["check_db_ratio"] = median(ms[3]) / floor;
}
BENCHMARK(StartBesideTrue)
    ->Name("import/start_beside_true")
    ->UseManualTime()
    ->Iterations(301)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drawbank::bench
