#pragma once
// The graphics module, opened once, on the first call: beside the program, in
// ../lib/drawbank/modules/ from the folder of the running program's own file.
#include <string>

#include "terminal/graphics_module.h"

namespace drawbank {

// The module's functions. A RuntimeFailure naming the file and the fault when the module
// cannot be opened; each later call tells the same.
const DrawbankGraphicsModule& graphicsModule();

// Where the module is looked for.
std::string graphicsModulePath();

}  // namespace drawbank
