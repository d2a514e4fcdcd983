// The programs as a terminal user meets them, on a pseudo-terminal: start-up time, bytes sent
// to the terminal and peak memory, each beside the floor program of this folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "bench_data.h"
#include "core/failure.h"
#include "core/screen.h"
#include "figures.h"
#include "history/draw_history.h"
#include "numpick/numpick.h"
#include "numpick/numpick_state.h"
#include "pty_session.h"

namespace drawbank::bench {
namespace {

constexpr std::string_view kTitlePrompt = "Your choice is : ";
constexpr std::string_view kReleaseLine = "Release Date : March 5 1992";

const DataDir& data1000() {
  static const DataDir data(1000, 0);
  return data;
}

void expect(PtySession& s, std::string_view keys, std::string_view text, double seconds = 10) {
  s.mark();
  s.type(keys);
  if (!s.waitFor(text, seconds))
    throw std::runtime_error("no [" + std::string(text) + "] after [" + std::string(keys) + "]");
}

double milliseconds(PtySession::Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// 1000 draws and a database of the folder's settings beside them, which numpick reads at start.
const DataDir& dataWithDatabase() {
  static const DataDir data(1000, 0);
  static const bool made = [] {
    history::Database db((data.path() / "drawbank.db").string(), history::Database::Access::Write);
    db.begin();
    db.putSetting("years", "1900");
    db.putSetting("charts", "as-specified");
    db.commit();
    return true;
  }();
  (void)made;
  return data;
}

const DataDir& emptyData() {
  static const DataDir data(0, 0);
  return data;
}

struct StartUpTime {
  double wallMs;  // from the fork to the prompt of the fully drawn title screen
  double cpuMs;   // the program's processor time up to then (it does nothing more before it is killed)
};

StartUpTime startUp(const std::vector<std::string>& argv, const DataDir& data) {
  PtySession s(argv, data.str());
  if (!s.waitFor(kTitlePrompt)) throw std::runtime_error(argv[0] + " showed no title screen: " + s.output());
  double wall = milliseconds(s.seen() - s.started());
  s.kill();
  s.finish();
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return {wall, ms(s.usage().ru_utime) + ms(s.usage().ru_stime)};
}

// What the screens show, through the library: the screen at each wait for a key.
class SnapshotDisplay : public Display {
 public:
  void update(const Screen& screen) override {
    std::string text;
    for (int r = 1; r <= screen.rows(); ++r) text += screen.rowText(r) + "\n";
    shots.push_back({text, visibleCharacters(screen)});
  }
  void beep() override {}
  struct Shot {
    std::string text;
    int visible;
  };
  int visibleOfFirst(std::string_view containing) const {
    for (const Shot& s : shots)
      if (s.text.find(containing) != std::string::npos) return s.visible;
    throw std::runtime_error("no screen shows " + std::string(containing));
  }
  std::vector<Shot> shots;
};

SnapshotDisplay screensOf(std::string_view keys) {
  SnapshotDisplay shots;
  BenchMachine b(data1000(), &shots);
  b.keyboard.type(keys);
  auto state = std::make_unique<Numpick>();
  try {
    runNumpick(b.machine, *state);
  } catch (const ProgramStop&) {
  }
  return shots;
}

// The time from the fork to the end of /bin/true: what any program costs to start at all.
double processMs() {
  PtySession s({"/bin/true"}, emptyData().str());
  s.finish();
  return milliseconds(s.ended() - s.started());
}

// The bytes numpick sends up to its title prompt, for the floor that sends them in one write.
std::string titleBytesFile() {
  PtySession s({programPath("numpick")}, data1000().str());
  if (!s.waitFor(kTitlePrompt)) throw std::runtime_error("numpick showed no title screen: " + s.output());
  const std::string bytes = s.output();
  s.kill();
  s.finish();
  data1000().write("title.bytes", bytes.substr(0, bytes.find(kTitlePrompt) + kTitlePrompt.size()));
  return data1000().str() + "/title.bytes";
}

// The programs start one after the other in each iteration, in the opposite order in the next,
// so that a busy machine slows all alike. The floor linked like numpick tells the cost of
// loading its libraries; /bin/true and the same screen in one write are the physical floors.
void StartUp(benchmark::State& st) {
  struct Run {
    std::vector<std::string> argv;
    const DataDir& data;
    std::vector<double> wall, cpu;
  };
  std::vector<double> process;
  try {
    const std::string title = titleBytesFile();
    Run runs[] = {{{programPath("drawbank_bench_floor")}, data1000(), {}, {}},
                  {{programPath("drawbank_bench_floor_linked")}, data1000(), {}, {}},
                  {{programPath("numpick")}, emptyData(), {}, {}},
                  {{programPath("numpick")}, data1000(), {}, {}},
                  {{programPath("drawbank_bench_one_write"), title}, data1000(), {}, {}},
                  {{programPath("numpick")}, dataWithDatabase(), {}, {}}};
    bool forward = true;
    for (auto _ : st) {
      process.push_back(processMs());
      for (size_t k = 0; k < std::size(runs); ++k) {
        Run& r = runs[forward ? k : std::size(runs) - 1 - k];
        StartUpTime t = startUp(r.argv, r.data);
        r.wall.push_back(t.wallMs);
        r.cpu.push_back(t.cpuMs);
      }
      forward = !forward;
      st.SetIterationTime(runs[3].wall.back() / 1000);
    }
    const Run &floor = runs[0], &linked = runs[1], &empty = runs[2], &full = runs[3], &oneWrite = runs[4],
              &withDatabase = runs[5];
    // Five runs of consecutive rounds, each judged on its own.
    constexpr size_t kRuns = 5;
    const size_t perRun = full.wall.size() / kRuns;
    for (size_t j = 0; j < kRuns && perRun > 0; ++j) {
      auto part = [&](const std::vector<double>& v) {
        return std::vector<double>(v.begin() + static_cast<long>(j * perRun),
                                   v.begin() + static_cast<long>((j + 1) * perRun));
      };
      const Spread n = spreadOf(part(full.wall)), f = spreadOf(part(floor.wall));
      addFigure({"start-up, 1000 draws, run " + std::to_string(j + 1) + " of 5 (ms)", n.median, f.median,
                 "curses floor program", 1.2, 0, spreadText(n)});
    }
    addFigure({"start-up to the title prompt, 1000 draws (ms), all runs", median(full.wall),
               median(floor.wall), "curses floor program", 1.2, 0, spreadText(spreadOf(full.wall))});
    addFigure({"the same, processor time (ms, median)", median(full.cpu), median(floor.cpu),
               "curses floor program", 1.3});
    addFigure({"start-up to the title prompt, 1000 draws and drawbank.db (ms, median)",
               median(withDatabase.wall), median(floor.wall), "curses floor program", 1.2});
    addFigure({"start-up, empty draw file (ms, median)", median(empty.wall), median(floor.wall),
               "curses floor program"});
    addFigure({"the same, processor time (ms, median)", median(empty.cpu), median(floor.cpu),
               "curses floor program"});
    addFigure({"curses floor program with numpick's libraries (ms, median)", median(linked.wall),
               median(floor.wall), "curses floor program"});
    addFigure({"the same, processor time (ms, median)", median(linked.cpu), median(floor.cpu),
               "curses floor program"});
    addFigure({"the title screen's bytes in one write (ms, median)", median(oneWrite.wall), median(process),
               "/bin/true"});
    addFigure({"curses floor program (ms, median)", median(floor.wall), median(process), "/bin/true"});
    addFigure({"start-up above the cost of a process, 1000 draws (ms, median)",
               median(full.wall) - median(process), median(floor.wall) - median(process),
               "curses floor program above /bin/true"});
    st.counters["true_ms"] = median(process);
    st.counters["one_write_ms"] = median(oneWrite.wall);
    st.counters["floor_ms"] = median(floor.wall);
    st.counters["linked_ms"] = median(linked.wall);
    st.counters["empty_ms"] = median(empty.wall);
    st.counters["numpick_ms"] = median(full.wall);
  } catch (const std::exception& e) {
    st.SkipWithError(e.what());
  }
}
BENCHMARK(StartUp)
    ->Name("terminal/start_up")
    ->UseManualTime()
    ->Iterations(100)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

void TitleScreenBytes(benchmark::State& st) {
  try {
    for (auto _ : st) {
      int visible = screensOf("").visibleOfFirst("Drawbank Package   Version 5.01b");
      PtySession s({programPath("numpick")}, data1000().str());
      PtySession f({programPath("drawbank_bench_floor")}, data1000().str());
      if (!s.waitFor(kTitlePrompt) || !f.waitFor(kTitlePrompt)) throw std::runtime_error("no title screen");
      s.drain();
      f.drain();
      double bytes = static_cast<double>(s.output().size());
      addFigure({"title screen: bytes sent", bytes, static_cast<double>(visible), "characters shown", 1.5});
      addFigure({"title screen: bytes sent", bytes, static_cast<double>(f.output().size()), "floor program"});
      st.counters["bytes"] = bytes;
      st.counters["floor_bytes"] = static_cast<double>(f.output().size());
      st.counters["visible"] = visible;

      s.mark();
      f.mark();
      s.type("7");
      f.type("7");
      s.drain();
      f.drain();
      addFigure({"one typed character (its echo): bytes sent", static_cast<double>(s.bytesSinceMark()),
                 static_cast<double>(f.bytesSinceMark()), "floor program", 0, 16});
      st.counters["typed_bytes"] = static_cast<double>(s.bytesSinceMark());
    }
  } catch (const std::exception& e) {
    st.SkipWithError(e.what());
  }
}
BENCHMARK(TitleScreenBytes)
    ->Name("terminal/title_screen_bytes")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

void ChartMenuRoundTripBytes(benchmark::State& st) {
  try {
    for (auto _ : st) {
      SnapshotDisplay shots = screensOf("F\nM\n");
      int visible =
          shots.visibleOfFirst("View Charts Menu") + shots.visibleOfFirst("Drawbank Package   Version");
      PtySession s({programPath("numpick")}, data1000().str());
      if (!s.waitFor(kTitlePrompt)) throw std::runtime_error("no title screen");
      s.drain();
      std::size_t before = s.output().size();
      expect(s, "F\r", "View Charts Menu");
      s.drain();
      expect(s, "M\r", "Drawbank Package   Version 5.01b");
      s.drain();
      double bytes = static_cast<double>(s.output().size() - before);
      addFigure({"chart menu and back to the title: bytes sent", bytes, static_cast<double>(visible),
                 "characters shown"});
      st.counters["bytes"] = bytes;
      st.counters["visible"] = visible;
    }
  } catch (const std::exception& e) {
    st.SkipWithError(e.what());
  }
}
BENCHMARK(ChartMenuRoundTripBytes)
    ->Name("terminal/chart_menu_round_trip_bytes")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// One bar chart of 1000 draws (all numbers, VGA) in each form the terminal may get it in: block
// symbols, sixel, kitty, and none (the text chart of a folder without a graphics adapter). For
// each, the time from the Enter of the chart menu answer to the chart's last byte, for the first
// chart of a run and for a later one, beside the replay floor: a program sending the same bytes
// in one write at a key, timed the same way. Each round takes the forms in the opposite order of
// the one before, and numpick and the replay in turn.
struct ChartTimes {
  std::vector<double> firstMs, laterMs, firstReplayMs, laterReplayMs, firstBytes, laterBytes;
};

// Enter to the last byte: the bytes after the key, and the milliseconds.
std::pair<std::string, double> timedKeys(PtySession& s, std::string_view keys) {
  s.drain(0.05);
  s.mark();
  const auto typed = PtySession::Clock::now();
  s.type(keys);
  s.drain(0.25);
  return {s.output().substr(s.output().size() - s.bytesSinceMark()), milliseconds(s.lastByte() - typed)};
}

void chartRound(const char* form, const DataDir& data, ChartTimes& t, bool numpickFirst) {
  const std::string first = data.str() + "/" + form + "-first.bytes",
                    later = data.str() + "/" + form + "-later.bytes";
  auto numpick = [&] {
    std::vector<std::string> env;
    if (std::string_view(form) != "none") env.push_back(std::string("NUMPICK_GRAPHICS=") + form);
    PtySession s({programPath("numpick")}, data.str(), env, 30);
    if (!s.waitFor(kTitlePrompt)) throw std::runtime_error("no title screen");
    expect(s, "F\r", "View Charts Menu");
    auto [firstBytes, firstMs] = timedKeys(s, "D\r");
    expect(s, " ", "View Charts Menu");
    auto [laterBytes, laterMs] = timedKeys(s, "D\r");
    if (firstBytes.size() < 1000 || laterBytes.size() < 1000)
      throw std::runtime_error(std::string("no chart as ") + form);
    t.firstMs.push_back(firstMs);
    t.laterMs.push_back(laterMs);
    t.firstBytes.push_back(static_cast<double>(firstBytes.size()));
    t.laterBytes.push_back(static_cast<double>(laterBytes.size()));
    data.write(std::string(form) + "-first.bytes", firstBytes);
    data.write(std::string(form) + "-later.bytes", laterBytes);
  };
  auto replay = [&] {
    PtySession r({programPath("drawbank_bench_replay"), first, later}, data.str(), {}, 30);
    if (!r.waitFor("ready")) throw std::runtime_error("the replay did not start");
    auto [firstBytes, firstMs] = timedKeys(r, "x");
    auto [laterBytes, laterMs] = timedKeys(r, "x");
    if (firstBytes.size() != static_cast<size_t>(t.firstBytes.back()) ||
        laterBytes.size() != static_cast<size_t>(t.laterBytes.back()))
      throw std::runtime_error(std::string("the replay of the ") + form + " chart sent other bytes");
    t.firstReplayMs.push_back(firstMs);
    t.laterReplayMs.push_back(laterMs);
  };
  if (t.firstMs.empty()) numpick();  // the bytes to replay
  if (numpickFirst)
    numpick(), replay();
  else
    replay(), numpick();
}

void ChartEnterToLastByte(benchmark::State& st) {
  static const DataDir vga(1000, 1), text(1000, 0);
  // DRAWBANK_BENCH_ROUNDS=1 for the smoke test, which only sees that every chart is reached.
  const char* rounds = std::getenv("DRAWBANK_BENCH_ROUNDS");
  const int kRounds = rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 7;
  const char* const forms[] = {"symbols", "sixel", "kitty", "none"};
  ChartTimes times[4];
  try {
    for (auto _ : st)
      for (int round = 0; round < kRounds; ++round)
        for (int k = 0; k < 4; ++k) {
          const int f = round % 2 == 0 ? k : 3 - k;
          chartRound(forms[f], f == 3 ? text : vga, times[f], (round + k) % 2 == 0);
        }
  } catch (const std::exception& e) {
    st.SkipWithError(e.what());
    return;
  }
  for (int f = 0; f < 4; ++f) {
    const ChartTimes& t = times[f];
    const std::string form = forms[f];
    const Spread first = spreadOf(t.firstMs), later = spreadOf(t.laterMs),
                 firstReplay = spreadOf(t.firstReplayMs), laterReplay = spreadOf(t.laterReplayMs);
    addFigure({"chart as " + form + ", first of the run: Enter to its last byte (ms)", first.median,
               firstReplay.median, "its bytes replayed", 3, 0, spreadText(first)});
    addFigure({"chart as " + form + ", a later one: Enter to its last byte (ms)", later.median,
               laterReplay.median, "its bytes replayed", 3, 0, spreadText(later)});
    addFigure({"chart as " + form + ": the first beside a later one (ms)", first.median, later.median,
               "a later chart", 1.5, 0, spreadText(first)});
    addFigure({"chart as " + form + ": bytes sent, first and later", spreadOf(t.firstBytes).median,
               spreadOf(t.laterBytes).median, "a later chart"});
    st.counters[form + "_first_ms"] = first.median;
    st.counters[form + "_later_ms"] = later.median;
    st.counters[form + "_replay_ms"] = firstReplay.median;
  }
  addFigure({"chart as symbols: bytes sent", spreadOf(times[0].firstBytes).median, minimalSymbolBytes(),
             "its cells re-encoded minimally", 1.1});
  addFigure({"chart as kitty: bytes sent", spreadOf(times[2].firstBytes).median, kittyPngBytes(),
             "the screen's PNG", 1.5});
}
BENCHMARK(ChartEnterToLastByte)
    ->Name("terminal/chart_enter_to_last_byte")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// A whole session: a text chart, the list of 1000 draws, 100,000 random sets, the end.
void SessionMemory(benchmark::State& st) {
  try {
    for (auto _ : st) {
      PtySession f({programPath("drawbank_bench_floor")}, data1000().str());
      if (!f.waitFor(kTitlePrompt)) throw std::runtime_error("the floor program showed nothing");
      double floorKib = static_cast<double>(f.peakResidentKib());
      f.type("\r");
      f.finish();
      PtySession linked({programPath("drawbank_bench_floor_linked")}, data1000().str());
      if (!linked.waitFor(kTitlePrompt)) throw std::runtime_error("the linked floor program showed nothing");
      double linkedKib = static_cast<double>(linked.peakResidentKib());
      linked.type("\r");
      linked.finish();

      PtySession s({programPath("numpick")}, data1000().str());
      if (!s.waitFor(kTitlePrompt)) throw std::runtime_error("no title screen");
      // Each step waits for a text that the screen before it does not show: a redrawn screen
      // sends only the cells that changed.
      expect(s, "F\r", "View Charts Menu");
      expect(s, "D\r", "Press spacebar to continue ...");
      expect(s, " ", "View Charts Menu");
      expect(s, "M\r", kReleaseLine);
      expect(s, "B\r", "Search and Print Menu");
      expect(s, "B\r", "Do you have a printer on-line");
      expect(s, "N\r", "Drawbank Print Menu");
      expect(s, "A\r", "Press the spacebar to continue", 30);
      expect(s, " ", "Drawbank Print Menu");
      expect(s, "C\r", kReleaseLine);
      expect(s, "D\r", "Do you have a printer online");
      expect(s, "N\r", "How much money");
      expect(s, "100000\r", "Press spacebar to continue", 60);
      expect(s, " ", kReleaseLine);
      expect(s, "H\r", "Press the spacebar to continue ....");
      double kib = static_cast<double>(s.peakResidentKib());  // at the last pause
      s.type(" ");
      int status = s.finish();
      if (status != 0) throw std::runtime_error("numpick ended with status " + std::to_string(status));
      addFigure({"peak memory of a whole session (KiB)", kib, floorKib, "floor program"});
      addFigure({"peak memory above the floor program (KiB)", kib - floorKib, 0, "", 0, 4096});
      addFigure({"peak memory, floor program with numpick's libraries (KiB)", linkedKib, floorKib,
                 "floor program"});
      st.counters["numpick_kib"] = kib;
      st.counters["floor_kib"] = floorKib;
    }
  } catch (const std::exception& e) {
    st.SkipWithError(e.what());
  }
}
BENCHMARK(SessionMemory)
    ->Name("terminal/session_peak_memory")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drawbank::bench
