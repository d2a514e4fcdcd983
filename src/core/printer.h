#pragma once
// The printer channel: print operations directed to the printer port.
#include <string>

#include "core/channel.h"
#include "core/devices.h"

namespace drawbank {

// A printer question's answer: whether the output goes to the printer too.
enum class PrinterUse { Off, On };

class PrinterChannel : public ByteChannel {
 public:
  explicit PrinterChannel(PrinterPort& port) : ByteChannel(80), port_(port) {}

 protected:
  void emit(std::string_view bytes, bool endOfLine) override;

 private:
  PrinterPort& port_;
  bool lineIsFormFeed_ = false;
  bool lineEmpty_ = true;
};

}  // namespace drawbank
