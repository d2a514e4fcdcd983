#include "vidsel/vidsel.h"
#include "drawbank_version.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"

namespace drawbank {
namespace {

constexpr std::string_view kDisplayModeFile = "vidsel.dat";

void setupScreen(Machine& m) {
  m.screen.clear();
  printLines(m.screen, {"",
                        "This program is used to set up the graphics mode for ",
                        "Drawbank Package Version " DRAWBANK_VERSION ". Note that only CGA, ",
                        "EGA and VGA are supported at this time. If your graphic",
                        "mode is not supported, please use option A for the time being.",
                        "",
                        "Other graphic modes will be added if there is demand.",
                        "",
                        "Note also that this program is not required for previous versions",
                        "of Drawbank Package (before version 5.01b).",
                        "",
                        "Graphics Mode Setup",
                        "-------------------",
                        "",
                        "[A]  -  No Graphics Card",
                        "[B]  -  VGA Graphics Card",
                        "[C]  -  EGA Graphics Card",
                        "[D]  -  CGA Graphics Card",
                        "",
                        "[Return] defaults to VGA mode ...",
                        ""});
}

struct Choice {
  float mode;
  std::string_view name;
};

// The display mode of a menu answer; nothing for an answer that shows the menu again.
std::optional<Choice> choose(const std::string& answer) {
  return chooseAnswer<std::optional<Choice>>(answer,
                                             {{{"a", "A"}, Choice{0, "None"}},
                                              {{"b", "B"}, Choice{1, "VGA"}},
                                              {{"c", "C"}, Choice{2, "EGA"}},
                                              {{"d", "D"}, Choice{3, "CGA"}},
                                              {{""}, Choice{1, "VGA"}}},
                                             std::nullopt);
}

}  // namespace

void runVidsel(Machine& m) {
  // Opened before anything is shown: the file stays empty until a choice is confirmed.
  OutputFile file(m.files, kDisplayModeFile, FileAccess::Empty);
  Choice choice{};
  for (;;) {
    setupScreen(m);
    std::optional<Choice> chosen = choose(inputText(m, "Enter [A B C D] : ", QuestionMark::None));
    if (!chosen) continue;
    choice = *chosen;
    print(m.screen, {""});
    print(m.screen, {"Your answer is: ", choice.name});
    print(m.screen, {""});
    std::string answer = inputText(m, "Is that correct [Y]es or [N]o : ", QuestionMark::Shown);
    if (!isOneOf(answer, {"n", "N", "no", "NO"})) break;
  }
  print(file, {choice.mode});
  file.close();
  m.launcher.start("numpick");
}

}  // namespace drawbank
