// libsixel behind the sixel pictures, opened with the first sixel chart.
// Plain C inside as well: the module carries no C++ runtime of its own.
#include <sixel.h>

#include "terminal/graphics_module.h"

namespace {

struct SixelSink {
  DrawbankSink sink;
  void* context;
};

// libsixel calls this repeatedly with pieces of the output; the sink must use or copy the bytes
// before returning.
int writeSixel(char* data, int size, void* priv) {
  auto* s = static_cast<SixelSink*>(priv);
  s->sink(data, static_cast<size_t>(size), s->context);
  return 0;
}

// Each step runs only if the one before succeeded, so status ends as the first failure, or as the
// result of the encoding.
int encodeSixel(const uint8_t* indexed, int width, int height, const uint8_t* palette, int colours,
                DrawbankSink sink, void* context) {
  // May live on the stack, because the output that holds its address is released before the
  // return.
  SixelSink s{sink, context};
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  SIXELSTATUS status = sixel_output_new(&output, writeSixel, &s, nullptr);
  if (SIXEL_SUCCEEDED(status)) status = sixel_dither_new(&dither, colours, nullptr);
  if (SIXEL_SUCCEEDED(status)) {
    sixel_output_set_8bit_availability(output, 0);
    sixel_dither_set_palette(dither, const_cast<unsigned char*>(palette));
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    status = sixel_encode(const_cast<unsigned char*>(indexed), width, height, 0, dither, output);
  }
  // A pointer is still null if its creation failed or was never reached.
  if (dither != nullptr) sixel_dither_unref(dither);
  if (output != nullptr) sixel_output_unref(output);
  return SIXEL_SUCCEEDED(status) ? 0 : -1;
}

// The initialisers go by position and must follow the member order of the struct.
const DrawbankSixelModule kModule = {
    DRAWBANK_GRAPHICS_MODULE_VERSION,
    encodeSixel,
};

}  // namespace

extern "C" [[gnu::visibility("default")]] const DrawbankSixelModule* drawbank_sixel_module(void) {
  return &kModule;
}
