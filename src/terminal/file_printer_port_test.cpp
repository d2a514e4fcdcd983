#include "terminal/file_printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "core/failure.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

// The programs ignore SIGPIPE (the terminal session does it); so does this test.
struct IgnoreBrokenPipes {
  IgnoreBrokenPipes() { old = std::signal(SIGPIPE, SIG_IGN); }
  ~IgnoreBrokenPipes() { std::signal(SIGPIPE, old); }
  void (*old)(int);
};

void printPage(PrinterPort& port, std::string_view line) {
  port.write(line);
  port.write("\r\n");
  port.write("\f");
  port.close("\r\n");
}

// The process id a command wrote to `name` in `dir` (0 when it wrote none).
pid_t pidIn(const TempDir& dir, const std::string& name) {
  std::string text = dir.read(name);
  return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

// A process that has ended but waits to be reaped by its new parent counts as ended.
bool alive(pid_t pid) {
  if (pid <= 0 || (kill(pid, 0) != 0 && errno == ESRCH)) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() || text[close + 2] != 'Z';
}

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

TEST(FilePrinterPort, AFileIsCreatedAtTheFirstWriteAndAppendedTo) {
  TempDir dir;
  std::string path = (dir.path() / "out.prn").string();
  FilePrinterPort port(path);
  EXPECT_FALSE(dir.exists("out.prn")) << "opened before anything was printed";
  port.write("A");
  EXPECT_TRUE(dir.exists("out.prn"));
  port.write("B\r\n");
  port.flush();
  EXPECT_EQ(dir.read("out.prn"), "AB\r\n") << "a flush must reach the file";
  port.write("\f");
  port.close("\r\n");
  printPage(port, "second page");
  EXPECT_EQ(dir.read("out.prn"), "AB\r\n\f\r\nsecond page\r\n\f\r\n") << "a file keeps every byte";
}

TEST(FilePrinterPort, AnExistingFileKeepsItsContents) {
  TempDir dir;
  dir.write("out.prn", "old job\r\n");
  {
    FilePrinterPort port((dir.path() / "out.prn").string());
    printPage(port, "new");
  }
  EXPECT_EQ(dir.read("out.prn"), "old job\r\nnew\r\n\f\r\n");
}

TEST(FilePrinterPort, BytesAreHandedOnAtAFlushAtTheJobsEndOrInFullBlocks) {
  TempDir dir;
  std::string line(18, '7');
  line += "\r\n";
  FilePrinterPort port((dir.path() / "out.prn").string());
  for (int i = 0; i < 100; ++i) port.write(line);
  EXPECT_EQ(dir.read("out.prn"), "") << "lines must wait for a natural point";
  port.flush();
  EXPECT_EQ(dir.read("out.prn").size(), 100 * line.size());
  for (int i = 0; i < 5000; ++i) port.write(line);  // 100 KB
  EXPECT_EQ(dir.read("out.prn").size(), 100 * line.size() + 65540) << "one full block, no more";
  port.write("\f");
  port.close("\r\n");
  EXPECT_EQ(dir.read("out.prn").size(), 5100 * line.size() + 3);
}

TEST(FilePrinterPort, ADestinationThatCannotBeOpenedFailsAtTheFirstWrite) {
  TempDir dir;
  const std::string cases[] = {
      (dir.path() / "no-such-folder" / "out.prn").string(),
      dir.path().string(),  // a folder
  };
  for (const std::string& destination : cases) {
    FilePrinterPort port(destination);
    EXPECT_THROW(port.write("x"), RuntimeFailure) << destination;
  }
}

TEST(FilePrinterPort, AFifoWithoutAReaderIsNotReadyAtOnce) {
  TempDir dir;
  std::string path = (dir.path() / "fifo").string();
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  FilePrinterPort port(path);
  try {
    port.write("x");
    FAIL() << "a FIFO that nobody reads took the job";
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(std::string(f.what()), "printer " + path + ": not ready, nothing reads it");
  }
}

TEST(FilePrinterPort, AFifoWhoseReaderStopsReadingIsNotReadyAfterItsPatience) {
  TempDir dir;
  std::string path = (dir.path() / "fifo").string();
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);  // opens, never reads
  ASSERT_GE(reader, 0);
  FilePrinterPort port(path, nullptr, 100ms);
  std::string lines(200000, 'x');
  EXPECT_THROW(
      {
        port.write(lines);
        port.flush();
      },
      RuntimeFailure);
  ::close(reader);
}

TEST(FilePrinterPort, ACommandGetsEachPageAsAJobOfItsOwnWithoutTheLineEndAfterItsFormFeed) {
  TempDir dir;
  std::string log = quoted(dir.path() / "jobs");
  // Each run of the command appends its input and a job mark.
  FilePrinterPort port("|cat >> " + log + "; echo '<job>' >> " + log);
  printPage(port, "page one");
  EXPECT_EQ(dir.read("jobs"), "page one\r\n\f<job>\n") << "close must wait for the command";
  printPage(port, "page two");
  EXPECT_EQ(dir.read("jobs"), "page one\r\n\f<job>\npage two\r\n\f<job>\n");
}

TEST(FilePrinterPort, AFailingCommandIsARuntimeFailureNamedByWhatItSaid) {
  IgnoreBrokenPipes ignore;
  struct Case {
    std::string command;
    std::string said;
  };
  const Case cases[] = {
      {"|cat > /dev/null; exit 3", "ended with status 3"},
      {"|echo 'lp: scheduler is not running' >&2; exit 1", "lp: scheduler is not running"},
      {"|cat > /dev/null; printf 'first\\n\\n  second  \\n' >&2; exit 2", "first; second"},
      {"|cat > /dev/null; kill -9 $$", "ended by signal 9"},
  };
  for (const Case& c : cases) {
    FilePrinterPort port(c.command);
    try {
      printPage(port, "lost");
      ADD_FAILURE() << c.command << " printed";
    } catch (const RuntimeFailure& f) {
      EXPECT_EQ(std::string(f.what()), "printer " + c.command + ": " + c.said);
    }
  }
}

TEST(FilePrinterPort, ACommandThatStopsReadingIsAFailedWriteNotACrash) {
  IgnoreBrokenPipes ignore;
  FilePrinterPort port("|head -c 1 > /dev/null");
  std::string line(1000, 'x');
  EXPECT_THROW(
      {
        for (int i = 0; i < 10000; ++i) {
          port.write(line);
          port.flush();
        }
      },
      RuntimeFailure);
}

TEST(FilePrinterPort, ACommandThatEndsBeforeTheWholeJobIsAFailure) {
  IgnoreBrokenPipes ignore;
  // The page fits in the pipe, so every write succeeds; the command takes one byte and ends
  // with status 0 all the same.
  FilePrinterPort port("|head -c 1 > /dev/null");
  EXPECT_THROW(printPage(port, std::string(2000, 'x')), RuntimeFailure);
  // A command that reads everything is a printed job.
  FilePrinterPort all("|cat > /dev/null");
  EXPECT_NO_THROW(printPage(all, std::string(2000, 'x')));
}

// A command that never takes its job: with a page that fits in the pipe the job's end waits
// for it, with a longer one the writes do; either way its patience ends it, and the command
// is gone afterwards.
TEST(FilePrinterPort, ACommandThatNeverTakesItsJobIsNotReadyAndIsEnded) {
  const size_t sizes[] = {100, 300000};
  for (size_t size : sizes) {
    TempDir dir;
    std::string command = "|echo $$ > " + quoted(dir.path() / "pid") + "; exec sleep 300";
    FilePrinterPort port(command, nullptr, 200ms);
    try {
      port.write(std::string(size, 'x'));
      port.write("\f");
      port.close("\r\n");
      ADD_FAILURE() << "a page of " << size << " bytes was printed";
    } catch (const RuntimeFailure& f) {
      EXPECT_NE(std::string(f.what()).find("printer " + command + ": "), std::string::npos) << f.what();
    }
    pid_t pid = pidIn(dir, "pid");
    EXPECT_GT(pid, 0);
    EXPECT_FALSE(alive(pid)) << "the command outlived its job, page of " << size;
  }
}

TEST(FilePrinterPort, WhatACommandLeftRunningIsEndedWithIt) {
  TempDir dir;
  // The background sleep ignores SIGTERM: it takes the SIGKILL after the grace.
  std::string command =
      "|(trap '' TERM; exec sleep 300) & echo $! > " + quoted(dir.path() / "pid") + "; cat > /dev/null";
  FilePrinterPort port(command);
  printPage(port, "page");
  pid_t pid = pidIn(dir, "pid");
  EXPECT_GT(pid, 0);
  for (int i = 0; i < 100 && alive(pid); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(alive(pid)) << "a process of the job outlived it";
}

std::atomic<int> gStop = 0;
int stopSignal() { return gStop.load(); }

TEST(FilePrinterPort, AStopSignalWhileTheCommandIsWaitedForEndsTheProgramAndTheCommand) {
  TempDir dir;
  gStop = 0;
  FilePrinterPort port("|echo $$ > " + quoted(dir.path() / "pid") + "; exec sleep 300", &stopSignal);
  port.write("page\r\n\f");
  std::thread signal([] {
    std::this_thread::sleep_for(100ms);
    gStop = SIGTERM;
  });
  try {
    port.close("\r\n");
    ADD_FAILURE() << "the job ended";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.signalNumber, SIGTERM);
  }
  signal.join();
  gStop = 0;
  pid_t pid = pidIn(dir, "pid");
  EXPECT_GT(pid, 0);
  EXPECT_FALSE(alive(pid)) << "the command outlived the stop";
}

TEST(FilePrinterPort, AnUnfinishedJobOfACommandIsWithdrawnWhenThePortEnds) {
  TempDir dir;
  {
    FilePrinterPort port("|echo $$ > " + quoted(dir.path() / "pid") + "; exec sleep 300");
    port.write("half a page\r\n");
    port.flush();
    for (int i = 0; i < 200 && pidIn(dir, "pid") == 0; ++i) std::this_thread::sleep_for(10ms);
  }
  pid_t pid = pidIn(dir, "pid");
  EXPECT_GT(pid, 0);
  EXPECT_FALSE(alive(pid));
}

}  // namespace
}  // namespace drawbank

namespace drawbank {
namespace {

// A stuck command whose processes all end at the first SIGTERM is not waited for any longer:
// its grace is for processes that are still running, not for ones already gone.
TEST(FilePrinterPort, AStuckCommandThatEndsAtOnceIsNotWaitedForItsGrace) {
  using namespace std::chrono;
  for (const char* command : {"|exec sleep 300", "|sleep 300; true", "|sleep 300 | sleep 300"}) {
    FilePrinterPort port(command, nullptr, 200ms);
    const auto start = steady_clock::now();
    try {
      port.write("page\r\n\f");
      port.close("\r\n");
      ADD_FAILURE() << command << ": the job ended";
    } catch (const RuntimeFailure&) {
    }
    const auto took = duration_cast<milliseconds>(steady_clock::now() - start);
    EXPECT_LT(took, 200ms + FilePrinterPort::kGrace / 2) << command << " took " << took.count() << " ms";
  }
}

}  // namespace
}  // namespace drawbank
