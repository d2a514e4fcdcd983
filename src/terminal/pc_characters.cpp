// The PC character set beside the text grid, in a file of its own: the key decoder, which
// drawbank uses too, needs it without curses.
#include "terminal/text_grid.h"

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

int pcByteOf(wchar_t c) {
  if (c >= 32 && c < 127) return static_cast<int>(c);
  for (int i = 0; i < 128; ++i)
    if (kUpperHalf[i] == c && c != L' ') return 128 + i;
  return -1;
}

wchar_t pcCharacterOf(int byte) { return byte >= 128 && byte <= 255 ? kUpperHalf[byte - 128] : L' '; }

}  // namespace drawbank
