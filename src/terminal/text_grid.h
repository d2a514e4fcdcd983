#pragma once
// Copies the text grid of the virtual screen into curses' window, top left, without refreshing.
namespace drawbank {

class Screen;

// Every cell of rows 1 to screen.rows(), columns 1 to 80. Control bytes show as blanks; bytes
// from 128 show as the PC character set's characters where the terminal takes UTF-8.
void drawTextGrid(const Screen& screen);

// The byte of the PC character set that shows character `c`, or -1 when it has none.
int pcByteOf(wchar_t c);
// The character that byte 128 to 255 of the PC character set shows.
wchar_t pcCharacterOf(int byte);

bool terminalTakesUtf8();

}  // namespace drawbank
