#pragma once
// A question to the terminal from a program that keeps no full screen (drawbank): the terminal
// is put in raw mode only for the wait, and given back as it was on every way out, a signal too.
#include <string_view>

#include "terminal/key_decoder.h"

namespace drawbank {

// Sends `query` to the terminal open on `fd` and gathers its answers for at most
// `milliseconds`, or until its device attributes come. Nothing is asked (no answers) where
// `fd` is no terminal, or one this process does not have in the foreground. What is typed
// meanwhile is read and dropped.
TerminalReplies askTerminal(int fd, std::string_view query, int milliseconds);

}  // namespace drawbank
