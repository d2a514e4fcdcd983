/*
 * Counts columns and breaks lines at the channel's width, passing the bytes on to emit.
 */
#include "core/channel.h"

namespace drawbank {

void ByteChannel::write(std::string_view bytes) {
  if (width_ <= 0) {
    emit(bytes, false);
    column_ += static_cast<int>(bytes.size());
    return;
  }
  while (!bytes.empty()) {
    // A full line breaks only when more bytes follow.
    if (column_ >= width_) lineEnd();
    size_t room = static_cast<size_t>(width_ - column_);
    std::string_view part = bytes.substr(0, room);
    emit(part, false);
    column_ += static_cast<int>(part.size());
    bytes.remove_prefix(part.size());
  }
}

void ByteChannel::lineEnd() {
  emit("\r\n", true);
  column_ = 0;
}

}  // namespace drawbank
