#include "core/text_file.h"

#include <cerrno>
#include <cstring>

#include "core/failure.h"
#include "core/number_syntax.h"

namespace drawbank {
namespace {

constexpr int kBlank = ' ';
constexpr int kCR = 13;
constexpr int kLF = 10;

// The next bytes of the file into `buf`: how many, 0 at its end; a file past the most any
// text file needs is refused. Kept out of line, so that taking a character from the buffer
// stays a few instructions.
[[gnu::noinline]] size_t readMore(File& file, char* buf, size_t size, size_t& readSoFar) {
  size_t n = file.read(buf, size);
  readSoFar += n;
  if (readSoFar > kMostFileBytes) throw RuntimeFailure(fileFault(file.name(), EFBIG));
  return n;
}

}  // namespace

std::string fileFault(std::string_view name, int error) {
  return std::string(name) + ": " + std::strerror(error);
}

void writeAll(File& file, std::string_view bytes, size_t& written) {
  while (written < bytes.size()) {
    size_t n = file.write(bytes.substr(written));
    if (n == 0) throw RuntimeFailure(fileFault(file.name(), ENOSPC));
    written += n;
  }
}

std::string notARegularFile(std::string_view name) { return std::string(name) + ": not a regular file"; }

std::string refusedLink(std::string_view name) {
  return std::string(name) + ": a symbolic link, which is never followed here";
}

InputFile::InputFile(Files& files, std::string_view name)
    : owned_(files.open(name, FileAccess::Read)), file_(owned_.get()) {}

InputFile::InputFile(std::unique_ptr<File> file) : owned_(std::move(file)), file_(owned_.get()) {}

InputFile::InputFile(File& file) : file_(&file) {}

InputFile::~InputFile() {
  try {
    close();
  } catch (const RuntimeFailure&) {
    // Closing a file that was only read loses nothing.
  }
}

void InputFile::close() {
  if (owned_) owned_->close();
  owned_.reset();
  file_ = nullptr;
}

void InputFile::pastTheEnd() const {
  throw RuntimeFailure(file_ ? file_->name() + ": input past end of file" : "input past end of file");
}

int InputFile::peek() {
  if (pos_ < len_) return static_cast<unsigned char>(buf_[pos_]);
  if (ended_ || file_ == nullptr) return -1;
  len_ = readMore(*file_, buf_, sizeof buf_, readSoFar_);
  pos_ = 0;
  if (len_ == 0) {
    ended_ = true;
    return -1;
  }
  return static_cast<unsigned char>(buf_[0]);
}

int InputFile::get() {
  int c = peek();
  if (c >= 0) ++pos_;
  return c;
}

void InputFile::skipBlanks() {
  do {
    while (pos_ < len_ && buf_[pos_] == kBlank) ++pos_;
  } while (peek() == kBlank);
}

// After an item: blanks, then one comma or one line end (CR, or CR LF).
void InputFile::finishItem() {
  skipBlanks();
  int c = peek();
  if (c == ',') {
    get();
  } else if (c == kCR) {
    get();
    if (peek() == kLF) get();
  }
}

float InputFile::readNumber() {
  // Nearly every item of a draw file: blanks, one to seven digits, then blanks and a comma or
  // a line end, all in the buffer with room to see a CR LF whole. Its value is the digits'.
  const char* p = buf_ + pos_;
  const char* const bufferEnd = buf_ + len_;
  while (p < bufferEnd && *p == kBlank) ++p;
  const char* const digits = p;
  unsigned whole = 0;
  while (p < bufferEnd && p - digits < 8 && static_cast<unsigned>(*p - '0') < 10)
    whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
  const long count = p - digits;
  if (count >= 1 && count <= 7 && p < bufferEnd && (*p == kBlank || *p == ',' || *p == kCR)) {
    while (p < bufferEnd && *p == kBlank) ++p;
    if (bufferEnd - p >= 2) {
      if (*p == ',') {
        ++p;
      } else if (*p == kCR) {
        p += p[1] == kLF ? 2 : 1;
      }
      pos_ = static_cast<size_t>(p - buf_);
      return static_cast<float>(whole);
    }
  }
  return readItemNumber();
}

bool InputFile::readFixedLine(float* items, int count) {
  const size_t size = 3 * static_cast<size_t>(count) + 3;
  if (pos_ == len_) peek();  // the first block, or the next
  if (len_ - pos_ < size) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(buf_ + pos_);
  // Checked without a branch an item (the layout holds throughout or not at all), then read.
  unsigned bad = 0;
  for (int i = 0; i < count; ++i) {
    const unsigned char* item = p + 3 * i;
    const unsigned tens = item[1] - '0', ones = item[2] - '0';
    bad |= static_cast<unsigned>(item[0] != kBlank) | static_cast<unsigned>(item[1] != kBlank && tens > 9) |
           static_cast<unsigned>(ones > 9);
  }
  const unsigned char* end = p + 3 * count;
  if (bad != 0 || end[0] != kBlank || end[1] != kCR || end[2] != kLF) return false;
  for (int i = 0; i < count; ++i) {
    const unsigned char* item = p + 3 * i;
    items[i] = static_cast<float>((item[1] == kBlank ? 0 : (item[1] - '0') * 10) + (item[2] - '0'));
  }
  pos_ += size;
  return true;
}

// Any other item, wherever it lies.
float InputFile::readItemNumber() {
  while (pos_ < len_ && buf_[pos_] == kBlank) ++pos_;
  if (pos_ == len_) {  // more blanks may follow in the file
    skipBlanks();
    if (atEnd()) pastTheEnd();
  }
  // The item runs to a blank, a comma or a CR. It is read whole: leading zeros or a long
  // mantissa before an exponent still count. Nearly every item lies in the buffer together
  // with what ends it (blanks, then a comma or a line end), and is read there.
  const char* item = buf_ + pos_;
  const char* bufferEnd = buf_ + len_;
  const char* end = item;
  while (end < bufferEnd && *end != kBlank && *end != ',' && *end != kCR) ++end;
  if (end < bufferEnd) {
    // Read before the item is finished: a line end at the end of the buffer refills it.
    const std::string_view text(item, static_cast<size_t>(end - item));
    NumberScan scan = scanNumber(text);
    const float value = scan.found ? scan.value : 0.0f;
    const char* next = end;
    while (next < bufferEnd && *next == kBlank) ++next;
    if (bufferEnd - next >= 2) {  // room for CR LF
      if (*next == ',') {
        ++next;
      } else if (*next == kCR) {
        next += next[1] == kLF ? 2 : 1;
      }
      pos_ = static_cast<size_t>(next - buf_);
    } else {
      pos_ = static_cast<size_t>(end - buf_);
      finishItem();
    }
    return value;
  }
  // An item that the end of the buffer cuts, or that ends the file.
  std::string text;
  for (int c = peek(); c >= 0 && c != kBlank && c != ',' && c != kCR; c = peek()) {
    text += static_cast<char>(c);
    get();
  }
  finishItem();
  NumberScan scan = scanNumber(text);
  return scan.found ? scan.value : 0.0f;
}

std::string InputFile::readText() {
  skipBlanks();
  if (atEnd()) pastTheEnd();
  std::string text;
  if (peek() == '"') {
    get();
    for (int c = get(); c >= 0 && c != '"'; c = get()) text += static_cast<char>(c);
  } else {
    for (int c = peek(); c >= 0 && c != ',' && c != kCR; c = peek()) {
      text += static_cast<char>(c);
      get();
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
  }
  finishItem();
  return text;
}

OutputFile::OutputFile(Files& files, std::string_view name, FileAccess how)
    : ByteChannel(0), owned_(files.open(name, how)), file_(owned_.get()) {}

OutputFile::OutputFile(std::unique_ptr<File> file)
    : ByteChannel(0), owned_(std::move(file)), file_(owned_.get()) {}

OutputFile::OutputFile(File& file) : ByteChannel(0), file_(&file) {}

OutputFile::~OutputFile() = default;

void OutputFile::emit(std::string_view bytes, bool endOfLine) {
  pending_.append(bytes);
  if (endOfLine) writeLine();
}

void OutputFile::writeLine() {
  if (file_ == nullptr) throw RuntimeFailure("file is not open");
  File& file = *file_;
  const std::string line = std::move(pending_);
  pending_.clear();
  const long long before = file.size();
  size_t written = 0;
  try {
    writeAll(file, line, written);
  } catch (const RuntimeFailure&) {
    // Never leave half a line behind: cut our own partial bytes off again.
    try {
      if (written > 0 && file.size() == before + static_cast<long long>(written)) file.truncate(before);
    } catch (const RuntimeFailure&) {
      // The first fault is the one to report.
    }
    throw;
  }
  file.sync();
}

void OutputFile::close() {
  if (file_ == nullptr) return;
  if (!pending_.empty()) writeLine();
  file_ = nullptr;
  if (owned_) {
    std::unique_ptr<File> file = std::move(owned_);
    file->close();
  }
}

}  // namespace drawbank
