#include "terminal/terminal_picture.h"

#include <curses.h>
#include <dlfcn.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <type_traits>
#include <utility>

#include "core/screen.h"
#include "terminal/png_snapshot.h"

namespace drawbank {
namespace {

// The terminal database, opened when first asked: drawbank's commands that never show a picture
// then start without curses' libraries (numpick has them loaded already, and gets the same).
struct Terminfo {
  decltype(&::setupterm) setupterm = nullptr;
  decltype(&::del_curterm) del_curterm = nullptr;
  decltype(&::set_curterm) set_curterm = nullptr;
  decltype(&::tigetstr) tigetstr = nullptr;
  decltype(&::tigetnum) tigetnum = nullptr;
  decltype(&::tigetflag) tigetflag = nullptr;
  char* (*tiparm)(const char*, ...) = nullptr;
  TERMINAL** current = nullptr;
  bool usable = false;
};

const Terminfo& terminfo() {
  static const Terminfo opened = [] {
    Terminfo t;
    void* lib = nullptr;
    for (const char* name : {"libtinfo.so.6", "libncursesw.so.6"})
      if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (lib == nullptr) return t;
    const auto take = [lib](auto& into, const char* symbol) {
      into = reinterpret_cast<std::remove_reference_t<decltype(into)>>(dlsym(lib, symbol));
      return into != nullptr;
    };
    t.usable = take(t.setupterm, "setupterm") && take(t.del_curterm, "del_curterm") &&
               take(t.set_curterm, "set_curterm") && take(t.tigetstr, "tigetstr") &&
               take(t.tigetnum, "tigetnum") && take(t.tigetflag, "tigetflag") && take(t.tiparm, "tiparm") &&
               take(t.current, "cur_term");
    return t;
  }();
  return opened;
}

// The terminal database's strings and numbers, through terminfo().
const char* tigetstr(const char* name) { return terminfo().usable ? terminfo().tigetstr(name) : nullptr; }
int tigetnum(const char* name) { return terminfo().usable ? terminfo().tigetnum(name) : -2; }
int tigetflag(const char* name) { return terminfo().usable ? terminfo().tigetflag(name) : -1; }
template <typename... Numbers>
const char* tiparm(const char* format, Numbers... n) {
  const char* s = terminfo().usable ? terminfo().tiparm(format, n...) : nullptr;
  return s != nullptr ? s : "";
}

// Entries of the 16-colour palette as the terminal's ANSI colours.
constexpr short kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

constexpr std::string_view kKittyDeleteAll = "\033_Ga=d,d=A,q=2\033\\";
constexpr std::string_view kFullBlock = "█";

std::string capability(const char* name) {
  const char* s = tigetstr(name);
  return s != nullptr && s != reinterpret_cast<const char*>(-1) ? s : "";
}

// What the terminal shows of a cell: a full cell is a blank in its colour where the terminal
// has that colour behind the text too (a font without block glyphs shows no full block).
SymbolCell asShown(const SymbolCodes& codes, const SymbolCell& cell) {
  if (cell.glyph != kFullBlock || (codes.boldBright && kAnsi[cell.fg & 15] >= 8)) return cell;
  return {" ", cell.fg, cell.fg};
}

}  // namespace

SymbolCodes SymbolCodes::fromTerminfo() {
  SymbolCodes codes;
  const std::string setaf = capability("setaf"), setab = capability("setab");
  codes.normal = capability("sgr0");
  codes.clear = capability("clear");
  codes.cup = capability("cup");
  codes.right = capability("cuf");
  const int colours = tigetnum("colors");
  if (colours < 8 || setaf.empty() || setab.empty() || codes.normal.empty() || codes.cup.empty())
    return codes;
  codes.boldBright = colours < 16;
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

SymbolCodes SymbolCodes::ofTerminal(int fd) {
  int error = 0;
  const Terminfo& t = terminfo();
  if (!t.usable || t.setupterm(nullptr, fd, &error) != OK) return {};
  SymbolCodes codes = fromTerminfo();
  t.del_curterm(*t.current);
  return codes;
}

SymbolCodes SymbolCodes::named(const char* term) {
  int error = 0;
  const Terminfo& t = terminfo();
  if (!t.usable) return {};
  TERMINAL* was = *t.current;
  if (t.setupterm(term, STDOUT_FILENO, &error) != OK) return {};
  SymbolCodes codes = fromTerminfo();
  t.del_curterm(*t.current);
  t.set_curterm(was);
  return codes;
}

// The colours and boldness curses would give each cell; but a colour is sent only when it
// changes (curses sends both colours of a cell whenever one of them changes).
std::string encodeSymbols(const SymbolCodes& codes, const std::vector<SymbolCell>& cells,
                          const std::vector<SymbolCell>& before, int rows, bool inFlow, int rowLength,
                          int left, int top) {
  std::string out;
  int fg = -1, bg = -1;
  bool bold = false;
  // A blank shows only its background, a full block only its foreground: the other colour is
  // left as it is.
  auto colours = [&](const SymbolCell& cell) {
    const bool blank = cell.glyph == " ", full = cell.glyph == kFullBlock;
    if (!blank) {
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
    }
    if (!full && cell.bg != bg) out += codes.bg[cell.bg & 15], bg = cell.bg;
  };
  auto sameShown = [](const SymbolCell& a, const SymbolCell& b) {
    if (a.glyph != b.glyph) return false;
    if (a.glyph == " ") return a.bg == b.bg;
    if (a.glyph == kFullBlock) return a.fg == b.fg;
    return a.fg == b.fg && a.bg == b.bg;
  };
  const SymbolCell blank{" ", 0, 0};
  bool cleared = before.empty() && !inFlow;
  if (cleared && codes.backColourErase && !codes.clear.empty()) {
    // The whole terminal black at once: the black blanks need not be sent.
    colours(blank);
    out += codes.clear;
  } else if (cleared) {
    cleared = false;  // blanks in the terminal's own colours: every cell is sent
  }
  auto shownBefore = [&](size_t i) {
    return cleared ? blank : !before.empty() ? asShown(codes, before[i]) : SymbolCell{"", -1, -1};
  };
  for (int r = 0; r < rows; ++r) {
    int at = inFlow ? 0 : -1;  // the column the terminal's cursor is at on this row, -1 elsewhere
    for (int c = 0; c < rowLength; ++c) {
      const auto i = static_cast<size_t>(r * rowLength + c);
      const SymbolCell cell = asShown(codes, cells[i]);
      if (!inFlow && sameShown(cell, shownBefore(i))) continue;
      if (at >= 0 && at < c) {
        // Over the cells between: written again where that is shorter than a move and they
        // are black blanks already in the colours set, moved over otherwise.
        const int gap = c - at;
        const std::string move = tiparm(codes.cup.c_str(), top + r, left + c);
        const std::string right = codes.right.empty() ? move : std::string(tiparm(codes.right.c_str(), gap));
        bool blanks = bg == 0;
        for (int k = at; k < c && blanks; ++k)
          blanks = sameShown(shownBefore(static_cast<size_t>(r * rowLength + k)), blank);
        if (blanks && gap <= static_cast<int>(std::min(move.size(), right.size())))
          out.append(static_cast<size_t>(gap), ' ');
        else
          out += right.size() < move.size() ? right : move;
      } else if (at != c) {
        out += tiparm(codes.cup.c_str(), top + r, left + c);
      }
      colours(cell);
      out += cell.glyph;
      at = c + 1;
    }
    if (inFlow) {
      out += codes.normal;
      fg = bg = -1;
      bold = false;
      out += '\n';
    }
  }
  if (inFlow) return out;
  if (bold || fg >= 0 || bg >= 0) out += codes.normal;
  out += tiparm(codes.cup.c_str(), 0, 0);
  return out;
}

TerminalSize terminalSize(int fd, const Screen& screen) {
  TerminalSize size;
  size.cellHeight = screen.mode().cellHeight;
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return size;
  size.columnCount = ws.ws_col;
  size.rowCount = ws.ws_row;
  if (ws.ws_col > 0 && ws.ws_row > 0 && ws.ws_xpixel >= ws.ws_col && ws.ws_ypixel >= ws.ws_row) {
    size.cellWidth = ws.ws_xpixel / ws.ws_col;
    size.cellHeight = ws.ws_ypixel / ws.ws_row;
  }
  return size;
}

GrownPlace grownPlace(const PicturePlace& place, int rows, int spareRows) {
  GrownPlace g;
  g.rowCount = rows;
  g.cellWidth = place.cellWidth;
  g.cellHeight = place.cellHeight;
  const int columnsFree = place.terminalColumns, rowsFree = place.terminalRows - spareRows;
  if (columnsFree <= Screen::kColumns && rowsFree <= rows) return g;
  if (columnsFree < Screen::kColumns || rowsFree < rows || rows < 1) return g;
  // Whole cells of the terminal for the picture, the same share of its width and its height.
  const double scale =
      std::min(static_cast<double>(columnsFree) / Screen::kColumns, static_cast<double>(rowsFree) / rows);
  g.columnCount = std::clamp(static_cast<int>(Screen::kColumns * scale), Screen::kColumns, columnsFree);
  g.rowCount = std::clamp(static_cast<int>(rows * scale), rows, rowsFree);
  g.left = (place.terminalColumns - g.columnCount) / 2;
  g.top = (rowsFree - g.rowCount) / 2;
  // The pixels of a picture cell, so that the grown picture lies within its cells.
  g.cellWidth = std::max(1, place.cellWidth * g.columnCount / Screen::kColumns);
  g.cellHeight = std::max(1, place.cellHeight * g.rowCount / rows);
  return g;
}

TerminalPicture::TerminalPicture(GraphicsChoice choice, SymbolCodes codes)
    : choice_(choice), codes_(std::move(codes)) {}

std::string TerminalPicture::show(const Screen& screen, const PicturePlace& place, bool cleared) {
  const int rows = std::min(place.rows, screen.rows());
  if (choice_.method == GraphicsMethod::Symbols) {
    // Grown as the pictures grow, where the terminal's codes can place the cells.
    GrownPlace grown;
    grown.rowCount = rows;
    if (!place.inFlow && codes_.usable) {
      // A terminal may tell any size: the cells stay within kMostSymbolGrowth times the picture's.
      PicturePlace bounded = place;
      bounded.terminalColumns = std::min(place.terminalColumns, kMostSymbolGrowth * Screen::kColumns);
      bounded.terminalRows = std::min(place.terminalRows, kMostSymbolGrowth * rows);
      grown = grownPlace(bounded, rows, 0);
      grown.left += (place.terminalColumns - bounded.terminalColumns) / 2;
      grown.top += (place.terminalRows - bounded.terminalRows) / 2;
    }
    const bool grows = grown.columnCount > Screen::kColumns || grown.rowCount > rows;
    if (!grows) grown = GrownPlace{Screen::kColumns, rows, 0, 0, place.cellWidth, place.cellHeight};
    std::vector<SymbolCell> cells =
        grows ? grownSymbolCells(screen, place.symbols, grown.columnCount, grown.rowCount)
              : symbolCells(screen, place.symbols, rows);
    if (!codes_.usable) {
      // Glyphs alone: their shapes still draw the chart.
      std::string out;
      for (size_t i = 0; i < cells.size(); ++i) {
        out += cells[i].glyph;
        if ((i + 1) % Screen::kColumns == 0) out += '\n';
      }
      return out;
    }
    std::string out;
    // A picture grown elsewhere before: none of it may stay beside this one.
    const bool moved = grown.columnCount != shownPlace_.columnCount || grown.left != shownPlace_.left ||
                       grown.top != shownPlace_.top;
    if (!cleared && !place.inFlow && !shownCells_.empty() && moved) {
      out += codes_.normal;
      out += codes_.bg[0];
      out += codes_.clear;
      cleared = true;
    }
    if (cleared || moved || shownCells_.size() != cells.size()) shownCells_.clear();
    out += encodeSymbols(codes_, cells, place.inFlow ? std::vector<SymbolCell>{} : shownCells_,
                         grown.rowCount, place.inFlow, grown.columnCount, grown.left, grown.top);
    shownCells_ = std::move(cells);
    shownPlace_ = grown;
    return out;
  }
  std::string picture;
  const GrownPlace grown =
      place.inFlow ? GrownPlace{} : grownPlace(place, rows, choice_.method == GraphicsMethod::Sixel ? 1 : 0);
  const bool grows = !place.inFlow && (grown.columnCount > Screen::kColumns || grown.rowCount > rows);
  const std::string at = "\033[" + std::to_string(grown.top + 1) + ";" + std::to_string(grown.left + 1) + "H";
  if (choice_.method == GraphicsMethod::Kitty) {
    if (!place.inFlow) picture.append(kKittyDeleteAll);  // the last picture goes, not only under the new one
    if (grows) {
      picture.append(at);
      picture.append(kittyPicture(screen, grown.columnCount, grown.rowCount));
    } else {
      picture.append(kittyPicture(screen, rows));
    }
    kittyShown_ = true;
  } else if (place.inFlow) {
    picture.append(sixelPicture(screen, place.cellWidth, place.cellHeight, rows));
  } else if (grows) {
    // At the cursor, which stays beside the picture: a row stays free below it, so nothing scrolls.
    picture.append(at);
    picture.append("\033[?8452h");
    picture.append(sixelPicture(screen, grown.cellWidth, grown.cellHeight, rows, cleared));
    picture.append("\033[?8452l");
  } else {
    // Sixel scrolling off: the picture goes to the top left and moves nothing, so one that
    // reaches the last row scrolls nothing (a terminal that takes the mode the other way round
    // keeps its cursor beside the picture instead).
    picture.append("\033[?80h\033[?8452h");
    picture.append(sixelPicture(screen, place.cellWidth, place.cellHeight, rows, cleared));
    picture.append("\033[?8452l\033[?80l");
  }
  if (choice_.tmux) picture = throughTmux(picture);
  picture.append(place.inFlow ? "\n" : "\033[H");
  return picture;
}

void TerminalPicture::prepare(const ModeInfo& mode) {
  if (choice_.method == GraphicsMethod::Kitty) preparePng(mode);
  if (choice_.method == GraphicsMethod::Sixel) prepareSixel(mode);
}

std::string TerminalPicture::leave() {
  shownCells_.clear();
  if (!kittyShown_) return {};
  kittyShown_ = false;
  return choice_.tmux ? throughTmux(kKittyDeleteAll) : std::string(kKittyDeleteAll);
}

}  // namespace drawbank
