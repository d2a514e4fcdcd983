#pragma once
// An in-memory machine for screen tests: scripted keys in; grid, transcript, printer bytes,
// files in a data folder in memory and pixels out; a fixed clock.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/machine.h"
#include "testing/memory_files.h"

namespace drawbank::testing {

class ScriptedKeyboard : public Keyboard {
 public:
  int next() override;
  bool keyWaiting() override { return typedAhead; }
  void type(std::string_view text);  // "\n" types Enter
  void press(int key) { keys.push_back(key); }
  // Runs `action` just before the key with this number (from 0) is handed out: another
  // program at work while this one waits.
  void before(int keyNumber, std::function<void()> action) { actions[keyNumber] = std::move(action); }
  std::deque<int> keys;
  int taken = 0;
  std::map<int, std::function<void()>> actions;
  bool typedAhead = false;  // what keyWaiting() tells: the scripted keys stand for a user's typing
};

class RecordingDisplay : public Display {
 public:
  void update(const Screen&) override { ++updates; }
  void beep() override { ++beeps; }
  void prepare(float modeNumber) override { prepared.push_back(modeNumber); }
  int updates = 0;
  std::vector<float> prepared;  // the modes made ready ahead, in turn
  int beeps = 0;
};

// Collects printer bytes, the line end after a job's form feed included; can be told to fail
// at the n-th write (0: never). `handedOn` counts the bytes that a flush or close passed on.
class MemoryPrinter : public PrinterPort {
 public:
  void write(std::string_view bytes) override;
  void flush() override { handOn(); }
  void close(std::string_view lineEnd) override {
    write(lineEnd);
    handOn();
    ++closes;
  }
  std::string bytes;
  size_t handedOn = 0;
  int failAtWrite = 0;
  // A printer that takes the writes into its buffer but fails when they are handed on (a full
  // disk under a printer file): the waiting bytes are dropped.
  bool failAtHandOn = false;
  int writes = 0;
  int closes = 0;
  // Called after each write that was taken: a test sees what else had happened by then.
  std::function<void()> afterWrite;

 private:
  void handOn();
};

class FixedClock : public Clock {
 public:
  long hundredthsSinceMidnight() override { return hundredths; }
  long hundredths = 360000;  // 01:00:00.00
};

// Start program only records the name and throws ProgramHandover; a name listed in
// `missing` fails as a program that cannot be found.
class RecordingLauncher : public Launcher {
 public:
  void start(const std::string& name) override;
  std::vector<std::string> started;
  std::vector<std::string> missing;
};

// A real folder of its own under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, std::string_view bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

struct TestMachine {
  TestMachine();
  ScriptedKeyboard keyboard;
  RecordingDisplay display;
  MemoryPrinter printer;
  FixedClock clock;
  RecordingLauncher launcher;
  MemoryFiles dir;  // the data folder
  Machine machine;

  void type(std::string_view text) { keyboard.type(text); }
  // The grid as 80-character rows joined by "\n", trailing blanks of each row dropped.
  std::string grid() const;
  std::string row(int r) const;  // one row, trailing blanks dropped
  const std::string& transcript() const { return machine.screen.transcript(); }
};

// How often `part` stands in `text`.
inline size_t countOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace drawbank::testing
