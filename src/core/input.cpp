/*
 * Turns key presses into answers. typeLine gathers and echoes one line, a reader function turns it
 * into a value or refuses it, and askUntilReadable repeats prompt and line until the reader
 * accepts. The text and number questions differ only in the reader they pass. Keys come through
 * Machine::nextKey, which updates the display first, so the echo written here needs no update of
 * its own.
 */
#include "core/input.h"

#include "core/machine.h"
#include "core/number_syntax.h"
#include "core/print.h"

namespace drawbank {
namespace {

constexpr size_t kMaxLine = 255;

// One typed line with echo, Backspace and Tab; Enter ends it with a line end.
std::string typeLine(Machine& m) {
  std::string line;
  for (;;) {
    int k = m.nextKey();
    if (k == key::Enter || k == '\n') {
      m.screen.lineEnd();
      return line;
    }
    if (k == key::Backspace || k == key::Delete) {
      if (!line.empty()) {
        // Line and screen step back together; on an empty line neither moves, which keeps the
        // prompt from being erased.
        line.pop_back();
        m.screen.backspace();
      }
      continue;
    }
    if (k == key::Tab) {
      // Tab stops count from the start of the typed line, not from the screen's edge: after 2
      // characters a Tab adds 6 blanks, after 8 it adds 8.
      size_t blanks = 8 - line.size() % 8;
      // At 250 characters a Tab would add 6 blanks and pass the limit, so it beeps and adds the 5
      // that fit.
      if (line.size() + blanks > kMaxLine) {
        m.display.beep();
        blanks = kMaxLine - line.size();
      }
      line.append(blanks, ' ');
      m.screen.write(std::string(blanks, ' '));
      continue;
    }
    if (k < 32 || k > 255) continue;  // other keys do nothing here
    if (line.size() >= kMaxLine) {
      m.display.beep();
      continue;
    }
    char c = static_cast<char>(k);
    line += c;
    m.screen.write(std::string_view(&c, 1));
  }
}

template <typename T, typename Read>
T askUntilReadable(Machine& m, std::string_view prompt, QuestionMark mark, Read read) {
  for (;;) {
    m.screen.write(prompt);
    if (mark == QuestionMark::Shown) m.screen.write("? ");
    std::optional<T> answer = read(typeLine(m));
    if (answer) return *answer;
    m.screen.lineEnd();
    print(m.screen, {"Redo from start"});
  }
}

bool onlyBlanks(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

std::optional<std::string> readTextAnswer(std::string_view line) {
  size_t i = line.find_first_not_of(" \t\n");
  // An empty or blank line is a readable, empty answer and does not repeat the question.
  if (i == std::string_view::npos) return std::string();
  line.remove_prefix(i);
  if (line.front() == '"') {
    size_t close = line.find('"', 1);
    // A quote left open takes the rest of the line, trailing blanks included.
    if (close == std::string_view::npos) return std::string(line.substr(1));
    if (!onlyBlanks(line.substr(close + 1))) return std::nullopt;
    return std::string(line.substr(1, close - 1));
  }
  // Outside quotes a comma makes the line unreadable; inside them it is part of the text.
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  size_t end = line.find_last_not_of(' ');
  return std::string(line.substr(0, end + 1));
}

std::optional<float> readNumberAnswer(std::string_view line) {
  size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0.0f;
  line.remove_prefix(i);
  NumberScan scan = scanNumber(line);
  // "12abc" scans as 12 with 2 characters used, and the "abc" left over refuses the line.
  if (!scan.found || !onlyBlanks(line.substr(scan.used))) return std::nullopt;
  return scan.value;
}

std::string inputText(Machine& m, std::string_view prompt, QuestionMark mark) {
  return askUntilReadable<std::string>(m, prompt, mark, readTextAnswer);
}

float inputNumber(Machine& m, std::string_view prompt, QuestionMark mark) {
  return askUntilReadable<float>(m, prompt, mark, readNumberAnswer);
}

bool isOneOf(std::string_view answer, std::initializer_list<std::string_view> accepted) {
  for (std::string_view a : accepted)
    if (answer == a) return true;
  return false;
}

void waitForSpace(Machine& m) {
  while (m.nextKey() != key::Space) {
  }
}

}  // namespace drawbank
