#include "terminal/png_snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/failure.h"
#include "core/screen.h"
#include "terminal/png_encoder.h"
#include "terminal/screen_palette.h"
#include "terminal/write_all.h"

namespace drawbank {
namespace {

// The packed rows, kept from one picture to the next, as new pages from the system would cost
// more than the rows.
std::string& scanlineRoom() {
  thread_local std::string lines;
  return lines;
}

int depthOf(const ModeInfo& mode) { return paletteSize(mode) == 2 ? 1 : 4; }

size_t rowBytesOf(const ModeInfo& mode, int bitDepth) {
  const auto width = static_cast<size_t>(mode.width);
  return bitDepth == 1 ? (width + 7) / 8 : (width + 1) / 2;
}

// The rows of pixels packed at the depth of the palette (4 or 1 bits), leftmost pixel in the
// highest bits, each after its filter type byte (0: none), the canvas read once; `checksum`
// their Adler-32, each row summed while it is still in the cache. A row of pixels the same as
// the one above (most of a chart's) is the packed row above again, with its sum.
const std::string& scanlines(const Screen& screen, int bitDepth, size_t& rowBytes, std::uint32_t& checksum) {
  const ModeInfo& mode = screen.mode();
  const auto width = static_cast<size_t>(mode.width);
  rowBytes = rowBytesOf(mode, bitDepth);
  std::string& lines = scanlineRoom();
  // Every byte is written below: the rows of the last picture need no clearing first.
  lines.resize((rowBytes + 1) * static_cast<size_t>(mode.height));
  checksum = 1;
  std::uint32_t rowChecksum = 1;
  const std::uint8_t* pixels = screen.pixels().data();
  for (size_t y = 0; y < static_cast<size_t>(mode.height); ++y, pixels += width) {
    auto* row = reinterpret_cast<std::uint8_t*>(&lines[(rowBytes + 1) * y + 1]);
    if (y > 0 && std::memcmp(pixels, pixels - width, width) == 0) {
      std::memcpy(row - 1, row - 2 - rowBytes, rowBytes + 1);
      checksum = adler32Combine(checksum, rowChecksum, rowBytes + 1);
      continue;
    }
    row[-1] = 0;
    if (bitDepth == 1) {
      std::memset(row, 0, rowBytes);
      for (size_t x = 0; x < width; ++x)
        row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | (pixels[x] & 1) << (7 - (x & 7)));
    } else {
      size_t x = 0;
      if constexpr (std::endian::native == std::endian::little) {
        // Eight pixels at a time: each byte joined with the next one, the even ones kept.
        for (; x + 8 <= width; x += 8) {
          std::uint64_t eight = 0;
          std::memcpy(&eight, pixels + x, 8);
          eight &= 0x0F0F0F0F0F0F0F0Fu;
          std::uint64_t pairs = ((eight << 4) | (eight >> 8)) & 0x00FF00FF00FF00FFu;
          pairs = (pairs | (pairs >> 8)) & 0x0000FFFF0000FFFFu;
          const auto four = static_cast<std::uint32_t>(pairs | (pairs >> 16));
          std::memcpy(row + (x >> 1), &four, 4);
        }
      }
      for (; x + 1 < width; x += 2)
        row[x >> 1] = static_cast<std::uint8_t>((pixels[x] & 15) << 4 | (pixels[x + 1] & 15));
      if (x < width) row[x >> 1] = static_cast<std::uint8_t>((pixels[x] & 15) << 4);
    }
    rowChecksum = adler32(std::string_view(reinterpret_cast<const char*>(row - 1), rowBytes + 1));
    checksum = adler32Combine(checksum, rowChecksum, rowBytes + 1);
  }
  return lines;
}

// The mode bits a new file gets from the process, as a plainly created file would.
mode_t currentUmask() {
  const mode_t mask = umask(022);
  umask(mask);
  return mask;
}

// The number of a picture named screen-NNNN.png, or 0.
int pictureNumber(const std::string& name) {
  const std::string head = "screen-", tail = ".png";
  if (name.size() < head.size() + 4 + tail.size() || name.size() > head.size() + 9 + tail.size()) return 0;
  if (name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return 0;
  int number = 0;
  for (size_t i = head.size(); i < name.size() - tail.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

}  // namespace

std::string screenPng(const Screen& screen) {
  if (!screen.graphics()) throw std::runtime_error("the screen shows no graphics");
  const ModeInfo& mode = screen.mode();
  const int bitDepth = depthOf(mode);
  std::vector<std::uint8_t> palette;
  for (int a = 0; a < paletteSize(mode); ++a) {
    Rgb c = paletteColour(mode, a);
    palette.insert(palette.end(), {c.r, c.g, c.b});
  }
  size_t rowBytes = 0;
  std::uint32_t checksum = 1;
  const std::string& lines = scanlines(screen, bitDepth, rowBytes, checksum);
  return indexedPng(lines, rowBytes, mode.width, mode.height, bitDepth, palette.data(), paletteSize(mode),
                    checksum);
}

void preparePng(const ModeInfo& mode) {
  const int bitDepth = depthOf(mode);
  const size_t rowBytes = rowBytesOf(mode, bitDepth);
  std::string& lines = scanlineRoom();
  if (lines.size() >= (rowBytes + 1) * static_cast<size_t>(mode.height)) return;
  // Blank rows (filter type 0 and black), so the encoder's tables are sized and touched too.
  lines.assign((rowBytes + 1) * static_cast<size_t>(mode.height), '\0');
  const std::uint8_t black[3] = {0, 0, 0};
  (void)indexedPng(lines, rowBytes, mode.width, mode.height, bitDepth, black, 1);
}

namespace {

void replaceWhole(const std::string& png, const std::filesystem::path& file);

// Into what the name stands for, as a shell's redirection writes: a FIFO's reader or a device
// gets the picture, a link's target (a regular file there is emptied first).
void writeInto(const std::string& png, const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) throw std::runtime_error("cannot write " + name + ": " + std::strerror(errno));
  struct stat st {};
  bool written = fstat(fd, &st) == 0 && (!S_ISREG(st.st_mode) || ftruncate(fd, 0) == 0);
  written = written && writeAllTo(fd, png);
  const int error = errno;
  if (::close(fd) != 0 && written) {
    throw std::runtime_error("cannot write " + name + ": " + std::strerror(errno));
  }
  if (!written) throw std::runtime_error("cannot write " + name + ": " + std::strerror(error));
}

}  // namespace

void writeScreenPng(const Screen& screen, const std::filesystem::path& file) {
  replaceWhole(screenPng(screen), file);
}

void writeScreenPngNamed(const Screen& screen, const std::filesystem::path& file) {
  const std::string png = screenPng(screen);
  struct stat st {};
  if (lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    writeInto(png, file.string());
  else
    replaceWhole(png, file);
}

namespace {

void replaceWhole(const std::string& png, const std::filesystem::path& file) {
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
  bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
  written = std::fclose(out) == 0 && written;
  if (!written) {
    const std::string why = std::strerror(errno);
    std::remove(partial.c_str());
    throw std::runtime_error("cannot write " + name + ": " + why);
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    std::remove(partial.c_str());
    throw std::runtime_error("cannot write " + name + ": " + ec.message());
  }
}

}  // namespace

SnapshotFolder::SnapshotFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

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
    if (fault_.empty()) fault_ = std::string("pictures of the graphics screen: ") + e.what();
  }
}

}  // namespace drawbank
