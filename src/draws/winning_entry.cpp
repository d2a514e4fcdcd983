#include "draws/winning_entry.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"
#include "core/value.h"
#include "draws/draw_rules.h"
#include "draws/draw_table.h"

namespace drawbank {
namespace {

// Shown instead of storing a draw that the table could never hold.
constexpr std::string_view kTableFull = "The database is full (1000 draws) : this draw is not stored !";
// A year that the two-character field of the draw line cannot hold.
constexpr std::string_view kYearRefused = "Year must be the last two digits !";

void entryScreen(Machine& m, const LastStoredDraw& last) {
  m.screen.clear();
  const DrawRecord& f = last.fields;
  printLines(m.screen,
             {"", "Winning Numbers Entry", "---------------------", "",
              "This section allows you to enter winning numbers from each draw.",
              "It then stores the numbers in a database for use with the chart", "used in section B.", ""});
  print(m.screen, {"Date last updated    : ", last.monthName, f[Day], f[Year]});
  print(m.screen,
        {"Last numbers entered : ", f[First], f[Second], f[Third], f[Fourth], f[Fifth], f[Sixth], f[Bonus]});
  print(m.screen, {""});
}

// Asks until `refusal` has no message for the answer; each message stands on a line of its own.
template <typename Refusal>
float askChecked(Machine& m, std::string_view prompt, Refusal refusal) {
  for (;;) {
    float v = inputNumber(m, prompt, QuestionMark::Shown);
    std::string_view message = refusal(v);
    if (message.empty()) return v;
    print(m.screen, {message});
  }
}

bool outOfRange(float v, float low, float high) { return v < low || v > high; }

// A number of the draw outside the draw's range, as typed or as the draw line rounds it.
bool numberOutOfRange(float v) {
  const double written = roundField(v);
  return outOfRange(v, kLowestNumber, kHighestNumber) ||
         !(written >= kLowestNumber && written <= kHighestNumber);
}

// A number typed before `field` (First up to field - 1) that equals v, as typed or as the draw
// line rounds both: 7.2 after 7 would store the same number twice.
bool alreadyPicked(const DrawRecord& typed, int field, float v) {
  for (int f = First; f < field; ++f) {
    const float earlier = typed[fieldNumber(f)];
    if (earlier == v || roundField(earlier) == roundField(v)) return true;
  }
  return false;
}

// The date and the seven numbers of one draw; false when the user leaves (month or first number 0).
bool askDraw(Machine& m, DrawRecord& typed) {
  float month = askChecked(m, "Enter Month: ", [](float v) -> std::string_view {
    if (v == 0) return {};
    return outOfRange(v, 1, 12) ? "Month out of range !" : "";
  });
  if (month == 0) return false;
  typed[Month] = month;
  typed[Day] = askChecked(m, "Enter day: ", [](float v) -> std::string_view {
    return outOfRange(v, 1, 31) ? "Day out of range!" : "";
  });
  float year = askChecked(m, "Enter last two digits of year : ", [&](float v) -> std::string_view {
    if (m.settings.years.fourDigitYear(v)) return {};
    double field = roundField(v);
    return field < -9 || field > 99 ? kYearRefused : "";
  });
  if (std::optional<int> full = m.settings.years.fourDigitYear(year))
    year = static_cast<float>(m.settings.years.twoDigits(*full));
  typed[Year] = year;

  float first = askChecked(m, "Enter 1st number: ", [](float v) -> std::string_view {
    if (v == 0) return {};
    return numberOutOfRange(v) ? "Number Out of range !" : "";
  });
  if (first == 0) return false;
  typed[First] = first;

  constexpr std::string_view kPrompts[] = {"Enter 2nd number: ", "Enter 3rd number: ", "Enter 4th number: ",
                                           "Enter 5th number: ", "Enter 6th number: "};
  for (int field = Second; field <= Sixth; ++field) {
    typed[fieldNumber(field)] = askChecked(m, kPrompts[field - Second], [&](float v) -> std::string_view {
      if (numberOutOfRange(v)) return "Number Out of Range !";
      return alreadyPicked(typed, field, v) ? "Number already picked!" : "";
    });
  }
  typed[Bonus] = askChecked(m, "Enter bonus number : ", [&](float v) -> std::string_view {
    if (numberOutOfRange(v)) return "Number Out of Range !";
    return alreadyPicked(typed, Bonus, v) ? "Number already picked !" : "";
  });
  return true;
}

// A text question whose empty answer counts as "Y".
std::string askYesDefault(Machine& m, std::string_view prompt) {
  std::string answer = inputText(m, prompt, QuestionMark::Shown);
  if (answer.empty()) answer.assign(1, 'Y');
  return answer;
}

// Draws in the file: the next load reads the file, so it decides what the table must hold.
int drawsIn(File& file) {
  InputFile in(file);
  long items = 0;
  while (!in.atEnd()) {
    in.readNumber();
    ++items;
  }
  return static_cast<int>((items + 9) / 10);
}

// Appends the draw line to the file that bears the name now (created again when it is gone),
// counted and written under its lock so that two programs never pass the table's capacity
// together. False when the file holds a full table already.
bool storeDraw(Machine& m, const DrawRecord& typed) {
  std::unique_ptr<File> file = m.files.open(kDrawFile, FileAccess::Append);
  file->lock();
  if (drawsIn(*file) >= DrawTable::kCapacity) {
    if (!m.fullFileStore) return false;
    // A folder that keeps its whole history: the oldest draw leaves the file, kept there.
    std::array<float, 10> fields{};
    std::copy(typed.begin(), typed.end(), fields.begin());
    m.fullFileStore->storeInFull(m.files, fields);
    file->close();
    return true;
  }
  OutputFile line(*file);
  printUsing(line, kDrawLineTemplate, typed.data(), static_cast<int>(typed.size()));
  if (file->created()) m.files.syncFolder();
  file->close();
  return true;
}

// The draw file is there when the entry starts, created empty when missing.
void makeSureOfTheFile(Machine& m) {
  std::unique_ptr<File> file = m.files.open(kDrawFile, FileAccess::Append);
  if (file->created()) m.files.syncFolder();
  file->close();
}

}  // namespace

void winningNumbersEntry(Machine& m, DrawTable& draws) {
  makeSureOfTheFile(m);
  for (;;) {
    entryScreen(m, draws.last);
    DrawRecord typed{};
    if (!askDraw(m, typed)) break;

    print(m.screen, {""});
    const std::string answer = askYesDefault(m, "Is the above correct [Y]es  No  Quit [Y default] : ");
    if (isOneOf(answer, {"n", "N", "no", "NO"})) continue;
    if (isOneOf(answer, {"Q", "q"})) break;

    if (!storeDraw(m, typed)) {
      print(m.screen, {kTableFull});
    } else {
      draws.last.fields = typed;
      draws.last.fields[Year] = m.settings.years.fullYear(typed[Year]);
      draws.last.monthName = std::string(monthName(typed[Month]));
    }

    print(m.screen, {""});
    if (!isOneOf(askYesDefault(m, "Any more winning numbers ??? [Y] or No [Y default] "), {"Y", "y"})) {
      loadDrawTable(m, draws);
      return;
    }
  }
}

}  // namespace drawbank
