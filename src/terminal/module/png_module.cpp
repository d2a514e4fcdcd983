// libpng behind the kitty pictures and the snapshots, opened with the first of them.
// Plain C inside as well: the module carries no C++ runtime of its own.
#include <png.h>

#include <csetjmp>

#include "terminal/graphics_module.h"

namespace {

struct PngSink {
  DrawbankSink sink;
  void* context;
};

void writePng(png_structp png, png_bytep data, png_size_t size) {
  auto* s = static_cast<PngSink*>(png_get_io_ptr(png));
  s->sink(reinterpret_cast<const char*>(data), size, s->context);
}

void flushPng(png_structp) {}

// libpng reports faults by longjmp; nothing here has a destructor to skip.
int encodePng(const uint8_t* packed, size_t rowBytes, int width, int height, int bitDepth,
              const uint8_t* palette, int colours, DrawbankSink sink, void* context) {
  if (colours < 1 || colours > 256) return -1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return -1;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return -1;
  }
  PngSink s{sink, context};
  png_set_write_fn(png, &s, writePng, flushPng);
  // A chart is long runs of few colours: unfiltered rows at the best compression are the
  // smallest of libpng's choices for it.
  png_set_compression_level(png, 9);
  png_set_compression_mem_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color entries[256];
  for (int a = 0; a < colours; ++a)
    entries[a] = png_color{palette[3 * a], palette[3 * a + 1], palette[3 * a + 2]};
  png_set_PLTE(png, info, entries, colours);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, packed + rowBytes * static_cast<size_t>(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return 0;
}

const DrawbankPngModule kModule = {
    DRAWBANK_GRAPHICS_MODULE_VERSION,
    encodePng,
};

}  // namespace

extern "C" [[gnu::visibility("default")]] const DrawbankPngModule* drawbank_png_module(void) {
  return &kModule;
}
