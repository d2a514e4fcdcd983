#include "terminal/graphics_view.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/screen.h"
#include "terminal/graphics_choice.h"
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

// The terminal's own codes for the 16 colours of the symbols (bold for the bright half where it
// has 8 colours), from its terminfo entry; not usable without colours.
struct SymbolCodes {
  bool usable = false;
  bool backColourErase = false;
  bool boldBright = false;
  std::string fg[16], bg[16];
  std::string bold, normal, clear;
};

struct GraphicsView::State {
  bool chosen = false;
  GraphicsMethod method = GraphicsMethod::Symbols;
  bool tmux = false;  // pictures go to the terminal outside tmux
  bool kittyShown = false;
  bool codesRead = false;
  SymbolCodes codes;
  std::vector<SymbolCell> shownCells;  // what the terminal shows of the symbols, row by row
  Ask ask;
  SnapshotFolder snapshots = SnapshotFolder::fromEnvironment();
};

GraphicsView::GraphicsView() : state_(std::make_unique<State>()) {}
GraphicsView::~GraphicsView() = default;

void GraphicsView::setTerminalQuery(Ask ask) { state_->ask = std::move(ask); }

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

std::string capability(const char* name) {
  const char* s = tigetstr(name);
  return s != nullptr && s != reinterpret_cast<const char*>(-1) ? s : "";
}

SymbolCodes readSymbolCodes() {
  SymbolCodes codes;
  const std::string setaf = capability("setaf"), setab = capability("setab");
  codes.normal = capability("sgr0");
  codes.clear = capability("clear");
  if (!has_colors() || setaf.empty() || setab.empty() || codes.normal.empty() || capability("cup").empty())
    return codes;
  codes.boldBright = COLORS < 16;
  codes.bold = capability("bold");
  if (codes.boldBright && codes.bold.empty()) return codes;
  for (int a = 0; a < 16; ++a) {
    int f = kAnsi[a], b = kAnsi[a];
    if (codes.boldBright) f &= 7, b &= 7;
    codes.fg[a] = tiparm(setaf.c_str(), f);
    codes.bg[a] = tiparm(setab.c_str(), b);
  }
  codes.backColourErase = tigetflag("bce") > 0;
  codes.usable = true;
  return codes;
}

// The symbols as the terminal's own codes, past curses, with the colours and boldness curses
// would give each cell; but a colour is sent only when it changes (curses sends both colours
// of a cell whenever one of them changes). `before` is what the
// terminal shows, empty when it was cleared; only cells that differ from it are sent.
std::string encodeSymbols(const SymbolCodes& codes, const std::vector<SymbolCell>& cells,
                          const std::vector<SymbolCell>& before, int rows) {
  std::string out;
  int fg = -1, bg = -1;
  bool bold = false;
  auto colours = [&](const SymbolCell& cell) {
    const bool wantBold = codes.boldBright && kAnsi[cell.fg & 15] >= 8;
    if (bold && !wantBold) {
      out += codes.normal;
      fg = bg = -1;
      bold = false;
    }
    if (wantBold && !bold) {
      out += codes.bold;
      bold = true;
    }
    if (cell.fg != fg) out += codes.fg[cell.fg & 15], fg = cell.fg;
    if (cell.bg != bg) out += codes.bg[cell.bg & 15], bg = cell.bg;
  };
  const SymbolCell blank{" ", 0, 0};
  bool cleared = before.empty();
  if (cleared && codes.backColourErase && !codes.clear.empty()) {
    // The whole terminal black at once: the black blanks need not be sent.
    colours(blank);
    out += codes.clear;
  } else if (cleared) {
    cleared = false;  // blanks in the terminal's own colours: every cell is sent
  }
  const std::string cup = capability("cup");
  for (int r = 0; r < rows; ++r) {
    int at = -1;  // the column the terminal's cursor is at on this row, -1 elsewhere
    for (int c = 0; c < Screen::kColumns; ++c) {
      const auto i = static_cast<size_t>(r * Screen::kColumns + c);
      const SymbolCell& cell = cells[i];
      const SymbolCell& was = cleared ? blank : !before.empty() ? before[i] : SymbolCell{"", -1, -1};
      if (cell.glyph == was.glyph && cell.fg == was.fg && cell.bg == was.bg) continue;
      if (at != c) out += tiparm(cup.c_str(), r, c);
      colours(cell);
      out += cell.glyph;
      at = c + 1;
    }
  }
  if (bold || fg >= 0 || bg >= 0) out += codes.normal;
  out += tiparm(cup.c_str(), 0, 0);
  return out;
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
    const GraphicsChoice choice = chooseGraphics(std::getenv("NUMPICK_GRAPHICS"), environ, s.ask);
    s.method = choice.method;
    s.tmux = choice.tmux;
    s.chosen = true;
  }
  curs_set(0);
  if (repaint) {
    erase();
    clearok(curscr, TRUE);
  }
  if (s.method == GraphicsMethod::Symbols) {
    if (!s.codesRead) {
      s.codes = readSymbolCodes();
      s.codesRead = true;
    }
    const SymbolSet set = terminalTakesUtf8() ? SymbolSet::Blocks : SymbolSet::Ascii;
    std::vector<SymbolCell> cells = symbolCells(screen, set, rows);
    if (!s.codes.usable) {
      drawSymbols(cells, rows);
      refresh();
      return true;
    }
    // Curses holds an empty screen; the symbols go out past it.
    if (repaint || s.shownCells.size() != cells.size()) {
      erase();
      move(0, 0);
      refresh();
      s.shownCells.clear();
    }
    send(encodeSymbols(s.codes, cells, s.shownCells, rows));
    s.shownCells = std::move(cells);
    return true;
  }
  // Curses holds an empty screen with the cursor at the top left, where the picture goes;
  // every cell that the picture leaves is black, as on the adapter's screen.
  bkgdset(blackCell());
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
    // Sixel scrolling off: the picture goes to the top left and moves nothing, so one that
    // reaches the last row scrolls nothing (a terminal that takes the mode the other way round
    // keeps its cursor beside the picture instead).
    picture.append("\033[?80h\033[?8452h");
    picture.append(sixelPicture(screen, cellWidth, cellHeight, rows));
    picture.append("\033[?8452l\033[?80l");
  }
  if (s.tmux) picture = throughTmux(picture);
  picture.append("\033[H");
  send(picture);
  return true;
}

void GraphicsView::leave() {
  State& s = *state_;
  s.shownCells.clear();
  if (s.kittyShown) {
    send(s.tmux ? throughTmux(kKittyDeleteAll) : std::string(kKittyDeleteAll));
    s.kittyShown = false;
  }
  // A full clear: pixels that curses never knew of go with it.
  bkgdset(' ' | A_NORMAL);
  erase();
  clearok(curscr, TRUE);
  refresh();
}

}  // namespace drawbank
