#include "draws/initialize.h"

namespace drawbank {
// Not built yet: back to the title screen.
void initializeDataFiles(Machine&, Numpick&) {}
}  // namespace drawbank
