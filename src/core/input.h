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

// One row of a question's table: the answers that make a choice, compared exactly.
template <typename Choice>
struct AnswerRow {
  std::initializer_list<std::string_view> answers;
  Choice choice;
};

// A question's table read in order: the choice of the first row that holds the answer, or
// `otherwise` for an answer on no row.
template <typename Choice>
Choice chooseAnswer(std::string_view answer, std::initializer_list<AnswerRow<Choice>> table,
                    Choice otherwise) {
  for (const AnswerRow<Choice>& row : table)
    if (isOneOf(answer, row.answers)) return row.choice;
  return otherwise;
}

// Takes keys until the space bar; nothing is echoed.
void waitForSpace(Machine& m);

}  // namespace drawbank
