#pragma once
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace drawbank {

// Writes all of `bytes` to `fd`, again after a signal and after a short write; false when the
// file takes no more (errno says why). Async-signal-safe: plain write calls.
inline bool writeAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace drawbank
