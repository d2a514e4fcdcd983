/*
 * Runs numpick once on prepared data files and typed keys, then checks status, transcript and
 * final screen.
 */
#include "shell/numpick.h"

#include <gtest/gtest.h>

#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

TEST(Numpick, TitleScreenThenEndOnH) {
  TestMachine t;
  t.dir.write("vidsel.dat", " 1 \r\n");
  // The leading 3, 5 and 92 are what the title shows as March 5 1992.
  t.dir.write("numbers2.dat", "  3  5 92  3 12 25 33 41 47  9 \r\n");
  t.type("H\n ");
  Numpick state;
  auto run = testing::runNumpickWith(t, state);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(t.transcript().find("Numbers Database Updated to : March 5  1992 \n"), std::string::npos);
  EXPECT_EQ(t.row(12), "Press the spacebar to continue ....");
}

}  // namespace
}  // namespace drawbank
