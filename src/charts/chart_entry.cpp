#include "charts/chart_entry.h"

namespace drawbank {
// Not built yet: back to the title screen.
void chartEntry(Machine&, Numpick&) {}
void specialDateEntry(Machine&, Numpick&) {}
}  // namespace drawbank
