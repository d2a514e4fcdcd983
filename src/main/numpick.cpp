// numpick on the real terminal.
#include "numpick/numpick.h"

#include <cstdio>
#include <memory>

#include "core/failure.h"
#include "core/machine.h"
#include "numpick/numpick_state.h"
#include "terminal/terminal_devices.h"

int main() {
  using namespace drawbank;
  try {
    TerminalDevices devices;
    Machine m(devices.keyboard, devices.display, devices.printer, devices.clock, devices.launcher, devices.files);
    auto state = std::make_unique<Numpick>();
    return runNumpick(m, *state);
  } catch (const ProgramStop& stop) {
    // The terminal is given back by now.
    return exitStatusFor(stop);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "numpick: %s\n", e.what());
    return 1;
  }
}
