#include "terminal/text_grid.h"

#include <curses.h>
#include <langinfo.h>

#include <cstring>

#include "core/screen.h"

namespace drawbank {

bool terminalTakesUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

void drawTextGrid(const Screen& screen) {
  const bool utf8 = terminalTakesUtf8();
  chtype row[Screen::kColumns + 1];
  for (int r = 1; r <= screen.rows(); ++r) {
    bool pcCharacters = false;
    for (int c = 1; c <= Screen::kColumns; ++c) {
      auto b = static_cast<unsigned char>(screen.cell(r, c));
      chtype& cell = row[c - 1];
      if (b >= 32 && b < 127) {
        cell = b;
      } else if (b >= 128 && utf8) {
        cell = ' ';
        pcCharacters = true;
      } else {
        cell = b >= 128 ? '?' : ' ';
      }
    }
    row[Screen::kColumns] = 0;
    // A whole row in one call: its cells are copied as they are, without the work addch does
    // for each character. Characters beyond ASCII then take their own cells.
    mvaddchnstr(r - 1, 0, row, Screen::kColumns);
    if (!pcCharacters) continue;
    for (int c = 1; c <= Screen::kColumns; ++c) {
      auto b = static_cast<unsigned char>(screen.cell(r, c));
      if (b < 128) continue;
      wchar_t text[2] = {pcCharacterOf(b), L'\0'};
      cchar_t cell;
      setcchar(&cell, text, A_NORMAL, 0, nullptr);
      mvadd_wch(r - 1, c - 1, &cell);
    }
  }
}

}  // namespace drawbank
