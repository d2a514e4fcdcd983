#pragma once
// Everything a program needs from the real platform, set up together. The session comes
// first and goes last, so the terminal is given back on every way out.
#include "core/failure.h"
#include "core/settings.h"
#include "terminal/exec_launcher.h"
#include "terminal/file_printer_port.h"
#include "terminal/png_snapshot.h"
#include "terminal/posix_files.h"
#include "terminal/system_clock.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_keyboard.h"
#include "terminal/terminal_session.h"

namespace drawbank {

struct TerminalDevices {
  // The devices as `settings` set them; pictures of the graphics screen go to `snapshots`, which
  // outlives the devices so that its fault can be told once the terminal is given back.
  TerminalDevices(const Settings& settings, SnapshotFolder* snapshots)
      : display(snapshots),
        keyboard(session, display),
        printer(settings.printer, &TerminalSession::stopSignal),
        files(".", &TerminalSession::stopSignal,
              [this](bool waiting, const std::string& name) { display.showLockWait(waiting, name); }),
        launcher(session) {
    display.setTerminalQuery(
        [this](std::string_view query, int milliseconds) { return keyboard.ask(query, milliseconds); });
    display.setGraphicsForm(graphicsFormOf(settings.graphics));
  }

  TerminalSession session;
  TerminalDisplay display;
  TerminalKeyboard keyboard;
  FilePrinterPort printer;
  SystemClock clock;
  PosixFiles files;
  ExecLauncher launcher;
};

// The exit status after a stop: 128 + the stop signal, 1 when the keyboard went away.
inline int exitStatusFor(const ProgramStop& stop) {
  int sig = stop.signalNumber != 0 ? stop.signalNumber : TerminalSession::stopSignal();
  return sig != 0 ? 128 + sig : 1;
}

}  // namespace drawbank
