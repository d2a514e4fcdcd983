#include "terminal/graphics_view.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/screen.h"
#include "terminal/graphics_render.h"
#include "terminal/png_snapshot.h"
#include "terminal/text_grid.h"

extern char** environ;

// The graphics screen through chafa: real pixels where the terminal takes sixel or kitty
// images, block symbols in colour elsewhere, one column of text cells to one terminal column.
namespace drawbank {
namespace {

// Entries of the 16-colour palette as the terminal's ANSI colours.
constexpr short kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Raw bytes for the terminal, past curses (which has sent everything it had by now).
void send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that is gone: the keyboard ends the program
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// The terminal's cell in pixels, or the screen's own cell when the terminal does not tell.
void cellPixels(const Screen& screen, int& width, int& height) {
  width = 8;
  height = screen.mode().cellHeight;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 && ws.ws_xpixel >= ws.ws_col &&
      ws.ws_ypixel >= ws.ws_row) {
    width = ws.ws_xpixel / ws.ws_col;
    height = ws.ws_ypixel / ws.ws_row;
  }
}

constexpr std::string_view kKittyDeleteAll = "\033_Ga=d,d=A,q=2\033\\";

}  // namespace

struct GraphicsView::State {
  bool chosen = false;
  GraphicsMethod method = GraphicsMethod::Symbols;
  bool kittyShown = false;
  SnapshotFolder snapshots = SnapshotFolder::fromEnvironment();
};

GraphicsView::GraphicsView() : state_(std::make_unique<State>()) {}
GraphicsView::~GraphicsView() = default;

namespace {

attr_t colourAttributes(int fg, int bg, short& pair) {
  pair = 0;
  if (!has_colors()) return bg != 0 ? A_REVERSE : A_NORMAL;
  attr_t attributes = A_NORMAL;
  short f = kAnsi[fg & 15], b = kAnsi[bg & 15];
  if (COLORS < 16) {
    if (f >= 8) attributes |= A_BOLD;
    f = static_cast<short>(f & 7);
    b = static_cast<short>(b & 7);
  }
  int p = alloc_pair(f, b);
  if (p < 0) return bg != 0 ? A_REVERSE : A_NORMAL;
  pair = static_cast<short>(p);
  return attributes;
}

void drawSymbols(const Screen& screen, int rows) {
  const SymbolSet set = terminalTakesUtf8() ? SymbolSet::Blocks : SymbolSet::Ascii;
  const std::vector<SymbolCell> cells = symbolCells(screen, set, rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < Screen::kColumns; ++c) {
      const SymbolCell& cell = cells[static_cast<size_t>(r * Screen::kColumns + c)];
      short pair = 0;
      attr_t attributes = colourAttributes(cell.fg, cell.bg, pair);
      attr_set(attributes, pair, nullptr);
      mvaddstr(r, c, cell.glyph.c_str());
    }
  }
  attr_set(A_NORMAL, 0, nullptr);
}

}  // namespace

bool GraphicsView::present(const Screen& screen, bool repaint) {
  State& s = *state_;
  s.snapshots.take(screen);
  // A terminal as tall as the text screen but shorter than the grid of the mode gets the whole
  // picture on its rows.
  const int rows = std::min(LINES, screen.rows());
  if (rows < findMode(0)->rows || COLS < Screen::kColumns) return false;
  if (!s.chosen) {
    s.method = chooseGraphicsMethod(std::getenv("NUMPICK_GRAPHICS"), environ);
    s.chosen = true;
  }
  curs_set(0);
  if (repaint) {
    erase();
    clearok(curscr, TRUE);
  }
  if (s.method == GraphicsMethod::Symbols) {
    drawSymbols(screen, rows);
    refresh();
    return true;
  }
  // Curses holds an empty screen with the cursor at the top left, where the picture goes.
  erase();
  move(0, 0);
  refresh();
  std::string picture;
  if (s.method == GraphicsMethod::Kitty) {
    picture.append(kKittyDeleteAll);  // the last picture goes, not only under the new one
    picture.append(kittyPicture(screen, rows));
    s.kittyShown = true;
  } else {
    int cellWidth = 0, cellHeight = 0;
    cellPixels(screen, cellWidth, cellHeight);
    // The cursor stays beside the picture, so a picture down to the last row scrolls nothing.
    picture.append("\033[?8452h");
    picture.append(sixelPicture(screen, cellWidth, cellHeight, rows));
    picture.append("\033[?8452l");
  }
  picture.append("\033[H");
  send(picture);
  return true;
}

void GraphicsView::leave() {
  State& s = *state_;
  if (s.kittyShown) {
    send(kKittyDeleteAll);
    s.kittyShown = false;
  }
  // A full clear: pixels that curses never knew of go with it.
  erase();
  clearok(curscr, TRUE);
  refresh();
}

}  // namespace drawbank
