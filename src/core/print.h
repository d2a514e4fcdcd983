#pragma once
// The print operation, written once over every channel.
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/channel.h"

namespace drawbank {

// One print item: a text, or a number written in number form and one blank.
struct Item {
  Item(const char* t) : text(t) {}
  Item(std::string_view t) : text(t) {}
  Item(const std::string& t) : text(t) {}
  template <typename N>
    requires std::integral<N> || std::floating_point<N>
  Item(N n) : isNumber(true), number(static_cast<float>(n)) {}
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

// Blanks up to the next print zone of 14 columns, or a line end near the end of the line.
void printZone(Channel& channel);

}  // namespace drawbank
