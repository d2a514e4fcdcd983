#pragma once
// The virtual display: a text grid counted from 1 and, in a graphics mode, a pixel canvas.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/channel.h"

namespace drawbank {

struct ModeInfo {
  int number;  // 0, 12, 9 or 2
  int rows;    // text rows
  int width;   // pixels, 0 in text mode
  int height;
  int cellHeight;  // pixel rows of a text cell
  int topAttribute;
};

// The mode of a mode number, or nullptr when the adapter has no such mode.
const ModeInfo* findMode(int number);

class Screen : public Channel {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kMaxRows = 30;  // the tallest grid of any mode

  Screen();

  const ModeInfo& mode() const { return *mode_; }
  bool graphics() const { return mode_->width > 0; }
  int rows() const { return mode_->rows; }

  // Enter mode: the given mode, cleared, cursor at row 1, column 1. Unknown modes fail.
  void enterMode(float modeNumber);
  void clear();
  // Row and column counted from 1; outside the grid of the current mode is a failure.
  void moveCursor(float row, float column);
  int cursorRow() const { return row_; }
  // 1 to 80; 81 while a full line waits for its next character.
  int cursorColumn() const { return col_; }
  int cursorDisplayColumn() const { return col_ > kColumns ? kColumns : col_; }

  char cell(int row, int column) const;
  std::string rowText(int row) const;  // all 80 characters of the row

  // Channel
  int column() const override { return col_ - 1; }
  int lineWidth() const override { return kColumns; }
  void write(std::string_view bytes) override;
  void lineEnd() override;

  // Removes the character before the cursor (line editing).
  void backspace();

  // Graphics: a solid line, both ends included, clipped; text mode is a failure.
  void plotLine(float x1, float y1, float x2, float y2, float attribute);
  // The vertical lines from (x, y1) to (x, y2) for every whole x from x1 to x2, the pixels that
  // plotLine sets for each, set a pixel row at a time (a bar of a chart).
  void plotColumns(float x1, float x2, float y1, float y2, float attribute);
  std::uint8_t pixel(int x, int y) const;
  // The `width` pixels of pixel row y (0 to height - 1) of a graphics screen, left to right.
  const std::uint8_t* pixelRow(int y) const {
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(mode_->width);
  }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Room for the canvas of a graphics mode to come, its memory touched now: entering the mode
  // later asks the system for none. What the screen shows stays as it is.
  void keepCanvas(float modeNumber);

  // Grows whenever anything visible changes, so a display can skip an unchanged screen.
  std::uint64_t version() const { return version_; }

  // Everything written, "\n" for each line end and "\f" for each clear; for tests.
  void keepTranscript(bool on) { keepTranscript_ = on; }
  const std::string& transcript() const { return transcript_; }

 private:
  void putChar(char c);
  void clearCells();
  std::uint8_t colourOf(float attribute) const;
  void scrollArea();
  void drawGlyph(int row, int column, char c);
  void note(std::string_view text);
  char* rowCells(int row);  // row counted from 1
  const char* rowCells(int row) const;

  const ModeInfo* mode_;
  int row_ = 1;
  int col_ = 1;
  std::vector<char> cells_;
  // Where each row's cells lie in cells_: a scroll turns the rows instead of moving them.
  std::array<std::uint8_t, kMaxRows> rowAt_{};
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
  bool keepTranscript_ = false;
  std::string transcript_;
};

}  // namespace drawbank
