#include "terminal/text_grid.h"

#include <curses.h>
#include <langinfo.h>

#include <cstring>

#include "shell/screen.h"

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
  for (int r = 1; r <= screen.rows(); ++r) {
    move(r - 1, 0);
    for (int c = 1; c <= Screen::kColumns; ++c) {
      auto b = static_cast<unsigned char>(screen.cell(r, c));
      if (b >= 32 && b < 127) {
        addch(b);
      } else if (b >= 128 && utf8) {
        wchar_t text[2] = {kUpperHalf[b - 128], L'\0'};
        cchar_t cell;
        setcchar(&cell, text, A_NORMAL, 0, nullptr);
        add_wch(&cell);
      } else {
        addch(b >= 128 ? '?' : ' ');
      }
    }
  }
}

}  // namespace drawbank
