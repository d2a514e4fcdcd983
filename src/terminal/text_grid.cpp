#include "terminal/text_grid.h"

#include <curses.h>
#include <langinfo.h>

#include <cstring>

#include "core/screen.h"

namespace drawbank {
namespace {

// The upper half of the PC character set (code page 437).
constexpr wchar_t kUpperHalf[128] = {
    L'Ç', L'ü', L'é', L'â', L'ä', L'à', L'å', L'ç', L'ê', L'ë', L'è', L'ï', L'î', L'ì', L'Ä', L'Å',
    L'É', L'æ', L'Æ', L'ô', L'ö', L'ò', L'û', L'ù', L'ÿ', L'Ö', L'Ü', L'¢', L'£', L'¥', L'₧', L'ƒ',
    L'á', L'í', L'ó', L'ú', L'ñ', L'Ñ', L'ª', L'º', L'¿', L'⌐', L'¬', L'½', L'¼', L'¡', L'«', L'»',
    L'░', L'▒', L'▓', L'│', L'┤', L'╡', L'╢', L'╖', L'╕', L'╣', L'║', L'╗', L'╝', L'╜', L'╛', L'┐',
    L'└', L'┴', L'┬', L'├', L'─', L'┼', L'╞', L'╟', L'╚', L'╔', L'╩', L'╦', L'╠', L'═', L'╬', L'╧',
    L'╨', L'╤', L'╥', L'╙', L'╘', L'╒', L'╓', L'╫', L'╪', L'┘', L'┌', L'█', L'▄', L'▌', L'▐', L'▀',
    L'α', L'ß', L'Γ', L'π', L'Σ', L'σ', L'µ', L'τ', L'Φ', L'Θ', L'Ω', L'δ', L'∞', L'φ', L'ε', L'∩',
    L'≡', L'±', L'≥', L'≤', L'⌠', L'⌡', L'÷', L'≈', L'°', L'∙', L'·', L'√', L'ⁿ', L'²', L'■', L' ',
};

}  // namespace

bool terminalTakesUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

int pcByteOf(wchar_t c) {
  if (c >= 32 && c < 127) return static_cast<int>(c);
  for (int i = 0; i < 128; ++i)
    if (kUpperHalf[i] == c && c != L' ') return 128 + i;
  return -1;
}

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
      wchar_t text[2] = {kUpperHalf[b - 128], L'\0'};
      cchar_t cell;
      setcchar(&cell, text, A_NORMAL, 0, nullptr);
      mvadd_wch(r - 1, c - 1, &cell);
    }
  }
}

}  // namespace drawbank
