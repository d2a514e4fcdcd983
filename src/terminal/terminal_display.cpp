/*
 * Draws a Screen through curses as text, or through graphics_ as a picture, and falls back to a
 * notice when neither fits. update() chooses between the three, and the shown flags tell it what
 * must be cleared or left first. The lock message is written over the grid and removed by a full
 * redraw.
 */
#include "terminal/terminal_display.h"

#include <curses.h>

#include <algorithm>
#include <string>

#include "core/screen.h"
#include "terminal/text_grid.h"

namespace drawbank {

void TerminalDisplay::update(const Screen& screen) {
  if (current_ && last_ == &screen && screen.version() == version_) return;
  // After a notice or a redraw request the terminal's contents do not match the grid, so drawing
  // only the differences would leave remains.
  bool repaint = !current_ || noticeShown_;
  last_ = &screen;
  version_ = screen.version();
  current_ = true;

  if (screen.graphics()) {
    if (noticeShown_) erase();
    if (graphics_.present(screen, repaint || !graphicsShown_)) {
      graphicsShown_ = true;
      noticeShown_ = false;
    } else {
      graphicsShown_ = false;
      showNotice(std::min(screen.rows(), 25));  // a taller graphics screen is shown reduced
    }
    return;
  }
  if (graphicsShown_) {
    graphics_.leave();
    graphicsShown_ = false;
    repaint = true;
  }
  if (LINES < screen.rows() || COLS < Screen::kColumns) {
    showNotice(screen.rows());
    return;
  }
  if (repaint) {
    erase();
    // Makes the next refresh() send the whole terminal, not just what curses believes has changed.
    clearok(curscr, TRUE);
  }
  noticeShown_ = false;
  drawTextGrid(screen);
  // Screen positions count from 1 and curses from 0: row 1, column 1 becomes 0, 0.
  move(screen.cursorRow() - 1, screen.cursorDisplayColumn() - 1);
  curs_set(1);
  refresh();
}

void TerminalDisplay::showNotice(int rows) {
  if (graphicsShown_) {
    graphics_.leave();
    graphicsShown_ = false;
  }
  std::string text =
      "Please enlarge the terminal to " + std::to_string(Screen::kColumns) + " x " + std::to_string(rows);
  erase();
  mvaddstr(0, 0, text.c_str());  // wraps on a narrow terminal
  curs_set(0);
  refresh();
  noticeShown_ = true;
}

void TerminalDisplay::beep() { ::beep(); }

void TerminalDisplay::showLockWait(bool waiting, const std::string& name) {
  if (graphicsShown_ || noticeShown_ || last_ == nullptr) return;
  if (waiting) {
    int row = 0, column = 0;
    getyx(stdscr, row, column);
    (void)column;
    const std::string text = "Another program holds " + name + " : waiting for it ...";
    // Cut at COLS so that a long name does not run on into the next row.
    mvaddnstr(row, 0, text.c_str(), COLS);
    clrtoeol();
    refresh();
    lockRow_ = row;
    return;
  }
  if (lockRow_ < 0) return;
  lockRow_ = -1;
  redraw();
}

void TerminalDisplay::redraw() {
  // Without this update() would return early for an unchanged version.
  current_ = false;
  if (last_ != nullptr) update(*last_);
}

}  // namespace drawbank
