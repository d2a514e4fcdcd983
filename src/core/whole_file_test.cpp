#include "core/whole_file.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "testing/memory_files.h"

namespace drawbank {
namespace {

using testing::MemoryFiles;

TEST(WholeFile, ReplacedInOneStep) {
  MemoryFiles dir;
  dir.write("d.dat", "old\r\n");
  dir.write("d.dat.part", "left by an earlier run");
  dir.log.clear();
  replaceWhole(dir, "d.dat", "new\r\nlines\r\n");
  EXPECT_EQ(dir.read("d.dat"), "new\r\nlines\r\n");
  EXPECT_FALSE(dir.exists("d.dat.part"));
  const std::deque<std::string> want = {
      "remove d.dat.part", "open d.dat.part create",  "write d.dat.part 12", "sync d.dat.part",
      "close d.dat.part",  "rename d.dat.part d.dat", "sync folder"};
  EXPECT_EQ(dir.log, want);
}

// The disk fails at any byte of the new contents: the file stays as it was, nothing is left.
TEST(WholeFile, AFaultAtAnyByteLeavesTheFileAsItWas) {
  const std::string contents = "  3  5 92  3 12 25 33 41 47  9 \r\n";
  for (long long at = 0; at < static_cast<long long>(contents.size()); ++at) {
    MemoryFiles dir;
    dir.write("d.dat", "old\r\n");
    dir.failAtByte = at;
    EXPECT_THROW(replaceWhole(dir, "d.dat", contents), RuntimeFailure) << at;
    EXPECT_EQ(dir.read("d.dat"), "old\r\n") << at;
    EXPECT_FALSE(dir.exists("d.dat.part")) << at;
    EXPECT_EQ(dir.openNow(), 0) << at;
  }
}

// In two steps: the fresh file written and synced first, with the file as it was until the
// second step renames it into place, as the one step does.
TEST(WholeFile, ReplacedInTwoStepsAsInOne) {
  MemoryFiles dir;
  dir.write("d.dat", "old\r\n");
  dir.log.clear();
  const std::string fresh = writeFreshWhole(dir, "d.dat", "new\r\nlines\r\n");
  EXPECT_EQ(dir.read("d.dat"), "old\r\n");
  EXPECT_EQ(dir.read(fresh), "new\r\nlines\r\n");
  EXPECT_EQ(dir.openNow(), 0);
  putFresh(dir, fresh, "d.dat");
  EXPECT_EQ(dir.read("d.dat"), "new\r\nlines\r\n");
  EXPECT_FALSE(dir.exists(fresh));
  const std::deque<std::string> want = {
      "remove d.dat.part", "open d.dat.part create",  "write d.dat.part 12", "sync d.dat.part",
      "close d.dat.part",  "rename d.dat.part d.dat", "sync folder"};
  EXPECT_EQ(dir.log, want);
  const std::string contents = "  3  5 92  3 12 25 33 41 47  9 \r\n";
  for (long long at = 0; at < static_cast<long long>(contents.size()); at += 7) {
    MemoryFiles failing;
    failing.write("d.dat", "old\r\n");
    failing.failAtByte = at;
    EXPECT_THROW(writeFreshWhole(failing, "d.dat", contents), RuntimeFailure) << at;
    EXPECT_EQ(failing.read("d.dat"), "old\r\n") << at;
    EXPECT_FALSE(failing.exists("d.dat.part")) << at;
  }
}

}  // namespace
}  // namespace drawbank
