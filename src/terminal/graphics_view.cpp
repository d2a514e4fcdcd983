#include "terminal/graphics_view.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/screen.h"
#include "core/value.h"
#include "terminal/graphics_choice.h"
#include "terminal/graphics_render.h"
#include "terminal/png_snapshot.h"
#include "terminal/terminal_picture.h"
#include "terminal/text_grid.h"
#include "terminal/write_all.h"

extern char** environ;

// The graphics screen on the terminal: real pixels where the terminal takes sixel or kitty
// images, block symbols in colour elsewhere, one column of text cells to one terminal column.
namespace drawbank {
namespace {

// Entries of the 16-colour palette as the terminal's ANSI colours.
constexpr short kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Raw bytes for the terminal, past curses (which has sent everything it had by now).
void send(std::string_view bytes) {
  // A terminal that is gone is left to the keyboard, which ends the program.
  (void)writeAllTo(STDOUT_FILENO, bytes);
}

}  // namespace

struct GraphicsView::State {
  GraphicsForm form = GraphicsForm::Auto;
  std::optional<TerminalPicture> picture;  // once the form is chosen
  Ask ask;
  SnapshotFolder* snapshots = nullptr;
};

GraphicsView::GraphicsView(SnapshotFolder* snapshots) : state_(std::make_unique<State>()) {
  state_->snapshots = snapshots;
}
GraphicsView::~GraphicsView() = default;

void GraphicsView::setTerminalQuery(Ask ask) { state_->ask = std::move(ask); }
void GraphicsView::setForm(GraphicsForm form) { state_->form = form; }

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

// An empty cell in black, where the terminal has colours.
chtype blackCell() {
  short pair = 0;
  const attr_t attributes = colourAttributes(15, 0, pair);
  return ' ' | (attributes & ~A_REVERSE) | static_cast<chtype>(COLOR_PAIR(pair));
}

void drawSymbols(const std::vector<SymbolCell>& cells, int rows) {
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

// The picture's form, chosen once: asking the terminal for it waits for the first picture.
TerminalPicture& GraphicsView::picture() {
  State& s = *state_;
  if (!s.picture) {
    // The terminal's colour codes serve the block symbols alone.
    const GraphicsChoice choice = chooseGraphics(s.form, environ, s.ask);
    s.picture.emplace(choice,
                      choice.method == GraphicsMethod::Symbols ? SymbolCodes::fromTerminfo() : SymbolCodes{});
  }
  return *s.picture;
}

void GraphicsView::prepare(float modeNumber) {
  if (!state_->picture && state_->form == GraphicsForm::Auto) return;
  const ModeInfo* mode = findMode(static_cast<int>(roundIndex(modeNumber)));
  if (mode != nullptr && mode->width > 0) picture().prepare(*mode);
}

bool GraphicsView::present(const Screen& screen, bool repaint) {
  State& s = *state_;
  if (s.snapshots != nullptr) s.snapshots->take(screen);
  // A terminal as tall as the text screen but shorter than the grid of the mode gets the whole
  // picture on its rows.
  const int rows = std::min(LINES, screen.rows());
  if (rows < findMode(0)->rows || COLS < Screen::kColumns) return false;
  TerminalPicture& picture = this->picture();
  curs_set(0);
  if (repaint) {
    erase();
    clearok(curscr, TRUE);
  }
  PicturePlace place;
  place.rows = rows;
  const TerminalSize size = terminalSize(STDOUT_FILENO, screen);
  place.cellWidth = size.cellWidth;
  place.cellHeight = size.cellHeight;
  place.symbols = terminalTakesUtf8() ? SymbolSet::Blocks : SymbolSet::Ascii;
  place.terminalColumns = COLS;
  place.terminalRows = LINES;
  if (picture.symbolsByCurses()) {
    drawSymbols(symbolCells(screen, place.symbols, rows), rows);
    refresh();
    return true;
  }
  if (picture.method() == GraphicsMethod::Symbols) {
    // Curses holds an empty screen; the symbols go out past it.
    if (repaint) {
      erase();
      move(0, 0);
      refresh();
    }
    send(picture.show(screen, place, repaint));
    return true;
  }
  // Curses holds an empty screen with the cursor at the top left, where the picture goes;
  // every cell that the picture leaves is black, as on the adapter's screen.
  bkgdset(blackCell());
  erase();
  move(0, 0);
  refresh();
  send(picture.show(screen, place, repaint));
  return true;
}

void GraphicsView::leave() {
  State& s = *state_;
  if (s.picture) send(s.picture->leave());
  // A full clear: pixels that curses never knew of go with it.
  bkgdset(' ' | A_NORMAL);
  erase();
  clearok(curscr, TRUE);
  refresh();
}

}  // namespace drawbank
