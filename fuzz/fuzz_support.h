#pragma once
// Shared pieces of the fuzz harnesses: a check that stops the run, a machine over
// in-memory devices with a data folder of its own, and a whole numpick run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "core/machine.h"
#include "numpick/numpick.h"
#include "numpick/numpick_state.h"
#include "testing/test_machine.h"

// A property that every input must keep; a broken one stops the run like a crash.
#define FUZZ_CHECK(cond)                                                                   \
  do {                                                                                     \
    if (!(cond)) {                                                                         \
      std::fprintf(stderr, "FUZZ_CHECK failed: %s at %s:%d\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)

namespace drawbank::fuzz {

// The devices and the data folder live for the whole run (one folder per process);
// each input gets a fresh machine over them, so no screen or column state carries over.
struct Rig {
  testing::TestMachine devices;

  std::unique_ptr<Machine> machine(std::string_view keys) {
    devices.keyboard.keys.clear();
    devices.keyboard.type(keys);
    devices.printer.bytes.clear();
    devices.printer.failAtWrite = 0;
    devices.printer.writes = 0;
    devices.printer.handedOn = 0;
    devices.launcher.started.clear();
    auto m = std::make_unique<Machine>(devices.keyboard, devices.display, devices.printer, devices.clock,
                                       devices.launcher, devices.dir);
    m->screen.keepTranscript(false);
    return m;
  }
  void write(const char* name, std::string_view bytes) { devices.dir.write(name, bytes); }
  std::string read(const char* name) { return devices.dir.read(name); }
};

inline Rig& rig() {
  static Rig r;
  return r;
}

struct Run {
  int status = -1;  // 0 after the end sequence, 1 after the error screen
  bool keysRanOut = false;
  std::string handedOverTo;
};

// numpick from its start to its end (or until the keys run out).
inline Run runNumpickOn(Machine& m, Numpick& state) {
  Run run;
  try {
    run.status = runNumpick(m, state);
  } catch (const ProgramStop&) {
    run.keysRanOut = true;
  } catch (const ProgramHandover& h) {
    run.handedOverTo = h.name;
  }
  return run;
}

// An input taken byte by byte; past its end every byte is 0.
struct ByteReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  uint8_t next() { return at < size ? data[at++] : 0; }
};

inline std::string_view asText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace drawbank::fuzz
