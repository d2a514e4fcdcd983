#pragma once
// An output channel: the screen, the printer or a text file. It keeps its own column count.
#include <string>
#include <string_view>

namespace drawbank {

class Channel {
 public:
  virtual ~Channel() = default;
  // Characters written since the last line end.
  virtual int column() const = 0;
  // Columns of a line; 0 means a line without limit.
  virtual int lineWidth() const = 0;
  // Writes the bytes as they stand, wrapping after a full line where the channel has a width.
  virtual void write(std::string_view bytes) = 0;
  virtual void lineEnd() = 0;
};

// A channel of bytes with a CR LF line end and an optional line width (printer, files).
class ByteChannel : public Channel {
 public:
  explicit ByteChannel(int width) : width_(width) {}
  int column() const override { return column_; }
  int lineWidth() const override { return width_; }
  void write(std::string_view bytes) override;
  void lineEnd() override;

 protected:
  // Receives the bytes of the channel; `endOfLine` is true after each CR LF.
  virtual void emit(std::string_view bytes, bool endOfLine) = 0;
  void resetColumn() { column_ = 0; }

 private:
  int width_;
  int column_ = 0;
};

// A channel that keeps what is printed to it, lines as the draw file holds them.
class TextChannel : public ByteChannel {
 public:
  TextChannel() : ByteChannel(0) {}
  std::string text;

 protected:
  void emit(std::string_view bytes, bool) override { text.append(bytes); }
};

}  // namespace drawbank
