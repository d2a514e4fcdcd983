// The graphics screen as the terminal gets it: a screen drawn by the input (mode, lines
// anywhere, text anywhere) becomes block and ASCII symbols, a sixel picture, a kitty picture
// and a PNG file, for terminals of any size and any cell size they may tell. Each form must
// cover exactly the cells it is given, in the mode's colours, and stay within its bounds.
#include <glib.h>
#include <sixel.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/print.h"
#include "core/screen.h"
#include "fuzz_support.h"
#include "terminal/graphics_render.h"
#include "terminal/png_snapshot.h"
#include "terminal/screen_palette.h"

using namespace drawbank;

namespace {

struct Reader : fuzz::ByteReader {
  int number() {  // -1024 to 1023: off the screen on every side too
    const int high = next(), low = next();
    return ((high << 8 | low) & 2047) - 1024;
  }
};

void checkSixel(const Screen& screen, int cellWidth, int cellHeight, int rows) {
  std::string picture = sixelPicture(screen, cellWidth, cellHeight, rows);
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int width = 0, height = 0, colours = 0;
  SIXELSTATUS status =
      sixel_decode_raw(reinterpret_cast<unsigned char*>(picture.data()), static_cast<int>(picture.size()),
                       &pixels, &width, &height, &palette, &colours, nullptr);
  FUZZ_CHECK(SIXEL_SUCCEEDED(status));
  const int shown = rows >= 1 && rows < screen.rows() ? rows : screen.rows();
  const int wantWidth = Screen::kColumns * std::clamp(cellWidth, 1, kMostPicturePixels / Screen::kColumns);
  const int wantHeight = shown * std::clamp(cellHeight, 1, kMostPicturePixels / shown);
  FUZZ_CHECK(width == wantWidth);
  FUZZ_CHECK(height >= wantHeight && height < wantHeight + 8);  // whole sixel bands
  // The size the picture tells the terminal is exactly that of its cells.
  const std::string raster = "\"1;1;" + std::to_string(wantWidth) + ";" + std::to_string(wantHeight);
  const size_t told = picture.find('"');
  FUZZ_CHECK(told != std::string::npos && picture.compare(told, raster.size(), raster) == 0);
  FUZZ_CHECK(width <= kMostPicturePixels && height <= kMostPicturePixels + 5);
  // Only the mode's colours, and the picture's own size at the screen's own cells.
  // Each colour register the picture uses is one of the mode's colours; a pixel the picture
  // leaves out is the background, black like colour 0.
  std::vector<bool> modeColour(256, true);
  for (int index = 0; index < colours && index < 256; ++index) {
    const unsigned char* c = &palette[3 * index];
    bool found = false;
    for (int a = 0; a < paletteSize(screen.mode()); ++a) {
      const Rgb m = paletteColour(screen.mode(), a);
      found = found || (std::abs(c[0] - m.r) <= 2 && std::abs(c[1] - m.g) <= 2 && std::abs(c[2] - m.b) <= 2);
    }
    modeColour[static_cast<size_t>(index)] = found;
  }
  for (int i = 0; i < width * wantHeight; ++i) FUZZ_CHECK(modeColour[pixels[i]]);
  if (cellWidth == 8 && cellHeight == screen.mode().cellHeight && shown == screen.rows())
    for (int y = 0; y < screen.mode().height; ++y)
      for (int x = 0; x < screen.mode().width; ++x) {
        const int a = screen.pixel(x, y);
        const int got = pixels[y * width + x] < colours ? pixels[y * width + x] : 0;
        FUZZ_CHECK(got == (paletteSize(screen.mode()) == 2 ? (a != 0 ? 1 : 0) : a));
      }
  std::free(pixels);
  std::free(palette);
}

void checkKitty(const Screen& screen, int rows) {
  const std::string out = kittyPicture(screen, rows);
  const int shown = rows >= 1 && rows < screen.rows() ? rows : screen.rows();
  const std::string start = "\033_Ga=T,f=100,s=" + std::to_string(screen.mode().width) +
                            ",v=" + std::to_string(screen.mode().height) + ",c=80,r=" + std::to_string(shown);
  FUZZ_CHECK(out.rfind(start, 0) == 0);
  std::string payload;
  for (size_t at = out.find("\033_G"); at != std::string::npos; at = out.find("\033_G", at + 1)) {
    const size_t end = out.find("\033\\", at);
    FUZZ_CHECK(end != std::string::npos);
    const size_t semicolon = out.find(';', at);
    if (semicolon != std::string::npos && semicolon < end) {
      FUZZ_CHECK(end - semicolon - 1 <= 4096);
      payload.append(out, semicolon + 1, end - semicolon - 1);
    }
  }
  // The payload is the picture of the screen itself, the one the snapshots get.
  gsize length = 0;
  guchar* decoded = g_base64_decode(payload.c_str(), &length);
  const std::string png(reinterpret_cast<const char*>(decoded), length);
  g_free(decoded);
  FUZZ_CHECK(png == screenPng(screen));
}

void checkSymbols(const Screen& screen, SymbolSet set, int rows) {
  const std::vector<SymbolCell> cells = symbolCells(screen, set, rows);
  const int shown = rows >= 1 && rows < screen.rows() ? rows : screen.rows();
  FUZZ_CHECK(cells.size() == static_cast<size_t>(Screen::kColumns * shown));
  for (const SymbolCell& cell : cells) {
    FUZZ_CHECK(!cell.glyph.empty());
    if (set == SymbolSet::Ascii)
      FUZZ_CHECK(cell.glyph.size() == 1 && cell.glyph[0] >= ' ' && cell.glyph[0] < 127);
    FUZZ_CHECK(cell.fg >= 0 && cell.fg <= 15 && cell.bg >= 0 && cell.bg <= 15);
  }
  // A printed character of a row that has a terminal row to itself is shown as it is.
  if (shown == screen.rows())
    for (int r = 1; r <= screen.rows(); ++r)
      for (int c = 1; c <= Screen::kColumns; ++c) {
        const char ch = screen.cell(r, c);
        if (ch > ' ' && ch < 127)
          FUZZ_CHECK(cells[static_cast<size_t>((r - 1) * Screen::kColumns + c - 1)].glyph ==
                     std::string(1, ch));
      }
}

// The symbols grown to a larger window: as many cells as asked (at least the screen's), and the
// printed characters of each text row on its grown row, in their order (block symbols show no
// other printed character; ASCII symbols may).
void checkGrownSymbols(const Screen& screen, SymbolSet set, int columns, int rows) {
  const std::vector<SymbolCell> cells = grownSymbolCells(screen, set, columns, rows);
  const int across = std::max(columns, Screen::kColumns), down = std::max(rows, screen.rows());
  FUZZ_CHECK(cells.size() == static_cast<size_t>(across) * static_cast<size_t>(down));
  for (const SymbolCell& cell : cells)
    FUZZ_CHECK(!cell.glyph.empty() && cell.fg >= 0 && cell.fg <= 15 && cell.bg >= 0 && cell.bg <= 15);
  for (int r = 0; r < screen.rows(); ++r) {
    std::string text, shown;
    for (int c = 0; c < Screen::kColumns; ++c)
      if (const char ch = screen.cell(r + 1, c + 1); ch > ' ' && ch < 127) text += ch;
    const size_t row = static_cast<size_t>(r * down / screen.rows()) * static_cast<size_t>(across);
    for (size_t c = 0; c < static_cast<size_t>(across); ++c)
      if (const std::string& g = cells[row + c].glyph; g.size() == 1 && g[0] > ' ' && g[0] < 127) shown += g;
    if (set == SymbolSet::Blocks) {
      FUZZ_CHECK(shown == text);
    } else {
      size_t at = 0;
      for (char ch : shown)
        if (at < text.size() && ch == text[at]) ++at;
      FUZZ_CHECK(at == text.size());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader r{{data, size}};
  static const int kModes[] = {12, 9, 2};
  Screen screen;
  screen.keepTranscript(false);
  screen.enterMode(static_cast<float>(kModes[r.next() % 3]));
  const int terminalRows = r.next() % 40;  // 0: as many as the screen has
  const uint8_t cells = r.next();
  // Mostly ordinary cells; now and then (a picture of seconds here) the giant ones a terminal
  // may claim.
  const uint8_t tall = r.next();
  const bool giant = cells == 255 && tall == 255;
  const int cellWidth = giant ? 65535 / 80 : cells % 24 - 2;
  const int cellHeight = giant ? 65535 / 25 : tall % 40 - 2;
  while (r.more()) {
    try {
      if (r.next() % 4 != 0) {
        const float x1 = static_cast<float>(r.number()), y1 = static_cast<float>(r.number());
        const float x2 = static_cast<float>(r.number()), y2 = static_cast<float>(r.number());
        screen.plotLine(x1, y1, x2, y2, static_cast<float>(r.next() % 20));
      } else {
        const int row = 1 + r.next() % screen.rows(), column = 1 + r.next() % Screen::kColumns;
        screen.moveCursor(static_cast<float>(row), static_cast<float>(column));
        std::string text;
        for (int n = r.next() % 12; n > 0; --n) text.push_back(static_cast<char>(r.next()));
        print(screen, {text}, Ending::Continue);
      }
    } catch (const RuntimeFailure&) {
      // what the screen itself refuses is the program's failure, not the terminal's
    }
  }
  checkSymbols(screen, (cells & 1) != 0 ? SymbolSet::Blocks : SymbolSet::Ascii, terminalRows);
  if ((cells & 2) != 0) checkGrownSymbols(screen, SymbolSet::Blocks, 70 + cells % 140, terminalRows + 20);
  checkSixel(screen, cellWidth, cellHeight, terminalRows);
  checkKitty(screen, terminalRows);

  static const testing::TempDir folder;
  const std::filesystem::path file = folder.path() / "screen.png";
  writeScreenPng(screen, file);
  std::error_code ec;
  FUZZ_CHECK(std::filesystem::file_size(file, ec) > 8 && !ec);
  std::filesystem::remove(file, ec);
  return 0;
}
