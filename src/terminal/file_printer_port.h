#pragma once
// The printer: a file or device appended to, or a command (a spooler) fed through a pipe.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

#include "core/devices.h"

namespace drawbank {

class FilePrinterPort : public PrinterPort {
 public:
  using Clock = std::chrono::steady_clock;
  // The stop signal that arrived (SIGINT, SIGTERM, ...), or 0; looked at while the printer is
  // waited for.
  using StopSignal = int (*)();
  // How long a printer may take none of the job's bytes, and how long a command may take to
  // read its job and end after the job's last byte, before it is a printer that is not ready.
  static constexpr std::chrono::milliseconds kPatience{30000};
  // How long a command's process group has to end after SIGTERM before it gets SIGKILL.
  static constexpr std::chrono::milliseconds kGrace{500};

  // A path, or "|command" run by /bin/sh in a process group of its own, with the bytes on its
  // standard input; its output is discarded, what it writes on standard error names its
  // failure. Empty: the data folder's numpick.prn, which is never opened through a link (one
  // named as the destination is the user's choice, and followed). Nothing is opened before the
  // first write.
  explicit FilePrinterPort(std::string destination, StopSignal stopSignal = nullptr,
                           std::chrono::milliseconds patience = kPatience);
  // A job that was not completed is given up: the bytes of a file are handed on, a command
  // is ended.
  ~FilePrinterPort() override;
  FilePrinterPort(const FilePrinterPort&) = delete;
  FilePrinterPort& operator=(const FilePrinterPort&) = delete;

  // The printer when none is named: a file of the data folder.
  static constexpr std::string_view kDataFolderPrinter = "numpick.prn";

  // Bytes wait in a buffer of 64 KB; a full buffer is handed on at once.
  void write(std::string_view bytes) override;
  void flush() override;
  // Ends the job: a file is closed, a command gets the end of its input and is waited for.
  // The next write opens the destination again.
  void close(std::string_view lineEnd) override;

 private:
  void open();
  void startCommand();
  void sendAll(std::string_view bytes);
  void finishCommand();
  void closeFile();
  bool commandEnded(int* status);
  void endGroup();
  void giveUp();
  // Waits at most a short while for the printer (events on its descriptor), the command's end
  // or its standard error; the printer's events, or -1 once `deadline` has passed. A stop
  // signal gives the job up and ends the program.
  int pause(Clock::time_point deadline, short events, bool forTheEnd,
            std::chrono::milliseconds most = kSlice);
  void readCommandErrors();
  [[noreturn]] void fail(const std::string& reason);
  std::string commandSaid() const;

  // The longest single wait while the printer is waited for.
  static constexpr std::chrono::milliseconds kSlice{20};

  std::string destination_;
  bool ownFile_;  // numpick.prn of the data folder
  StopSignal stopSignal_;
  std::chrono::milliseconds patience_;
  std::string pending_;
  int fd_ = -1;
  pid_t command_ = -1;  // also the id of its process group
  int errors_ = -1;     // the command's standard error
  int ended_ = -1;      // readable once the command has ended (a pidfd), when the system has them
  std::string said_;    // the start of what the command wrote on standard error
};

// Ends the running printer command's process group at once; for a signal handler on the way
// out (async-signal-safe).
void endPrinterCommandNow() noexcept;

}  // namespace drawbank
