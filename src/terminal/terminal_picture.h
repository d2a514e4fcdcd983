#pragma once
// The graphics screen put on a terminal, in the form chosen for it: the bytes that bring the
// terminal from what it shows to the picture. numpick's charts and drawbank's --show both go
// through here.
#include <string>
#include <vector>

#include "core/screen.h"
#include "terminal/graphics_choice.h"
#include "terminal/graphics_render.h"

namespace drawbank {

class Screen;

// The terminal's own codes for the 16 colours of the symbols (bold for the bright half where it
// has 8 colours), from its terminfo entry, which must be set up (curses, or setupterm); not
// usable without colours.
struct SymbolCodes {
  bool usable = false;
  bool backColourErase = false;
  bool boldBright = false;
  std::string fg[16], bg[16];
  std::string bold, normal, clear, cup, right;  // right: moves the cursor right by its parameter
  static SymbolCodes fromTerminfo();
  // The codes of the terminal on `fd` by its TERM, where curses is not started.
  static SymbolCodes ofTerminal(int fd);
  // The codes of a terminal by its name (TERM), for measuring and testing.
  static SymbolCodes named(const char* term);
};

// Where the picture goes.
struct PicturePlace {
  int rows = 25;                       // terminal rows the picture may take
  int cellWidth = 8, cellHeight = 16;  // pixels of a terminal cell
  // Below the text at the cursor, leaving the cursor on the line after it (drawbank); otherwise
  // at the top left of a terminal that curses keeps empty, the cursor going back there (numpick).
  bool inFlow = false;
  SymbolSet symbols = SymbolSet::Blocks;
  // The whole terminal, where it is larger than the picture: sixel and kitty pictures at the top
  // left grow to the largest size that fits, keeping their shape, and stand in its middle.
  int terminalColumns = 0, terminalRows = 0;
};

// The most times block symbols grow in each direction, whatever size the terminal tells.
constexpr int kMostSymbolGrowth = 4;

// Where a grown picture goes: its cells, its first cell (from 0), and its pixels a cell.
struct GrownPlace {
  int columnCount = 80, rowCount = 25;
  int left = 0, top = 0;
  int cellWidth = 8, cellHeight = 16;
};
// The largest picture that fits the terminal of `place` and keeps the shape of `rows` screen
// rows of 80 cells; the picture as it is where nothing larger fits. `spareRows` stay below it.
GrownPlace grownPlace(const PicturePlace& place, int rows, int spareRows);

// The terminal on `fd`: its cells (0 where it tells none) and their size in pixels (the
// screen's own cell where it tells none).
struct TerminalSize {
  int columnCount = 0, rowCount = 0;
  int cellWidth = 8, cellHeight = 16;
};
TerminalSize terminalSize(int fd, const Screen& screen);

class TerminalPicture {
 public:
  TerminalPicture(GraphicsChoice choice, SymbolCodes codes);

  GraphicsMethod method() const { return choice_.method; }
  // Symbols that only curses can draw (a terminal without colour codes).
  bool symbolsByCurses() const { return choice_.method == GraphicsMethod::Symbols && !codes_.usable; }

  // The bytes that show the screen. `cleared`: the terminal shows nothing of an earlier
  // picture (at the top left: it is all black), so sixel leaves the black to it; otherwise only
  // what changed since the last picture is sent where the form allows.
  std::string show(const Screen& screen, const PicturePlace& place, bool cleared);
  // The bytes that take every trace of the picture away that a clear of the text leaves.
  std::string leave();
  // Makes ready what a picture of `mode` will need, so that the first one costs what a later does.
  void prepare(const ModeInfo& mode);

 private:
  GraphicsChoice choice_;
  SymbolCodes codes_;
  std::vector<SymbolCell> shownCells_;  // what the terminal shows of the symbols, row by row
  GrownPlace shownPlace_;               // where they stand
  bool kittyShown_ = false;
};

// The symbols in the terminal's own codes. `before` is what the terminal shows (empty when it
// was cleared): only cells that differ from it are sent, by cursor address from the top left;
// in the flow, every row is sent and ends with a line end. A full cell is sent as a blank in
// its colour where the terminal has that colour as a background, which every font shows.
// `rowLength` cells a row; a grown picture's first cell at terminal column `left`, row `top`.
std::string encodeSymbols(const SymbolCodes& codes, const std::vector<SymbolCell>& cells,
                          const std::vector<SymbolCell>& before, int rows, bool inFlow = false,
                          int rowLength = Screen::kColumns, int left = 0, int top = 0);

}  // namespace drawbank
