#pragma once
// The terminal's forms of the graphics screen, without the terminal itself: block symbols in
// colour for any terminal, and real pixels as a sixel or kitty graphics image. One text cell of
// the screen (8 pixels wide) always becomes one terminal cell.
#include <string>
#include <vector>

namespace drawbank {

class Screen;

enum class GraphicsMethod { Symbols, Sixel, Kitty };

// `setting` is NUMPICK_GRAPHICS: "sixel", "kitty" and "symbols" force that form; "auto",
// unset or anything else takes symbols inside tmux (which passes no pixels on) and otherwise
// what the environment tells of the terminal. `environment` ends with a null pointer.
GraphicsMethod chooseGraphicsMethod(const char* setting, char** environment);

// One terminal cell: a character (UTF-8) in a foreground colour on a background colour, both
// entries of the 16-colour palette.
struct SymbolCell {
  std::string glyph;
  int fg = 0;
  int bg = 0;
};

enum class SymbolSet { Blocks, Ascii };  // Unicode block elements, or ASCII only

// The cells of rows 1 to screen.rows(), 80 to a row, row by row. Cells of the text grid that
// hold a printed character show that character, white on black.
std::vector<SymbolCell> symbolCells(const Screen& screen, SymbolSet set);

// The exact picture as one sixel image whose text cells are cellWidth x cellHeight pixels
// (the picture is enlarged or reduced by whole pixels).
std::string sixelPicture(const Screen& screen, int cellWidth, int cellHeight);

// The exact picture as a kitty graphics image over 80 x screen.rows() cells from the cursor.
std::string kittyPicture(const Screen& screen);

}  // namespace drawbank
