#include "vidsel/vidsel.h"

#include "shell/machine.h"

namespace drawbank {
// Not built yet: starts numpick at once.
void runVidsel(Machine& m) { m.launcher.start("numpick"); }
}  // namespace drawbank
