#include "terminal/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/failure.h"
#include "core/print.h"
#include "core/text_file.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeFailure& f) {
    return f.what();
  }
  return "";
}

TEST(PosixFiles, OpensByNameInTheFolder) {
  TempDir dir;
  PosixFiles files(dir.path().string());
  {
    auto made = files.open("new.dat", FileAccess::Append);
    EXPECT_TRUE(made->created());
    EXPECT_EQ(made->write("ab"), 2u);
    made->sync();
    made->close();
  }
  auto again = files.open("new.dat", FileAccess::Append);
  EXPECT_FALSE(again->created());
  char buf[8];
  EXPECT_EQ(again->read(buf, sizeof buf), 2u) << "an appended file reads from its start";
  EXPECT_EQ(again->write("cd"), 2u);
  EXPECT_EQ(again->size(), 4);
  again->truncate(3);
  again->close();
  EXPECT_EQ(dir.read("new.dat"), "abc");
  files.open("new.dat", FileAccess::Empty)->close();
  EXPECT_EQ(dir.read("new.dat"), "");
}

TEST(PosixFiles, FaultsNameTheFileAndTheCause) {
  TempDir dir;
  PosixFiles files(dir.path().string());
  fs::create_directory(dir.path() / "folder.dat");
  dir.write("there.dat", "x");
  fs::create_symlink("there.dat", dir.path() / "link.dat");
  struct Case {
    const char* name;
    FileAccess how;
    const char* told;
  };
  const Case cases[] = {
      {"missing.dat", FileAccess::Read, "missing.dat: No such file or directory"},
      {"folder.dat", FileAccess::Read, "folder.dat: Is a directory"},
      {"folder.dat", FileAccess::Append, "folder.dat: Is a directory"},
      {"there.dat", FileAccess::Create, "there.dat: File exists"},
      {"link.dat", FileAccess::Create, "link.dat: File exists"},
      {"no/such/folder.dat", FileAccess::Empty, "no/such/folder.dat: No such file or directory"},
  };
  for (const Case& c : cases) EXPECT_EQ(failureOf([&] { files.open(c.name, c.how); }), c.told) << c.name;
  EXPECT_EQ(dir.read("there.dat"), "x");
}

TEST(PosixFiles, RenameRemoveAndTheFolder) {
  TempDir dir;
  PosixFiles files(dir.path().string());
  dir.write("a.dat", "A");
  files.rename("a.dat", "b.dat");
  EXPECT_FALSE(dir.exists("a.dat"));
  EXPECT_EQ(dir.read("b.dat"), "A");
  fs::create_symlink("b.dat", dir.path() / "link.dat");
  files.remove("link.dat");
  files.remove("never.dat");
  EXPECT_EQ(dir.read("b.dat"), "A") << "removing a link leaves what it points to";
  files.syncFolder();
  EXPECT_EQ(failureOf([&] { PosixFiles((dir.path() / "gone").string()).syncFolder(); }),
            (dir.path() / "gone").string() + ": No such file or directory");
}

// A lock taken after another program put a new file under the name holds the new file.
TEST(PosixFiles, TheLockFollowsTheName) {
  TempDir dir;
  PosixFiles files(dir.path().string());
  dir.write("d.dat", "old\n");
  auto file = files.open("d.dat", FileAccess::Append);
  dir.write("d.new", "new\n");
  fs::rename(dir.path() / "d.new", dir.path() / "d.dat");
  file->lock();
  EXPECT_EQ(file->write("more\n"), 5u);
  file->close();
  EXPECT_EQ(dir.read("d.dat"), "new\nmore\n");

  auto removed = files.open("d.dat", FileAccess::Append);
  fs::remove(dir.path() / "d.dat");
  removed->lock();
  EXPECT_TRUE(removed->created());
  removed->write("again\n");
  removed->close();
  EXPECT_EQ(dir.read("d.dat"), "again\n");
}

// A FIFO without a writer or reader, a device, a link to one: refused at once, never waited on
// or read without end.
TEST(PosixFiles, OnlyRegularFilesAreOpened) {
  TempDir dir;
  PosixFiles files(dir.path().string());
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.dat").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir.path() / "zero.dat");
  fs::create_symlink("/dev/null", dir.path() / "null.dat");
  for (const char* name : {"fifo.dat", "zero.dat", "null.dat"})
    for (FileAccess how : {FileAccess::Read, FileAccess::Append, FileAccess::Empty})
      EXPECT_EQ(failureOf([&] { files.open(name, how); }), std::string(name) + ": not a regular file")
          << name << " " << static_cast<int>(how);
}

// A stop signal ends reading (a load) and waiting for the lock at once.
TEST(PosixFiles, AStopSignalEndsReadingAndWaiting) {
  TempDir dir;
  int signal = 0;
  PosixFiles files(dir.path().string(), [&] { return signal; });
  dir.write("d.dat", "  3  5 92\r\n");
  auto file = files.open("d.dat", FileAccess::Append);
  char buf[16];
  EXPECT_EQ(file->read(buf, sizeof buf), 11u);
  signal = SIGTERM;
  for (const auto& action : std::vector<std::function<void()>>{
           [&] { file->read(buf, sizeof buf); }, [&] { file->lock(); }, [&] { file->write("x"); }}) {
    try {
      action();
      ADD_FAILURE() << "went on after the stop signal";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.signalNumber, SIGTERM);
    }
  }
  EXPECT_EQ(dir.read("d.dat"), "  3  5 92\r\n");
}

// The lock is a real advisory lock of the file: another open of it cannot take it meanwhile.
TEST(PosixFiles, TheLockKeepsOthersOut) {
  TempDir dir;
  PosixFiles files(dir.path().string());
  dir.write("d.dat", "");
  auto file = files.open("d.dat", FileAccess::Append);
  file->lock();
  int other = ::open((dir.path() / "d.dat").c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "taken while held";
  file->close();
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "still held after the close";
  ::close(other);
}

// Lets no file of this process grow past `bytes` while it lives: a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lower = old_;
    lower.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

// The real disk cutting a line short: the part is taken back and the cause named.
TEST(PosixFiles, AShortWriteOnTheRealDiskIsTakenBack) {
  for (rlim_t room : {rlim_t{0}, rlim_t{3}}) {
    TempDir dir;
    PosixFiles files(dir.path().string());
    dir.write("d.dat", "kept\r\n");
    std::string told;
    {
      OutputFile out(files, "d.dat", FileAccess::Append);
      FileSizeLimit full(6 + room);
      told = failureOf([&] { print(out, {"a whole line"}); });
    }
    EXPECT_EQ(told, "d.dat: File too large") << room;
    EXPECT_EQ(dir.read("d.dat"), "kept\r\n") << room;
  }
}

}  // namespace
}  // namespace drawbank

namespace drawbank {
namespace {

// The programs' own files: a link in their place is refused for every access, the file it leads
// to untouched; a plain file opens as with open().
TEST(PosixFiles, OwnFilesRefuseAPlantedLink) {
  for (FileAccess how : {FileAccess::Read, FileAccess::Append, FileAccess::Empty}) {
    testing::TempDir dir;
    dir.write("victim", "keep");
    std::filesystem::create_symlink(dir.path() / "victim", dir.path() / "vidsel.dat");
    PosixFiles files(dir.path().string());
    EXPECT_EQ(failureOf([&] { files.openRefusingLinks("vidsel.dat", how); }),
              "vidsel.dat: a symbolic link, which is never followed here")
        << static_cast<int>(how);
    EXPECT_EQ(dir.read("victim"), "keep");
    std::filesystem::remove(dir.path() / "vidsel.dat");
    dir.write("vidsel.dat", " 1 \r\n");
    EXPECT_NE(files.openRefusingLinks("vidsel.dat", how), nullptr);
  }
}

}  // namespace
}  // namespace drawbank

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace drawbank {
namespace {

// A lock another program holds is waited for, and after a second the wait is told; once taken,
// told again so the notice can go. A short wait is never told.
TEST(PosixFiles, AWaitForTheLockIsToldAfterASecond) {
  using namespace std::chrono;
  for (int heldMs : {200, 1600}) {
    TempDir dir;
    dir.write("numbers2.dat", "");
    std::mutex m;
    std::vector<std::pair<bool, steady_clock::duration>> told;
    const auto start = steady_clock::now();
    PosixFiles files(dir.path().string(), {}, [&](bool waiting, const std::string& name) {
      EXPECT_EQ(name, "numbers2.dat");
      std::lock_guard<std::mutex> g(m);
      told.emplace_back(waiting, steady_clock::now() - start);
    });
    const int other = ::open((dir.path() / "numbers2.dat").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    std::atomic<bool> locked{false};
    std::thread waiter([&] {
      auto file = files.open("numbers2.dat", FileAccess::Append);
      file->lock();
      locked = true;
    });
    std::this_thread::sleep_for(milliseconds(heldMs));
    EXPECT_FALSE(locked) << heldMs;
    ::close(other);
    waiter.join();
    EXPECT_TRUE(locked);
    std::lock_guard<std::mutex> g(m);
    if (heldMs < PosixFiles::kSilentLockWaitMs) {
      EXPECT_TRUE(told.empty()) << heldMs;
    } else {
      ASSERT_EQ(told.size(), 2u) << heldMs;
      EXPECT_TRUE(told[0].first);
      EXPECT_GE(told[0].second, milliseconds(PosixFiles::kSilentLockWaitMs));
      EXPECT_LT(told[0].second, milliseconds(heldMs));
      EXPECT_FALSE(told[1].first);
    }
  }
}

}  // namespace
}  // namespace drawbank
