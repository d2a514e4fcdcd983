// Whole-file rewrites on the real disk: what the replaced file was (a link, its mode, group and
// owner) is what the new one is, and its backup is no more open than it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/whole_file.h"
#include "terminal/posix_files.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

namespace fs = std::filesystem;

struct stat statOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// The three ways the draw file is rewritten whole, each with its backup.
enum class Rewrite { WithBackup, Backup, Whole };
const Rewrite kRewrites[] = {Rewrite::WithBackup, Rewrite::Backup, Rewrite::Whole};

const char* nameOf(Rewrite r) {
  return r == Rewrite::WithBackup ? "replace with backup"
         : r == Rewrite::Backup   ? "keep backup (menu E)"
                                  : "replace whole";
}

void rewrite(PosixFiles& files, Rewrite how) {
  switch (how) {
    case Rewrite::WithBackup:
      replaceWithBackup(files, "numbers2.dat", "new\r\n", "old\r\n");
      break;
    case Rewrite::Backup: {
      std::unique_ptr<File> file = files.open("numbers2.dat", FileAccess::Append);
      keepBackup(files, *file);
      break;
    }
    case Rewrite::Whole:
      replaceBackup(files, "numbers2.dat", "old\r\n");
      replaceWhole(files, "numbers2.dat", "new\r\n");
      break;
  }
}

TEST(WholeFileRights, ModeAndGroupOfTheFileAndItsBackup) {
  const mode_t mask = ::umask(022);
  for (Rewrite how : kRewrites) {
    for (mode_t mode : {0600u, 0640u, 0664u, 0606u}) {
      SCOPED_TRACE(::testing::Message() << nameOf(how) << ", mode 0" << std::oct << mode);
      testing::TempDir dir;
      dir.write("numbers2.dat", "old\r\n");
      ASSERT_EQ(::chmod((dir.path() / "numbers2.dat").c_str(), mode), 0);
      // Another user's file in a shared folder, where the process may give it back (root).
      const bool root = ::geteuid() == 0;
      if (root) {
        ASSERT_EQ(::chown((dir.path() / "numbers2.dat").c_str(), 4321, 4322), 0);
      }
      PosixFiles files(dir.path().string());
      rewrite(files, how);
      for (const char* name : {"numbers2.dat", "numbers2.dat.bak"}) {
        const struct stat st = statOf(dir.path() / name);
        EXPECT_EQ(st.st_mode & 07777, mode) << name;
        if (root) {
          EXPECT_EQ(st.st_uid, 4321u) << name;
          EXPECT_EQ(st.st_gid, 4322u) << name;
        }
      }
      EXPECT_EQ(dir.read("numbers2.dat.bak"), "old\r\n");
    }
  }
  ::umask(mask);
}

TEST(WholeFileRights, ALinkedDrawFileIsRewrittenWhereItLeads) {
  for (Rewrite how : {Rewrite::WithBackup, Rewrite::Whole}) {
    SCOPED_TRACE(nameOf(how));
    testing::TempDir dir;
    fs::create_directory(dir.path() / "data");
    fs::create_directory(dir.path() / "shared");
    dir.write("shared/history.dat", "old\r\n");
    ASSERT_EQ(::chmod((dir.path() / "shared/history.dat").c_str(), 0660), 0);
    fs::create_symlink("../shared/history.dat", dir.path() / "data/numbers2.dat");
    PosixFiles files((dir.path() / "data").string());
    rewrite(files, how);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "data/numbers2.dat"));
    EXPECT_EQ(dir.read("shared/history.dat"), "new\r\n");
    EXPECT_EQ(statOf(dir.path() / "shared/history.dat").st_mode & 07777, 0660u);
    // The backup stays in the data folder, as private as the file.
    EXPECT_EQ(dir.read("data/numbers2.dat.bak"), "old\r\n");
    EXPECT_EQ(statOf(dir.path() / "data/numbers2.dat.bak").st_mode & 07777, 0660u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "shared"), fs::directory_iterator()), 1)
        << "no fresh file left beside the history";
  }
}

// A backup's name planted as a link is replaced, never written through.
TEST(WholeFileRights, APlantedBackupLinkIsNotFollowed) {
  for (Rewrite how : kRewrites) {
    SCOPED_TRACE(nameOf(how));
    testing::TempDir dir;
    dir.write("numbers2.dat", "old\r\n");
    dir.write("victim", "keep\n");
    fs::create_symlink(dir.path() / "victim", dir.path() / "numbers2.dat.bak");
    PosixFiles files(dir.path().string());
    rewrite(files, how);
    EXPECT_EQ(dir.read("victim"), "keep\n");
    EXPECT_FALSE(fs::is_symlink(dir.path() / "numbers2.dat.bak"));
    EXPECT_EQ(dir.read("numbers2.dat.bak"), "old\r\n");
  }
}

}  // namespace
}  // namespace drawbank
