#include "generator/generator.h"

namespace drawbank {
// Not built yet: back to the title screen.
void generatorRun(Machine&, Numpick&) {}
}  // namespace drawbank
