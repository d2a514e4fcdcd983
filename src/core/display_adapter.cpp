/*
 * Keeps what differs between the adapters in one table and looks it up two ways: directly by
 * enumerator, or by the number read from the display-mode file, where a number that matches no row
 * comes back as a fault text instead of an adapter.
 */
#include "core/display_adapter.h"

#include <cstdio>

namespace drawbank {
namespace {

// Rows must stand in the order of the enum, since adapterValues uses the enumerator as the index.
constexpr AdapterValues kAdapters[] = {
    {DisplayAdapter::None, 0, "None", 0, 0, 0, 0, 0, 0, 0},
    {DisplayAdapter::Vga, 1, "VGA", 12, 350, 5, 0, 23, 26, 22},
    {DisplayAdapter::Ega, 2, "EGA", 9, 280, 3.5f, 1, 21, 24, 20},
    {DisplayAdapter::Cga, 3, "CGA", 2, 150, 1.5f, 1, 20, 23, 22},
};

}  // namespace

const AdapterValues& adapterValues(DisplayAdapter adapter) { return kAdapters[static_cast<int>(adapter)]; }

DisplayMode displayModeOf(float fileValue) {
  for (const AdapterValues& a : kAdapters)
    if (fileValue == a.fileValue) return {a.adapter, {}};
  char value[32];
  std::snprintf(value, sizeof value, "%g", static_cast<double>(fileValue));
  return {std::nullopt, std::string(kDisplayModeFile) + ": the display mode " + value +
                            " is not 0, 1, 2 or 3 (vidsel chooses one)"};
}

}  // namespace drawbank
