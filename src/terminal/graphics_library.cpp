#include "terminal/graphics_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "core/failure.h"
#include "terminal/program_folder.h"

namespace drawbank {
namespace {

// The module's table, or nullptr with the fault told.
template <typename Module>
const Module* open(std::string_view file, const char* entryName, std::string& fault) {
  const std::string path = graphicsModulePath(file);
  // Every symbol bound at once: a module that lacks one fails here, not in the middle of a picture.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    // The loader's message names the file.
    fault = "cannot load the graphics module " + (why != nullptr ? std::string(why) : path);
    return nullptr;
  }
  auto entry = reinterpret_cast<const Module* (*)()>(dlsym(handle, entryName));
  const Module* module = entry != nullptr ? entry() : nullptr;
  if (module == nullptr || module->version != DRAWBANK_GRAPHICS_MODULE_VERSION) {
    fault = "the graphics module " + path + " does not belong to this program";
    return nullptr;
  }
  return module;  // kept open for the rest of the program
}

template <typename Module>
const Module& opened(std::string_view file, const char* entryName) {
  static std::string fault;
  static const Module* module = open<Module>(file, entryName, fault);
  if (module == nullptr) throw RuntimeFailure(fault);
  return *module;
}

}  // namespace

std::string graphicsModulePath(std::string_view file) {
  // No folder of its own: a name that opens nothing, never one of the current folder.
  const std::string folder = programFolder();
  if (folder.empty()) return "/nonexistent/drawbank/modules/" + std::string(file);
  return folder + "/../lib/drawbank/modules/" + std::string(file);
}

const DrawbankSymbolModule& symbolModule() {
  return opened<DrawbankSymbolModule>("drawbank-symbols.so", DRAWBANK_SYMBOL_MODULE_ENTRY);
}

const DrawbankSixelModule& sixelModule() {
  return opened<DrawbankSixelModule>("drawbank-sixel.so", DRAWBANK_SIXEL_MODULE_ENTRY);
}

}  // namespace drawbank
