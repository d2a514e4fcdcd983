#pragma once
// The print operation, written once over every channel.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/channel.h"

namespace drawbank {

// One print item: a text, or a number written in number form and one blank.
struct Item {
  Item(const char* t) : text(t) {}
  Item(std::string_view t) : text(t) {}
  Item(const std::string& t) : text(t) {}
  template <typename N>
  requires std::integral<N> || std::floating_point<N> Item(N n)
      : isNumber(true), number(static_cast<float>(n)) {}
  std::string_view text;
  bool isNumber = false;
  float number = 0;
};

enum class Ending { LineEnd, Continue, NextZone };

// Items in order, each after the room check, then the ending.
void print(Channel& channel, std::initializer_list<Item> items, Ending ending = Ending::LineEnd);

// Fixed lines in order, each a text item and a line end.
void printLines(Channel& channel, std::initializer_list<std::string_view> lines);

// Number items laid out by a field template of "#" fields and literal text.
// A template without a field is a run-time failure.
void printUsing(Channel& channel, std::string_view fieldTemplate, std::initializer_list<float> values,
                Ending ending = Ending::LineEnd);
void printUsing(Channel& channel, std::string_view fieldTemplate, const float* values, int count,
                Ending ending = Ending::LineEnd);

// A field template read once: its literal texts and "#" fields, for line after line of
// numbers. A template without a field is a run-time failure.
class FieldTemplate {
 public:
  FieldTemplate() = default;
  explicit FieldTemplate(std::string_view fieldTemplate);
  const std::string& source() const { return source_; }
  // The values laid out as printUsing writes them (the fields used from the start again once
  // they are used up); the text stays valid until the next call.
  std::string_view format(const float* values, int count);
  // The same for whole numbers (the numbers of a set), without a float's checks.
  std::string_view format(const std::uint8_t* values, int count);

 private:
  template <typename Value>
  std::string_view layOut(const Value* values, int count);
  struct Field {
    std::size_t width;
    std::size_t afterAt, afterLength;  // the literal text up to the next field or the end
  };
  std::string source_;
  std::size_t leadLength_ = 0;   // the literal text before the first field
  std::size_t cycleLength_ = 0;  // the whole template: the lead and every field with its text
  std::vector<Field> fields_;
  std::string out_;
};

// Text already laid out, written as printUsing writes its line, then the ending.
void printFormatted(Channel& channel, std::string_view text, Ending ending = Ending::LineEnd);

// Blanks up to the next print zone of 14 columns, or a line end near the end of the line.
void printZone(Channel& channel);

}  // namespace drawbank
