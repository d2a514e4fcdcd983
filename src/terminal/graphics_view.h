#pragma once
// How the terminal shows the screen while it is in a graphics mode. One implementation is
// linked in; the display owns one view and calls it only while the screen is in graphics.
#include <functional>
#include <memory>
#include <string_view>

#include "terminal/graphics_choice.h"
#include "terminal/key_decoder.h"

namespace drawbank {

class Screen;
class SnapshotFolder;
class TerminalPicture;

class GraphicsView {
 public:
  // `snapshots` receives a picture of each screen shown (nullptr: none).
  explicit GraphicsView(SnapshotFolder* snapshots);
  ~GraphicsView();
  GraphicsView(const GraphicsView&) = delete;
  GraphicsView& operator=(const GraphicsView&) = delete;

  // How the terminal is asked about itself (the keyboard gathers its answers); without it the
  // environment alone chooses.
  using Ask = std::function<TerminalReplies(std::string_view query, int milliseconds)>;
  void setTerminalQuery(Ask ask);
  // The graphics setting: a named form is taken without asking the terminal.
  void setForm(GraphicsForm form);

  // Brings the terminal up to date with the graphics screen, refresh included: draws into
  // curses' window and/or writes to the terminal itself. `repaint` is true when the terminal
  // was cleared (first picture, resize, after a notice) and everything must be sent again;
  // otherwise the screen changed since the last call. A terminal with fewer rows than the
  // mode's grid, but at least those of the text screen, shows the whole screen reduced to its
  // rows. Returns false, having left nothing on the terminal, when the terminal is smaller than
  // 80 columns or the text screen's rows; the display then asks for a larger one.
  bool present(const Screen& screen, bool repaint);
  // A picture in this screen mode may come: where the form is known without asking the
  // terminal, what its encoder needs is made ready.
  void prepare(float modeNumber);

  // The screen is back in text mode, or a notice takes the terminal: remove every trace of
  // the picture. The display redraws the whole terminal afterwards.
  void leave();

 private:
  TerminalPicture& picture();

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace drawbank
