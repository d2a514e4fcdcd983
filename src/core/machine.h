#pragma once
// The machine every screen talks to: screen, keyboard, printer, files, clock, random, launcher.
#include <optional>

#include "core/devices.h"
#include "core/full_file_store.h"
#include "core/printer.h"
#include "core/random.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/text_file.h"

namespace drawbank {

struct Machine {
  Machine(Keyboard& k, Display& d, PrinterPort& p, Clock& c, Launcher& l, Files& f)
      : keyboard(k), display(d), printerPort(p), clock(c), launcher(l), files(f), printer(p) {}

  // The next key press; what was printed is handed on to the printer and the display is
  // brought up to date first.
  int nextKey() {
    printerPort.flush();
    display.update(screen);
    if (expectedMode && !keyboard.keyWaiting()) {
      // The first picture of a mode would otherwise wait for new memory from the system.
      screen.keepCanvas(*expectedMode);
      display.prepare(*expectedMode);
      expectedMode.reset();
    }
    return keyboard.next();
  }

  Keyboard& keyboard;
  Display& display;
  PrinterPort& printerPort;
  Clock& clock;
  Launcher& launcher;
  Files& files;
  Screen screen;
  PrinterChannel printer;
  RandomGenerator random;
  Settings settings;                       // parsed once in main/
  FullFileStore* fullFileStore = nullptr;  // set by main/ in a folder that keeps a whole history
  // A graphics mode that a coming screen may enter: made ready in the next wait for a key that
  // finds none waiting.
  std::optional<float> expectedMode;
};

}  // namespace drawbank
