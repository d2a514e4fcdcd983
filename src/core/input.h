#pragma once
// Questions and pauses: prompted input, the yes/no comparison and wait for space.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace drawbank {

struct Machine;

enum class QuestionMark { Shown, None };

// Prompt at the cursor, then "? " unless none; a line typed with echo; "Redo from start"
// and the prompt again while the line cannot be read as the kind asked for.
std::string inputText(Machine& m, std::string_view prompt, QuestionMark mark);
float inputNumber(Machine& m, std::string_view prompt, QuestionMark mark);

// The typed line read as an answer; nothing when it cannot be read.
std::optional<std::string> readTextAnswer(std::string_view line);
std::optional<float> readNumberAnswer(std::string_view line);

// Exact, case-sensitive comparison with the answers a question accepts.
bool isOneOf(std::string_view answer, std::initializer_list<std::string_view> accepted);

// Takes keys until the space bar; nothing is echoed.
void waitForSpace(Machine& m);

}  // namespace drawbank
