#include "terminal/exec_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "terminal/program_folder.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

namespace fs = std::filesystem;

// Runs the body with the current directory set to a fresh folder.
class InFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    fs::current_path(dir_.path());
  }
  void TearDown() override { fs::current_path(old_); }
  void makeFile(const std::string& name, mode_t mode) {
    dir_.write(name, "#!/bin/sh\n");
    chmod((dir_.path() / name).c_str(), mode);
  }
  testing::TempDir dir_;
  fs::path old_;
};

// A program of the current folder is never started: it may have been planted there.
TEST_F(InFolder, NeverTheCurrentDirectory) {
  makeFile("vidsel-of-this-folder", 0755);
  EXPECT_EQ(findProgram("vidsel-of-this-folder"), "");
}

// Without /proc the folder comes from the path the program was started by, checked to be the
// running file; a file that is not the running program is no proof of anything.
TEST_F(InFolder, TheProgramsFolderWithoutProc) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(programFolder(false), self.parent_path().string());
  EXPECT_TRUE(isRunningProgram(self.string()));
  makeFile("other", 0755);
  EXPECT_FALSE(isRunningProgram((dir_.path() / "other").string()));
  EXPECT_FALSE(isRunningProgram("/bin/sh"));
  EXPECT_FALSE(isRunningProgram((dir_.path() / "missing").string()));
}

TEST_F(InFolder, BesideTheProgramComesBeforeTheCurrentDirectory) {
  // A program of the running one's name planted in the current folder is passed over.
  fs::path self = fs::read_symlink("/proc/self/exe");
  makeFile(self.filename().string(), 0755);
  EXPECT_EQ(findProgram(self.filename().string()), self.string());
}

TEST_F(InFolder, FilesThatCannotRunAreSkipped) {
  makeFile("notrun", 0644);
  fs::create_directory(dir_.path() / "adir");
  EXPECT_EQ(findProgram("notrun"), "");
  EXPECT_EQ(findProgram("adir"), "");
  EXPECT_EQ(findProgram("nothing-of-that-name"), "");
}

TEST_F(InFolder, NamesWithADirectoryAreRefused) {
  makeFile("prog", 0755);
  EXPECT_EQ(findProgram("./prog"), "");
  EXPECT_EQ(findProgram(""), "");
}

TEST_F(InFolder, ProgramsBesideTheRunningOneAreFound) {
  // The test program itself stands in for an installed program.
  fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(findProgram(self.filename().string()), self.string());
}

}  // namespace
}  // namespace drawbank
