#pragma once
// The platform behind the machine: keyboard, display, printer port, clock and program start.
#include <string>
#include <string_view>

namespace drawbank {

class Screen;

namespace key {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Delete = 127;
// Cursor, function and other keys that are one key press each but no character.
constexpr int Special = 0x100;
}  // namespace key

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until a key: a byte 0 to 255 or key::Special. Throws ProgramStop when the
  // keyboard is gone or a stop signal arrived.
  virtual int next() = 0;
  // True once a stop signal arrived; long runs that read no key ask it now and then.
  virtual bool stopRequested() { return false; }
};

class Display {
 public:
  virtual ~Display() = default;
  // The program is about to wait for a key: bring the real screen up to date in one go.
  virtual void update(const Screen& screen) = 0;
  virtual void beep() = 0;
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Bytes for the printer, opening it at the first write. Any fault is a RuntimeFailure.
  virtual void write(std::string_view bytes) = 0;
  // Called at each line end: the bytes so far must have reached the destination.
  virtual void flush() = 0;
  // The page is ended; a spooler may take the job now.
  virtual void close() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The time of day in hundredths of a second since midnight.
  virtual long hundredthsSinceMidnight() = 0;
};

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Replaces the running program by `name` (numpick or vidsel). Returns only by throwing:
  // RuntimeFailure when it cannot be started.
  virtual void start(const std::string& name) = 0;
};

}  // namespace drawbank
