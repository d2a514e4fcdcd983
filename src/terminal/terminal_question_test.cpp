#include "terminal/terminal_question.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace drawbank {
namespace {

// Output that is no terminal (a pipe, a file) is never asked: nothing is written into it.
TEST(TerminalQuestion, NoTerminalIsNeverAsked) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
  const TerminalReplies replies = askTerminal(fds[1], "\033[c", 300);
  EXPECT_FALSE(replies.attributes || replies.sixel || replies.kitty);
  char c;
  EXPECT_EQ(read(fds[0], &c, 1), -1) << "bytes went into the pipe";
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace drawbank
