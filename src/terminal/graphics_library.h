#pragma once
// The graphics modules, each opened once, on its first call: beside the program, in
// ../lib/drawbank/modules/ from the folder of the running program's own file. A picture form
// opens only the module of its own library.
#include <string>
#include <string_view>

#include "terminal/graphics_module.h"

namespace drawbank {

// The modules' functions. A RuntimeFailure naming the file and the fault when a module cannot
// be opened; each later call tells the same.
const DrawbankSymbolModule& symbolModule();
const DrawbankSixelModule& sixelModule();

// Where the module of that file name ("drawbank-sixel.so") is looked for.
std::string graphicsModulePath(std::string_view file);

}  // namespace drawbank
