/*
 * Tests of the encoder against zlib and libpng as independent readers. Compressed data must
 * inflate back to itself, checksums must equal zlib's, and whole pictures must give back their
 * screen's size, palette and pixels. The data is drawn from generators with fixed seeds, so a
 * failure repeats on the next run. fault() and readIndexed() turn a stream or a picture into
 * something the tests can compare.
 */
#include "terminal/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/print.h"
#include "core/screen.h"
#include "terminal/png_snapshot.h"
#include "terminal/screen_palette.h"

namespace drawbank {
namespace {

// What zlib's own inflate (what any reader of the stream does) makes of the stream against the
// data: empty where it gives the data back.
std::string fault(const std::string& stream, const std::string& data) {
  // One byte more than the data: a stream giving one byte too many then shows up as a wrong
  // length, and empty data still has a buffer to inflate into.
  std::string out(data.size() + 1, '\0');
  uLongf length = out.size();
  const int status = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                                reinterpret_cast<const Bytef*>(stream.data()), stream.size());
  // A stream more than one byte too long ends here as well, since uncompress reports a full buffer
  // as an error.
  if (status != Z_OK) return "inflate fails with " + std::to_string(status);
  if (length != data.size()) return std::to_string(length) + " bytes back";
  const auto differs = std::mismatch(data.begin(), data.end(), out.begin()).first - data.begin();
  return differs == static_cast<long>(data.size()) ? "" : "byte " + std::to_string(differs) + " differs";
}

TEST(ZlibCompress, EveryKindOfDataInflatesToItself) {
  // The random cases below share this generator and draw from it in table order, so adding or
  // moving one changes the bytes of those after it.
  std::mt19937 random(7);
  auto bytes = [&](size_t size, auto byteAt) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(byteAt(i));
    return s;
  };
  struct Case {
    const char* name;
    std::string data;
    size_t stride;
  };
  // The stride 321 equals a filter byte and 640 pixels at 4 bits (1 + 320), and 81 the same at 1
  // bit (1 + 80). Deflate reaches back 32768 bytes at most, so blocks of 40000 bytes in two
  // alternating patterns put the earlier copy of a pattern out of reach once the other has passed.
  const Case cases[] = {
      {"nothing", "", 321},
      {"one byte", "x", 321},
      {"three bytes", "abc", 1},
      {"a run past the longest match", std::string(100000, '\0'), 321},
      {"a run of another byte", std::string(5553, '\xff'), 81},
      {"random bytes (nothing to match)", bytes(70000, [&](size_t) { return random() & 255; }), 321},
      {"three values at random", bytes(20000, [&](size_t) { return random() % 3; }), 37},
      {"rows repeated", bytes(160000, [](size_t i) { return (i % 321) / 13 * 7 % 256; }), 321},
      {"rows repeated beyond the window",
       bytes(200000, [](size_t i) { return i / 40000 % 2 == 0 ? (i % 321) & 255 : (i * 31 / 321) & 255; }),
       321},
      {"a stride that is not the rows'", bytes(50000, [](size_t i) { return (i % 97) * 3 % 256; }), 64},
      {"sparse dots", bytes(65536, [&](size_t) { return random() % 500 == 0 ? random() & 255 : 0; }), 80},
  };
  for (const Case& c : cases) {
    const std::string z = zlibCompress(c.data, c.stride);
    EXPECT_EQ(fault(z, c.data), "") << c.name;
    EXPECT_EQ(static_cast<unsigned char>(z[0]), 0x78u) << c.name;
    // RFC 1950 makes the first two bytes, read as a big-endian number, a multiple of 31: 0x78 0x9C
    // would be 30876 = 31 * 996. The casts matter where char is signed.
    EXPECT_EQ((static_cast<unsigned char>(z[0]) * 256 + static_cast<unsigned char>(z[1])) % 31, 0) << c.name;
  }
  // What repeats is sent once; what cannot be matched costs little more than itself.
  EXPECT_LT(zlibCompress(std::string(100000, '\0'), 321).size(), 200u);
  // Index 5 is the case of 70000 random bytes, so the order of the table matters here.
  EXPECT_LT(zlibCompress(cases[5].data, 321).size(), cases[5].data.size() + 200);
}

TEST(Adler32, PiecesAndTheirCombinationAgreeWithZlib) {
  std::mt19937 random(3);
  std::string data(20000, '\0');
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>(i % 7000 < 3000 ? 255 : i % 7000 < 5000 ? 0 : random() & 255);
  // The leading :: picks zlib's function over the one of this namespace. Called with a null buffer
  // it returns the starting value, 1.
  auto zlibSum = [](std::string_view bytes) {
    return static_cast<std::uint32_t>(::adler32(::adler32(0, nullptr, 0),
                                                reinterpret_cast<const Bytef*>(bytes.data()),
                                                static_cast<uInt>(bytes.size())));
  };
  const std::string_view all(data);
  // Splits at the ends, inside the runs of 255 whose sums wrap the modulus, and past 4096 bytes.
  for (const size_t split : {size_t{0}, size_t{1}, size_t{321}, size_t{2999}, size_t{4097}, size_t{6500},
                             size_t{19999}, data.size()}) {
    // At split 0 and at the full size one piece is empty, so a checksum of no bytes and a
    // combination with length 0 are tried too.
    const std::string_view first = all.substr(0, split), second = all.substr(split);
    EXPECT_EQ(adler32(first), zlibSum(first)) << "first " << split << " bytes";
    EXPECT_EQ(adler32(second, adler32(first)), zlibSum(all)) << "continued after " << split;
    EXPECT_EQ(adler32Combine(adler32(first), adler32(second), second.size()), zlibSum(all))
        << "combined at " << split;
  }
}

struct Indexed {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0, entries = 0;
  std::vector<Rgb> palette;
  std::vector<png_byte> pixels;  // one palette index a pixel
};

// The PNG read back by libpng, its pixels as palette indexes.
Indexed readIndexed(const std::string& bytes) {
  struct Reader {
    const std::string& bytes;
    size_t at = 0;
  } reader{bytes};
  Indexed r;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error jumps back to here. The empty result has width 0, so the caller's size
  // assertion stops the test before any pixel is indexed.
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "libpng cannot read the picture";
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, png_size_t size) {
    auto* from = static_cast<Reader*>(png_get_io_ptr(p));
    // `at` never passes the size, so the subtraction cannot wrap. png_error does not return.
    if (from->bytes.size() - from->at < size) png_error(p, "short");
    std::memcpy(data, from->bytes.data() + from->at, size);
    from->at += size;
  });
  png_read_info(png, info);
  r.width = png_get_image_width(png, info);
  r.height = png_get_image_height(png, info);
  // Taken before png_read_update_info, after which the packing transformation would have it read 8
  // instead of the file's 1 or 4.
  r.bitDepth = png_get_bit_depth(png, info);
  r.colourType = png_get_color_type(png, info);
  // The entries belong to libpng and go with the read struct, hence the copy into r.palette.
  png_colorp palette = nullptr;
  png_get_PLTE(png, info, &palette, &r.entries);
  for (int a = 0; a < r.entries; ++a)
    r.palette.push_back({palette[a].red, palette[a].green, palette[a].blue});
  // Spreads packed pixels to one byte each without scaling, so the bytes stay palette indexes.
  png_set_packing(png);
  png_read_update_info(png, info);
  r.pixels.resize(static_cast<size_t>(r.width) * r.height);
  std::vector<png_bytep> rows(r.height);
  for (png_uint_32 y = 0; y < r.height; ++y) rows[y] = &r.pixels[static_cast<size_t>(y) * r.width];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);  // reads the stream to its end: its checksum too
  png_destroy_read_struct(&png, &info, nullptr);
  return r;
}

void dot(Screen& s, int x, int y, int colour) {
  s.plotLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x), static_cast<float>(y),
             static_cast<float>(colour));
}

TEST(ScreenPng, EveryPixelReadsBackInEveryMode) {
  struct Case {
    const char* name;
    int mode;
    int kind;  // 0 bars and a title, 1 pixels at random, 2 cleared
  } cases[] = {
      {"VGA bars", 12, 0},  {"EGA bars", 9, 0},           {"two colours, bars", 2, 0},
      {"VGA noise", 12, 1}, {"two colours, noise", 2, 1}, {"VGA cleared", 12, 2},
  };
  std::mt19937 random(11);
  std::vector<std::pair<Screen, std::string>> pictures;
  for (const Case& c : cases) {
    Screen s;
    s.enterMode(static_cast<float>(c.mode));
    const ModeInfo& m = s.mode();
    const int colours = paletteSize(m);
    if (c.kind == 0) {
      // Bar n is 8 pixels wide, with a gap of 2, and 3n + 1 high. With 16 colours the bars cycle
      // through 8 to 13; with two, 8 is out of range and all take colour 1.
      for (int n = 0; n < 49; ++n)
        for (int x = 96 + 10 * n; x < 104 + 10 * n; ++x)
          s.plotLine(static_cast<float>(x), static_cast<float>(m.height - 20 - 3 * n), static_cast<float>(x),
                     static_cast<float>(m.height - 20),
                     static_cast<float>(n % 6 + 8 < colours ? n % 6 + 8 : 1));
      s.moveCursor(2, 3);
      print(s, {"Frequency Distribution Chart"});
    } else if (c.kind == 1) {
      // Noise on every third row only: of the two untouched rows between, the second equals the
      // one above it, so copied and freshly packed rows alternate in one picture.
      for (int y = 0; y < m.height; y += 3)
        for (int x = 0; x < m.width; ++x)
          dot(s, x, y, static_cast<int>(random() % static_cast<unsigned>(colours)));
    }
    const std::string png = screenPng(s);
    const Indexed r = readIndexed(png);
    ASSERT_EQ(r.width, static_cast<png_uint_32>(m.width)) << c.name;
    ASSERT_EQ(r.height, static_cast<png_uint_32>(m.height)) << c.name;
    EXPECT_EQ(r.colourType, PNG_COLOR_TYPE_PALETTE) << c.name;
    EXPECT_EQ(r.bitDepth, colours == 2 ? 1 : 4) << c.name;
    ASSERT_EQ(r.entries, colours) << c.name;
    for (int a = 0; a < colours; ++a) {
      const Rgb want = paletteColour(m, a), got = r.palette[static_cast<size_t>(a)];
      EXPECT_TRUE(want.r == got.r && want.g == got.g && want.b == got.b) << c.name << ", entry " << a;
    }
    // Counted and checked once, as a fault could otherwise print a line for each of 640 * 480
    // pixels.
    int wrong = 0;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x)
        if (r.pixels[static_cast<size_t>(y) * r.width + static_cast<size_t>(x)] != s.pixel(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0) << c.name;
    // Kept with a copy of its screen to be encoded again in reverse order, so that most follow a
    // different picture than before. The number in the message is the place in `cases`, from 1.
    pictures.push_back({s, png});
  }
  // The same screen makes the same file whatever was made before it: nothing of one picture's
  // matching is left to the next.
  for (auto it = pictures.rbegin(); it != pictures.rend(); ++it)
    EXPECT_TRUE(screenPng(it->first) == it->second) << "picture " << pictures.rend() - it;
}

}  // namespace
}  // namespace drawbank
