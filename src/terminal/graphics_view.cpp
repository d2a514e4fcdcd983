#include "terminal/graphics_view.h"

#include <curses.h>

#include "shell/screen.h"
#include "terminal/text_grid.h"

// The plain view: the text grid of the graphics screen, as in text mode, without pixels.
namespace drawbank {

struct GraphicsView::State {};

GraphicsView::GraphicsView() = default;
GraphicsView::~GraphicsView() = default;

bool GraphicsView::present(const Screen& screen, bool repaint) {
  if (LINES < screen.rows() || COLS < Screen::kColumns) return false;
  if (repaint) erase();
  drawTextGrid(screen);
  curs_set(0);
  refresh();
  return true;
}

void GraphicsView::leave() { erase(); }

}  // namespace drawbank
