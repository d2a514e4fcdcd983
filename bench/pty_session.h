#pragma once
// A program run on a pseudo-terminal of its own, as a terminal user would see it: its output
// collected byte for byte, keys typed into it, its end and peak memory taken with wait4.
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace drawbank::bench {

class PtySession {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `argv` in `dir` on an 80 x `rows` terminal with TERM and locale fixed and `env`
  // (NAME=VALUE) added. The clock of started() is read just before the fork.
  PtySession(const std::vector<std::string>& argv, const std::string& dir,
             const std::vector<std::string>& env = {}, int rows = 25);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads until `text` has appeared after the mark; false when `seconds` pass first or the
  // program ends. The time the text arrived is kept in seen().
  bool waitFor(std::string_view text, double seconds = 10);
  // Reads until nothing arrives for `quiet` seconds (or the program ends).
  void drain(double quiet = 0.15);
  void type(std::string_view keys);

  // Starts counting afresh: waitFor looks only at output after the mark.
  void mark() { mark_ = output_.size(); }
  std::size_t bytesSinceMark() const { return output_.size() - mark_; }
  const std::string& output() const { return output_; }
  Clock::time_point started() const { return started_; }
  Clock::time_point seen() const { return seen_; }
  // When the last byte arrived.
  Clock::time_point lastByte() const { return lastByte_; }
  // When finish() found the program ended.
  Clock::time_point ended() const { return endedAt_; }

  // The peak resident memory of the running program since its exec, in KiB (VmHWM). The
  // ru_maxrss of wait4 would also count the pages of this process that the fork shared.
  long peakResidentKib() const;

  // Waits for the end (SIGKILL after `seconds`); the exit status as the shell shows it, and
  // the program's resource use (processor time).
  int finish(double seconds = 10);
  const struct rusage& usage() const { return usage_; }
  void kill();

 private:
  bool readSome(int timeoutMs);

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
  struct rusage usage_ {};
  std::string output_;
  std::size_t mark_ = 0;
  Clock::time_point started_;
  Clock::time_point seen_;
  Clock::time_point lastByte_;
  Clock::time_point endedAt_;
};

}  // namespace drawbank::bench
