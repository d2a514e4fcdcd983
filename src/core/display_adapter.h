#pragma once
// The graphics adapter that vidsel chooses and numpick's charts are drawn for, with everything
// that differs between the adapters in one table.
#include <optional>
#include <string>
#include <string_view>

namespace drawbank {

// The file in which vidsel leaves the adapter for numpick.
inline constexpr std::string_view kDisplayModeFile = "vidsel.dat";

enum class DisplayAdapter { None, Vga, Ega, Cga };

struct AdapterValues {
  DisplayAdapter adapter;
  float fileValue;            // what the display-mode file holds for it
  std::string_view menuName;  // vidsel's answer: "None", "VGA", "EGA", "CGA"
  int screenMode;             // the graphics screen of its bar chart; 0 (text) for none
  // The bar chart: the pixel row of the bars' foot, pixels a count, text rows the scale stands
  // higher than on VGA.
  float baseLine, barScale, labelShift;
  // The bar chart's text places: the upper digit row (the lower follows it), the prompt's row
  // and column.
  float digitRow, promptRow, promptColumn;
};

const AdapterValues& adapterValues(DisplayAdapter adapter);

// What the display-mode file names: an adapter, or a value that names none. Such a value
// stops the first graphic chart with `fault`, as the screen mode it leaves is the text screen.
struct DisplayMode {
  std::optional<DisplayAdapter> adapter = DisplayAdapter::None;
  std::string fault;  // when no adapter: what the chart fails with
};

// The first item of the display-mode file as an adapter: only 0, 1, 2 and 3 name one.
DisplayMode displayModeOf(float fileValue);

}  // namespace drawbank
