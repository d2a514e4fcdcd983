/*
 * Shows a menu of graphics adapters, has the choice confirmed, writes the adapter's file value and
 * hands over to numpick. An unknown menu answer and a refused confirmation both lead back to the
 * top of one loop, which clears and redraws the whole screen. The output file is opened ahead of
 * that loop, so a failure to open it ends the run with the screen untouched.
 */
#include "vidsel/vidsel.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/display_adapter.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"
#include "drawbank_version.h"

namespace drawbank {
namespace {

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

// The adapter of a menu answer; nothing for an answer that shows the menu again.
std::optional<DisplayAdapter> choose(const std::string& answer) {
  using A = DisplayAdapter;
  // Just these spellings count, so "Bb" or "vga" gives nullopt and the menu again. The empty
  // string is Return, which picks VGA.
  return chooseAnswer<std::optional<A>>(answer,
                                        {{{"a", "A"}, A::None},
                                         {{"b", "B"}, A::Vga},
                                         {{"c", "C"}, A::Ega},
                                         {{"d", "D"}, A::Cga},
                                         {{""}, A::Vga}},
                                        std::nullopt);
}

}  // namespace

void runVidsel(Machine& m) {
  // Opened before anything is shown: the file stays empty until a choice is confirmed.
  // vidsel's file alone: a link planted in its place is refused, never emptied through.
  OutputFile file(m.files.openRefusingLinks(kDisplayModeFile, FileAccess::Empty));
  // Not null after the loop: the break comes after the assignment in the same pass.
  const AdapterValues* choice = nullptr;
  for (;;) {
    setupScreen(m);
    std::optional<DisplayAdapter> chosen = choose(inputText(m, "Enter [A B C D] : ", QuestionMark::None));
    if (!chosen) continue;
    choice = &adapterValues(*chosen);
    print(m.screen, {""});
    print(m.screen, {"Your answer is: ", choice->menuName});
    print(m.screen, {""});
    std::string answer = inputText(m, "Is that correct [Y]es or [N]o : ", QuestionMark::Shown);
    // Anything but these four spellings confirms, an empty answer and "No" included.
    if (!isOneOf(answer, {"n", "N", "no", "NO"})) break;
  }
  print(file, {choice->fileValue});
  // Closed before the start, because a successful start does not come back here; if numpick cannot
  // be started, the confirmed choice is already in the file.
  file.close();
  m.launcher.start("numpick");
}

}  // namespace drawbank
