#pragma once
// The printer: a file or device appended to, or a command (a spooler) fed through a pipe.
#include <sys/types.h>

#include <string>

#include "core/devices.h"

namespace drawbank {

class FilePrinterPort : public PrinterPort {
 public:
  // A path, or "|command" run by /bin/sh with the bytes on its standard input (its own
  // output is discarded). Nothing is opened before the first write.
  explicit FilePrinterPort(std::string destination);
  ~FilePrinterPort() override;
  FilePrinterPort(const FilePrinterPort&) = delete;
  FilePrinterPort& operator=(const FilePrinterPort&) = delete;

  // NUMPICK_PRINTER, or the file numpick.prn in the current directory when it is unset or empty.
  static std::string destinationFromEnvironment();

  void write(std::string_view bytes) override;
  void flush() override;
  // Ends the job: a file is closed, a command gets the end of its input and is waited for.
  // The next write opens the destination again.
  void close() override;

 private:
  void open();
  void sendAll(std::string_view bytes);
  bool commandLeftBytes() const;
  void endJob(bool quietly);
  std::string what() const;

  std::string destination_;
  std::string pending_;
  int fd_ = -1;
  pid_t command_ = -1;
};

}  // namespace drawbank
