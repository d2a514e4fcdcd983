#include "generator/generator.h"

#include "generator/generator_setup.h"
#include "generator/set_generation.h"

namespace drawbank {

// Back to the title screen afterwards, whichever way the run ends.
void generatorRun(Machine& m, GeneratorMode mode, GeneratorState& generator) {
  if (generatorSetup(m, mode, generator)) setGeneration(m, mode, generator);
}

}  // namespace drawbank
