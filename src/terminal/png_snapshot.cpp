#include "terminal/png_snapshot.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/screen.h"
#include "terminal/screen_palette.h"

namespace drawbank {
namespace {

struct PngImage {
  int width;
  int height;
  int bitDepth;
  std::vector<png_color> palette;
  std::vector<png_bytep> rows;
};

// libpng reports faults by longjmp; nothing here has a destructor to skip.
bool encode(std::FILE* out, const PngImage& image, char* message, size_t messageSize) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    std::snprintf(message, messageSize, "cannot start the PNG encoder");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::snprintf(message, messageSize, "the PNG encoder failed");
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
               image.bitDepth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(image.rows.data()));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The pixels packed at the depth of the palette, leftmost pixel in the highest bits.
std::vector<png_byte> packRows(const Screen& screen, int bitDepth, size_t& rowBytes) {
  const ModeInfo& mode = screen.mode();
  const int perByte = 8 / bitDepth;
  rowBytes = static_cast<size_t>((mode.width + perByte - 1) / perByte);
  std::vector<png_byte> packed(rowBytes * static_cast<size_t>(mode.height), 0);
  const int mask = (1 << bitDepth) - 1;
  for (int y = 0; y < mode.height; ++y) {
    png_byte* row = &packed[rowBytes * static_cast<size_t>(y)];
    for (int x = 0; x < mode.width; ++x) {
      int value = screen.pixel(x, y) & mask;
      int shift = 8 - bitDepth * (x % perByte + 1);
      row[x / perByte] = static_cast<png_byte>(row[x / perByte] | (value << shift));
    }
  }
  return packed;
}

// The mode bits a new file gets from the process, as a plainly created file would.
mode_t currentUmask() {
  const mode_t mask = umask(022);
  umask(mask);
  return mask;
}

// The fault is told once, after the terminal has been given back.
void reportAtExit(const std::string& message) {
  static std::string pending;
  if (!pending.empty()) return;
  pending = message;
  std::atexit([] { std::fprintf(stderr, "numpick: %s\n", pending.c_str()); });
}

// The number of a picture named screen-NNNN.png, or 0.
int pictureNumber(const std::string& name) {
  const std::string head = "screen-", tail = ".png";
  if (name.size() < head.size() + 4 + tail.size() || name.size() > head.size() + 9 + tail.size()) return 0;
  if (name.compare(0, head.size(), head) != 0 || name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return 0;
  int number = 0;
  for (size_t i = head.size(); i < name.size() - tail.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

}  // namespace

void writeScreenPng(const Screen& screen, const std::filesystem::path& file) {
  if (!screen.graphics()) throw std::runtime_error("the screen shows no graphics");
  const ModeInfo& mode = screen.mode();
  PngImage image{mode.width, mode.height, paletteSize(mode) == 2 ? 1 : 4, {}, {}};
  for (int a = 0; a < paletteSize(mode); ++a) {
    Rgb c = paletteColour(mode, a);
    image.palette.push_back(png_color{c.r, c.g, c.b});
  }
  size_t rowBytes = 0;
  std::vector<png_byte> packed = packRows(screen, image.bitDepth, rowBytes);
  for (int y = 0; y < mode.height; ++y) image.rows.push_back(&packed[rowBytes * static_cast<size_t>(y)]);

  // Written beside the final name under a name of its own, made here and never followed as a
  // link, and renamed: no half picture is ever seen, and a planted name leads nowhere.
  const std::string name = file.string();
  std::string partial = name + ".XXXXXX";
  const int fd = mkostemp(partial.data(), O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot write " + name + ": " + std::strerror(errno));
  fchmod(fd, 0666 & ~currentUmask());
  std::FILE* out = fdopen(fd, "wb");
  if (out == nullptr) {
    const int error = errno;
    close(fd);
    std::remove(partial.c_str());
    throw std::runtime_error("cannot write " + name + ": " + std::strerror(error));
  }
  char message[128] = "";
  bool encoded = encode(out, image, message, sizeof message);
  bool closed = std::fclose(out) == 0;
  if (!encoded || !closed) {
    std::remove(partial.c_str());
    throw std::runtime_error("cannot write " + name + ": " + (encoded ? std::strerror(errno) : message));
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    std::remove(partial.c_str());
    throw std::runtime_error("cannot write " + name + ": " + ec.message());
  }
}

SnapshotFolder::SnapshotFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

SnapshotFolder SnapshotFolder::fromEnvironment() {
  const char* folder = std::getenv("NUMPICK_SNAPSHOTS");
  return SnapshotFolder(folder != nullptr ? folder : "");
}

std::filesystem::path SnapshotFolder::nextFile() {
  if (next_ == 0) {
    // Go on after the pictures of earlier runs instead of writing over them.
    next_ = 1;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
      int number = pictureNumber(entry.path().filename().string());
      if (number >= next_) next_ = number + 1;
    }
  }
  char name[32];
  std::snprintf(name, sizeof name, "screen-%04d.png", next_);
  return folder_ / name;
}

void SnapshotFolder::take(const Screen& screen) {
  if (!enabled() || !screen.graphics()) return;
  if (taken_ && takenVersion_ == screen.version()) return;
  taken_ = true;
  takenVersion_ = screen.version();
  try {
    writeScreenPng(screen, nextFile());
    ++next_;
  } catch (const std::exception& e) {
    if (fault_.empty()) {
      fault_ = std::string("pictures of the graphics screen: ") + e.what();
      reportAtExit(fault_);
    }
  }
}

}  // namespace drawbank
