#include "charts/bar_chart.h"

namespace drawbank {
// Not built yet: back to the title screen.
void barChart(Machine&, Numpick&) {}
}  // namespace drawbank
