// vidsel on the real terminal.
#include "vidsel/vidsel.h"

#include <cstdio>

#include "core/failure.h"
#include "core/machine.h"
#include "terminal/terminal_devices.h"

int main() {
  using namespace drawbank;
  try {
    TerminalDevices devices;
    Machine m(devices.keyboard, devices.display, devices.printer, devices.clock, devices.launcher, devices.files);
    runVidsel(m);
    return 0;
  } catch (const ProgramStop& stop) {
    return exitStatusFor(stop);
  } catch (const std::exception& e) {
    // RuntimeFailure and anything else: the terminal is given back before the message.
    std::fprintf(stderr, "vidsel: %s\n", e.what());
    return 1;
  }
}
