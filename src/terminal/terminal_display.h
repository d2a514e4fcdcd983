#pragma once
// The virtual screen drawn at the top left of the real terminal.
#include <cstdint>
#include <string>

#include "core/devices.h"
#include "terminal/graphics_view.h"

namespace drawbank {

class TerminalDisplay : public Display {
 public:
  // Pictures of the graphics screen go to `snapshots` (see GraphicsView).
  explicit TerminalDisplay(SnapshotFolder* snapshots) : graphics_(snapshots) {}
  // Sends only what changed since the last update (curses compares), nothing at all when the
  // screen did not change. A terminal smaller than the grid shows a notice instead.
  void update(const Screen& screen) override;
  void beep() override;
  void prepare(float modeNumber) override { graphics_.prepare(modeNumber); }
  // The terminal size changed or its contents were lost: draw everything again.
  void redraw();
  // While a lock on `name` is waited for: a line on the prompt's row that says so; the row as it
  // was once `waiting` is false.
  void showLockWait(bool waiting, const std::string& name);
  void setTerminalQuery(GraphicsView::Ask ask) { graphics_.setTerminalQuery(std::move(ask)); }
  void setGraphicsForm(GraphicsForm form) { graphics_.setForm(form); }

 private:
  void showNotice(int rows);

  const Screen* last_ = nullptr;
  std::uint64_t version_ = 0;
  bool current_ = false;  // the terminal shows version_ of *last_
  bool noticeShown_ = false;
  bool graphicsShown_ = false;
  int lockRow_ = -1;  // the row that tells of a lock waited for, or -1
  GraphicsView graphics_;
};

}  // namespace drawbank
