#pragma once
// Bytes of a file as a message shows them: never raw to the terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace drawbank::cli {

// `bytes` in double quotes: control bytes (C0, DEL and the C1 controls) escaped as \x1b,
// bytes that are not UTF-8 as \xNN, cut after `most` characters with "...".
std::string quoted(std::string_view bytes, size_t most = 40);

}  // namespace drawbank::cli
