#include "core/printer.h"

namespace drawbank {

void PrinterChannel::emit(std::string_view bytes, bool endOfLine) {
  port_.write(bytes);
  if (!endOfLine) {
    lineIsFormFeed_ = (lineEmpty_ && bytes == "\f") || (lineIsFormFeed_ && bytes.empty());
    if (!bytes.empty()) lineEmpty_ = false;
    return;
  }
  port_.flush();
  // A form feed on a line of its own ends the page: hand the job to the spooler.
  if (lineIsFormFeed_) port_.close();
  lineIsFormFeed_ = false;
  lineEmpty_ = true;
}

}  // namespace drawbank
