#include "core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/failure.h"
#include "core/number_syntax.h"

namespace drawbank {
namespace {

constexpr int kBlank = ' ';
constexpr int kCR = 13;
constexpr int kLF = 10;

[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw RuntimeFailure(what + " " + path + ": " + std::strerror(errno));
}

// The next bytes of the file into `buf`: how many, 0 at its end. Kept out of line, so that
// taking a character from the buffer stays a few instructions.
[[gnu::noinline]] size_t readMore(int fd, char* buf, size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, buf, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) throw RuntimeFailure(std::string("cannot read the file: ") + std::strerror(errno));
  return static_cast<size_t>(n);
}

}  // namespace

std::string Files::path(std::string_view name) const {
  if (dir_.empty() || dir_ == ".") return std::string(name);
  return dir_ + "/" + std::string(name);
}

InputFile::InputFile(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) fail("cannot open", path);
  struct stat st;
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    errno = EISDIR;
    fail("cannot read", path);
  }
}

InputFile::~InputFile() { close(); }

void InputFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int InputFile::peek() {
  if (pos_ < len_) return static_cast<unsigned char>(buf_[pos_]);
  if (ended_ || fd_ < 0) return -1;
  len_ = readMore(fd_, buf_, sizeof buf_);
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

bool InputFile::atEnd() { return peek() < 0; }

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
  while (pos_ < len_ && buf_[pos_] == kBlank) ++pos_;
  if (pos_ == len_) {  // more blanks may follow in the file
    skipBlanks();
    if (atEnd()) throw RuntimeFailure("input past end of file");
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
  if (atEnd()) throw RuntimeFailure("input past end of file");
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

OutputFile::OutputFile(const std::string& path, OpenFor how) : ByteChannel(0) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (how == OpenFor::Append ? O_APPEND : O_TRUNC);
  fd_ = ::open(path.c_str(), flags, 0644);
  if (fd_ < 0) fail("cannot open", path);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void OutputFile::emit(std::string_view bytes, bool endOfLine) {
  pending_.append(bytes);
  if (endOfLine) writeLine();
}

void OutputFile::writeLine() {
  if (fd_ < 0) throw RuntimeFailure("file is not open");
  struct stat before;
  bool haveSize = ::fstat(fd_, &before) == 0;
  ssize_t n;
  do {
    n = ::write(fd_, pending_.data(), pending_.size());
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(pending_.size())) {
    int err = n < 0 ? errno : ENOSPC;
    // Never leave half a line behind: cut our own partial bytes off again.
    struct stat after;
    if (n > 0 && haveSize && ::fstat(fd_, &after) == 0 && after.st_size == before.st_size + n)
      (void)::ftruncate(fd_, before.st_size);
    pending_.clear();
    errno = err;
    throw RuntimeFailure(std::string("cannot write the file: ") + std::strerror(err));
  }
  pending_.clear();
  if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS)
    throw RuntimeFailure(std::string("cannot write the file: ") + std::strerror(errno));
}

void OutputFile::close() {
  if (fd_ < 0) return;
  if (!pending_.empty()) writeLine();
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw RuntimeFailure(std::string("cannot close the file: ") + std::strerror(errno));
}

}  // namespace drawbank
