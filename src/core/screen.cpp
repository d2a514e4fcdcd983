#include "core/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/failure.h"
#include "core/font.h"
#include "core/value.h"

namespace drawbank {
namespace {

const ModeInfo kModes[] = {
    {0, 25, 0, 0, 0, 15},
    {12, 30, 640, 480, 16, 15},
    {9, 25, 640, 350, 14, 15},
    {2, 25, 640, 200, 8, 1},
};

}  // namespace

const ModeInfo* findMode(int number) {
  for (const ModeInfo& m : kModes)
    if (m.number == number) return &m;
  return nullptr;
}

Screen::Screen() : mode_(&kModes[0]), cells_(static_cast<size_t>(kMaxRows * kColumns), ' ') {
  for (int r = 0; r < kMaxRows; ++r) rowAt_[static_cast<size_t>(r)] = static_cast<std::uint8_t>(r);
}

char* Screen::rowCells(int row) {
  return &cells_[static_cast<size_t>(rowAt_[static_cast<size_t>(row - 1)]) * kColumns];
}

const char* Screen::rowCells(int row) const {
  return &cells_[static_cast<size_t>(rowAt_[static_cast<size_t>(row - 1)]) * kColumns];
}

void Screen::note(std::string_view text) {
  if (keepTranscript_) transcript_.append(text);
}

void Screen::enterMode(float modeNumber) {
  const ModeInfo* m = findMode(static_cast<int>(roundIndex(modeNumber)));
  if (!m) throw RuntimeFailure("the graphics adapter cannot show this screen mode");
  mode_ = m;
  // Zeroed once here: the canvas is hundreds of kilobytes.
  pixels_.assign(graphics() ? static_cast<size_t>(m->width) * static_cast<size_t>(m->height) : 0, 0);
  clearCells();
}

void Screen::keepCanvas(float modeNumber) {
  const ModeInfo* m = findMode(static_cast<int>(roundIndex(modeNumber)));
  if (!m || m->width == 0) return;
  const size_t size = static_cast<size_t>(m->width) * static_cast<size_t>(m->height);
  if (pixels_.capacity() >= size) return;
  const size_t shown = pixels_.size();
  pixels_.resize(size);  // the new bytes are written, so the system gives their pages now
  pixels_.resize(shown);
}

void Screen::clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  clearCells();
}

void Screen::clearCells() {
  std::fill(cells_.begin(), cells_.end(), ' ');
  row_ = 1;
  col_ = 1;
  ++version_;
  note("\f");
}

void Screen::moveCursor(float row, float column) {
  long long r = roundIndex(row);
  long long c = roundIndex(column);
  if (r < 1 || r > rows() || c < 1 || c > kColumns)
    throw RuntimeFailure("cursor position outside the screen");
  row_ = static_cast<int>(r);
  col_ = static_cast<int>(c);
  ++version_;
}

char Screen::cell(int row, int column) const {
  if (row < 1 || row > kMaxRows || column < 1 || column > kColumns) return ' ';
  return rowCells(row)[column - 1];
}

std::string Screen::rowText(int row) const {
  if (row < 1 || row > kMaxRows) return std::string(kColumns, ' ');
  return std::string(rowCells(row), kColumns);
}

void Screen::write(std::string_view bytes) {
  // Text that fits in the rest of the row of a text screen goes in at once.
  if (!graphics() && !bytes.empty() && col_ + static_cast<int>(bytes.size()) <= kColumns + 1) {
    std::memcpy(rowCells(row_) + (col_ - 1), bytes.data(), bytes.size());
    col_ += static_cast<int>(bytes.size());
  } else {
    for (char c : bytes) putChar(c);
  }
  note(bytes);
  ++version_;
}

void Screen::putChar(char c) {
  if (col_ > kColumns) {
    // The line is full: the character goes to the next row.
    col_ = 1;
    if (row_ >= rows() - 1)
      scrollArea();
    else
      ++row_;
  }
  rowCells(row_)[col_ - 1] = c;
  if (graphics()) drawGlyph(row_, col_, c);
  ++col_;
}

void Screen::lineEnd() {
  col_ = 1;
  if (row_ >= rows() - 1)
    scrollArea();
  else
    ++row_;
  ++version_;
  note("\n");
}

void Screen::backspace() {
  if (col_ > 1) {
    --col_;
  } else if (row_ > 1) {
    --row_;
    col_ = kColumns;
  } else {
    return;
  }
  rowCells(row_)[col_ - 1] = ' ';
  if (graphics()) drawGlyph(row_, col_, ' ');
  ++version_;
}

void Screen::scrollArea() {
  // The area is every row but the last; its last row becomes empty and holds the cursor.
  int area = rows() - 1;
  // The rows of the area turn like a ring: the top row's cells become the new last row.
  std::rotate(rowAt_.begin(), rowAt_.begin() + 1, rowAt_.begin() + area);
  std::fill_n(rowCells(area), kColumns, ' ');
  if (graphics()) {
    size_t rowBytes = static_cast<size_t>(mode_->width) * static_cast<size_t>(mode_->cellHeight);
    std::memmove(&pixels_[0], &pixels_[rowBytes], rowBytes * static_cast<size_t>(area - 1));
    std::fill_n(&pixels_[rowBytes * static_cast<size_t>(area - 1)], rowBytes, 0);
  }
  row_ = area;
}

void Screen::drawGlyph(int row, int column, char c) {
  const std::uint8_t* glyph = glyphRows(mode_->cellHeight, static_cast<unsigned char>(c));
  int top = (row - 1) * mode_->cellHeight;
  int left = (column - 1) * 8;
  for (int y = 0; y < mode_->cellHeight; ++y) {
    std::uint8_t bits = glyph ? glyph[y] : 0;
    std::uint8_t* line = &pixels_[static_cast<size_t>((top + y) * mode_->width + left)];
    for (int x = 0; x < 8; ++x)
      line[x] = (bits & (0x80 >> x)) ? static_cast<std::uint8_t>(mode_->topAttribute) : 0;
  }
}

std::uint8_t Screen::pixel(int x, int y) const {
  if (!graphics() || x < 0 || y < 0 || x >= mode_->width || y >= mode_->height) return 0;
  return pixels_[static_cast<size_t>(y * mode_->width + x)];
}

std::uint8_t Screen::colourOf(float attribute) const {
  const long long a = roundIndex(attribute);
  if (mode_->topAttribute == 1) return a != 0 ? 1 : 0;
  return static_cast<std::uint8_t>(std::clamp<long long>(a, 0, 15));
}

void Screen::plotColumns(float x1, float x2, float y1, float y2, float attribute) {
  if (!graphics()) throw RuntimeFailure("drawing while the text screen is shown");
  const std::uint8_t colour = colourOf(attribute);
  const long long w = mode_->width, h = mode_->height;
  ++version_;
  const long long ay = roundIndex(y1), by = roundIndex(y2);
  const long long left = std::max(roundIndex(x1), 0LL), right = std::min(roundIndex(x2), w - 1);
  const long long from = std::max(std::min(ay, by), 0LL), to = std::min(std::max(ay, by), h - 1);
  if (left > right || from > to) return;
  for (long long y = from; y <= to; ++y)
    std::memset(&pixels_[static_cast<size_t>(y * w + left)], colour, static_cast<size_t>(right - left + 1));
}

void Screen::plotLine(float x1, float y1, float x2, float y2, float attribute) {
  if (!graphics()) throw RuntimeFailure("drawing while the text screen is shown");
  const std::uint8_t colour = colourOf(attribute);
  long long ax = roundIndex(x1), ay = roundIndex(y1), bx = roundIndex(x2), by = roundIndex(y2);
  const long long w = mode_->width, h = mode_->height;
  ++version_;
  long long dx = bx - ax, dy = by - ay;
  bool steep = std::llabs(dy) > std::llabs(dx);
  // Walk the major axis, clipped to the screen, and place the minor coordinate on the line:
  // the nearest whole pixel to n1 + (n2 - n1) (t - m1) / (m2 - m1), halves away from zero.
  long long m1 = steep ? ay : ax, m2 = steep ? by : bx;
  long long n1 = steep ? ax : ay, n2 = steep ? bx : by;
  if (m1 > m2) {
    std::swap(m1, m2);
    std::swap(n1, n2);
  }
  long long limit = steep ? h : w;
  long long from = std::max(m1, 0LL), to = std::min(m2, limit - 1);
  if (from > to) return;
  // The place as the wide division gave it; what exact halves and far-away ends fall back on.
  auto divided = [&](long long t) {
    long double f = static_cast<long double>(t - m1) / static_cast<long double>(m2 - m1);
    return n1 + roundAwayFromZero(static_cast<long double>(n2 - n1) * f);
  };
  const long long span = m2 - m1, rise = n2 - n1;
  const long long minorLimit = steep ? w : h;
  const size_t majorStep = steep ? static_cast<size_t>(w) : 1, minorStep = steep ? 1 : static_cast<size_t>(w);
  std::uint8_t* const base = pixels_.data();
  auto at = [&](long long t, long long n) {
    return base + static_cast<size_t>(t) * majorStep + static_cast<size_t>(n) * minorStep;
  };
  if (rise == 0 || span == 0) {
    // A line along an axis (every bar of a chart), or a single point.
    if (n1 < 0 || n1 >= minorLimit) return;
    for (long long t = from; t <= to; ++t) *at(t, n1) = colour;
    return;
  }
  // Near ends: the steps are exact, and the wide division is exact enough to agree off halves.
  constexpr long long kNear = 1LL << 24;
  if (std::llabs(m1) > kNear || std::llabs(m2) > kNear || std::llabs(n1) > kNear || std::llabs(n2) > kNear) {
    for (long long t = from; t <= to; ++t) {
      const long long n = divided(t);
      if (n >= 0 && n < minorLimit) *at(t, n) = colour;
    }
    return;
  }
  // rise (t - m1) = q span + r with 0 <= r < span, stepped along t without a division.
  auto floorDivide = [span](long long v, long long& q, long long& r) {
    q = v / span;
    r = v % span;
    if (r < 0) r += span, --q;
  };
  long long q = 0, r = 0, stepQ = 0, stepR = 0;
  floorDivide(rise * (from - m1), q, r);
  floorDivide(rise, stepQ, stepR);
  for (long long t = from; t <= to; ++t) {
    long long n;
    if (2 * r == span)
      n = divided(t);  // an exact half
    else
      n = n1 + q + (2 * r > span ? 1 : 0);
    if (n >= 0 && n < minorLimit) *at(t, n) = colour;
    q += stepQ;
    r += stepR;
    if (r >= span) r -= span, ++q;
  }
}

}  // namespace drawbank
