// Any bytes as the display-mode file: its first item is read as a number (a word reads as 0,
// a file without any item fails), every later item can be read in turn, and numpick starts
// with it or shows its error screen; a chart is shown in that display mode (a mode outside
// 0 to 3 may end in the error screen, never in a crash).
#include <cmath>

#include "core/number_syntax.h"
#include "core/text_file.h"
#include "fuzz_support.h"
#include "numpick/numpick_state.h"

using namespace drawbank;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Rig& rig = fuzz::rig();
  std::string_view bytes = fuzz::asText(data, size);
  rig.write("vidsel.dat", bytes);
  rig.write("numbers2.dat", "  3  5 92  3 12 25 33 41 47  9 \r\n");
  auto m = rig.machine("");

  // Only blanks before the end: there is no item at all.
  bool noItem = bytes.find_first_not_of(' ') == std::string_view::npos;
  bool readable = true;
  float mode = 0;
  {
    InputFile file(m->files, "vidsel.dat");
    try {
      mode = file.readNumber();
      // The first item: after the blanks, up to a blank, a comma or a CR; its leading number.
      size_t start = bytes.find_first_not_of(' ');
      size_t end = bytes.find_first_of(std::string_view(" ,\r", 3), start);
      NumberScan scan = scanNumber(bytes.substr(start, end == std::string_view::npos ? end : end - start));
      FUZZ_CHECK(mode == (scan.found ? scan.value : 0.0f));
      FUZZ_CHECK(std::isfinite(mode));
    } catch (const RuntimeFailure&) {
      readable = false;
    }
    FUZZ_CHECK(readable == !noItem);
    // The rest of the file, item by item, as numbers and texts in turn; each read consumes.
    size_t items = 0;
    try {
      while (readable && !file.atEnd()) {
        FUZZ_CHECK(++items <= size);
        if (items % 2) {
          FUZZ_CHECK(std::isfinite(file.readNumber()));
        } else {
          std::string text = file.readText();
          FUZZ_CHECK(text.size() <= size);
        }
      }
    } catch (const RuntimeFailure&) {
      // Only blanks were left: reading past the last item fails by the item rules.
    }
  }

  auto state = std::make_unique<Numpick>();
  // The chart menu, a chart of all numbers with the bonus numbers, back to the menu, end.
  auto run = fuzz::runNumpickOn(*rig.machine("F\nD\n M\nH\n "), *state);
  FUZZ_CHECK(!run.keysRanOut);
  FUZZ_CHECK(state->draws.count == (readable ? 1 : 0));
  if (!readable) {
    FUZZ_CHECK(run.status == 1);
  } else if (mode == 0.0f || mode == 1.0f || mode == 2.0f || mode == 3.0f) {
    FUZZ_CHECK(run.status == 0);
  } else {
    FUZZ_CHECK(run.status == 0 || run.status == 1);
  }
  return 0;
}
