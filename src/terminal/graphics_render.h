#pragma once
// The terminal's forms of the graphics screen, without the terminal itself: block symbols in
// colour for any terminal, and real pixels as a sixel or kitty graphics image. One column of
// text cells (8 pixels wide) always becomes one terminal column; a terminal with fewer rows than
// the screen's grid gets the whole screen reduced to its rows.
#include <string>
#include <vector>

namespace drawbank {

class Screen;
struct ModeInfo;

enum class GraphicsMethod { Symbols, Sixel, Kitty };

// What the environment alone tells of the terminal's pictures (its TERM and the like), for a
// terminal that answers no question. `environment` ends with a null pointer.
GraphicsMethod graphicsMethodFromEnvironment(char** environment);

// One terminal cell: a character (UTF-8) in a foreground colour on a background colour, both
// entries of the 16-colour palette.
struct SymbolCell {
  std::string glyph;
  int fg = 0;
  int bg = 0;
};

enum class SymbolSet { Blocks, Ascii };  // Unicode block elements, or ASCII only

// How the block symbols are found: the quick search the terminal gets (the two colours most of a
// cell's dots show), every pair of colours in every cell, or the search of the symbol library
// (chafa), which the others are measured against. ASCII symbols always take the library's.
enum class SymbolSearch { Quick, Thorough, Library };

// The cells of the terminal rows, 80 to a row, row by row: rows 1 to screen.rows(), or, when
// `terminalRows` is fewer, the whole screen reduced to that many rows (the text rows placed by
// textRowPlaces, each with its own pixels). Cells of the text grid that hold a printed character
// show that character, white on black.
std::vector<SymbolCell> symbolCells(const Screen& screen, SymbolSet set, int terminalRows = 0,
                                    SymbolSearch search = SymbolSearch::Quick);

// The cells of the whole screen grown to `gridColumns` x `gridRows` terminal cells (at least 80 x
// screen.rows(): fewer are taken as that), row by row, each cell's 8 x 8 dots showing the
// screen's pixels under them. The printed characters stand white on black, their text cells'
// grown cells black: on a row that holds a letter each phrase (words joined by single blanks),
// and anywhere a number of up to three characters, whole in the middle of the cells it grows
// to; any other character in the grown cell that holds the top left pixel of its text cell.
std::vector<SymbolCell> grownSymbolCells(const Screen& screen, SymbolSet set, int gridColumns, int gridRows);

// The terminal row (from 0) of each text row (index 0 for row 1) when the screen is shown on
// `terminalRows` rows: rows in order, each terminal row showing one or more whole text rows.
// As many rows as the screen has: row for row. Fewer: text rows that share a terminal row hide
// as few cells from each other as can be (a character covers the other rows' characters and
// pixels in its column; a later row's character shows), and otherwise each text row goes to the
// terminal row that holds its top pixel row when the terminal rows divide the pixel rows evenly.
std::vector<int> textRowPlaces(const Screen& screen, int terminalRows);

// The most pixels a side of a terminal picture may have, whatever cell size the terminal tells.
constexpr int kMostPicturePixels = 4096;

// The exact picture as one sixel image over 80 x screen.rows() terminal cells of cellWidth x
// cellHeight pixels, or over 80 x `terminalRows` cells when that is fewer. The picture is
// enlarged or reduced by whole pixels; a pixel made of several shows the colour most of them
// have other than black, so no line one pixel high or wide is lost. Cells that would make the
// picture larger than kMostPicturePixels a side are taken as the largest that do not.
// With `blackLeft`, black pixels are not sent: the picture goes on a terminal cleared to black.
std::string sixelPicture(const Screen& screen, int cellWidth, int cellHeight, int terminalRows = 0,
                         bool blackLeft = false);
// Makes the sixel encoder's bands ready for pictures of `mode`'s size, so that the first one asks
// the system for no new memory.
void prepareSixel(const ModeInfo& mode);

// The exact picture as a kitty graphics image (the palette PNG of screenPng) over 80 x
// screen.rows() cells from the cursor, or over 80 x `terminalRows` cells when that is fewer
// (the terminal scales it).
std::string kittyPicture(const Screen& screen, int terminalRows = 0);
// The same over `columns` x `rows` cells.
std::string kittyPicture(const Screen& screen, int columns, int rows);

}  // namespace drawbank
