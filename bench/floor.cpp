// The floor of the terminal figures: the least a curses program can do to show the title
// screen and wait at its prompt. It echoes typed characters and ends at Enter.
#include <curses.h>

#include <clocale>

#ifdef DRAWBANK_FLOOR_WITH_LIBRARIES
#include "terminal/graphics_view.h"

// Never called: it brings numpick's graphics screen, and with it every library that numpick
// carries, into this program the way they come into numpick (archives where numpick links them).
[[gnu::used]] static const auto kGraphicsScreen = &drawbank::GraphicsView::present;
#endif

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  static const char* const kLines[] = {
      "",
      "Drawbank Package   Version 5.01b",
      "------------------------------------------------------",
      "",
      "Release Date : March 5 1992",
      "Numbers Database Updated to : December 30  1992 ",
      "A companion for players of the 6 out of 49 lottery",
      "Written and kept by the Drawbank developers",
      "",
      "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
      "%%%   [A]  Enter winning numbers   [B]  Search and Print Menus   %%%",
      "%%%   [C]  Use 14 number system    [D]  Pick random numbers      %%%",
      "%%%   [E]  Initialize data files   [F]  Bargraph Menu            %%%",
      "%%%   [G]  Special date bargraphs  [H]  End Program              %%%",
      "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
      "",
  };
  int row = 0;
  for (const char* line : kLines) mvaddstr(row++, 0, line);
  mvaddstr(row, 0, "Your choice is : ");
  refresh();
  for (;;) {
    int key = getch();
    if (key == ERR || key == '\r' || key == '\n') break;
    if (key >= 32 && key < 127) {
      addch(static_cast<chtype>(key));
      refresh();
    }
  }
  endwin();
  return 0;
}
