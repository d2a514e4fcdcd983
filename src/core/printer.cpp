#include "core/printer.h"

namespace drawbank {

// Bytes are handed on in batches, not line by line: the port is flushed only before a wait
// for a key (Machine::nextKey) and at the end of each job.
void PrinterChannel::emit(std::string_view bytes, bool endOfLine) {
  if (!endOfLine) {
    port_.write(bytes);
    lineIsFormFeed_ = (lineEmpty_ && bytes == "\f") || (lineIsFormFeed_ && bytes.empty());
    if (!bytes.empty()) lineEmpty_ = false;
    return;
  }
  // A form feed on a line of its own ends the page: hand the job to the spooler.
  if (lineIsFormFeed_)
    port_.close(bytes);
  else
    port_.write(bytes);
  lineIsFormFeed_ = false;
  lineEmpty_ = true;
}

}  // namespace drawbank
