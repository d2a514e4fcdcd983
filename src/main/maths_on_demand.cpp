// The maths library for drawbank, loaded when one of its functions is first called. Only stats'
// distributions (and SQL's maths functions, which drawbank never asks for) call it: linked in, it
// would be loaded and relocated at the start of every command, --version and check among them.
// A function of the library left out here is simply linked as usual. Compiled with hidden
// visibility and without the compiler's built-in maths, so that these are the program's own
// definitions and none of them calls itself.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

namespace {

void* library() {
  static void* const lib = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
  return lib;
}

// The library's function `name`; without it the program cannot go on, and says why.
template <typename Function>
Function function(const char* name) {
  void* const lib = library();
  void* const found = lib != nullptr ? dlsym(lib, name) : nullptr;
  if (found == nullptr) {
    static const char kMissing[] = "drawbank: the maths library (libm.so.6) cannot be loaded\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMissing, sizeof kMissing - 1);
    std::abort();
  }
  return reinterpret_cast<Function>(found);
}

}  // namespace

// Each is the library's function of the same name, found at its first call.
#define DRAWBANK_MATHS(result, name, parameters, arguments)                  \
  result name parameters noexcept {                                          \
    static const auto call = function<result(*) parameters noexcept>(#name); \
    return call arguments;                                                   \
  }

extern "C" {

DRAWBANK_MATHS(double, acos, (double x), (x))
DRAWBANK_MATHS(double, acosh, (double x), (x))
DRAWBANK_MATHS(double, asin, (double x), (x))
DRAWBANK_MATHS(double, asinh, (double x), (x))
DRAWBANK_MATHS(double, atan, (double x), (x))
DRAWBANK_MATHS(double, atan2, (double y, double x), (y, x))
DRAWBANK_MATHS(double, atanh, (double x), (x))
DRAWBANK_MATHS(double, ceil, (double x), (x))
DRAWBANK_MATHS(double, cos, (double x), (x))
DRAWBANK_MATHS(double, cosh, (double x), (x))
DRAWBANK_MATHS(double, exp, (double x), (x))
DRAWBANK_MATHS(double, fmod, (double x, double y), (x, y))
DRAWBANK_MATHS(double, log, (double x), (x))
DRAWBANK_MATHS(double, log10, (double x), (x))
DRAWBANK_MATHS(double, pow, (double x, double y), (x, y))
DRAWBANK_MATHS(double, sin, (double x), (x))
DRAWBANK_MATHS(double, sinh, (double x), (x))
DRAWBANK_MATHS(double, sqrt, (double x), (x))
DRAWBANK_MATHS(double, tan, (double x), (x))
DRAWBANK_MATHS(double, tanh, (double x), (x))
DRAWBANK_MATHS(double, trunc, (double x), (x))
DRAWBANK_MATHS(long, lround, (double x), (x))
DRAWBANK_MATHS(long double, asinl, (long double x), (x))
DRAWBANK_MATHS(long double, expl, (long double x), (x))
DRAWBANK_MATHS(long double, expm1l, (long double x), (x))
DRAWBANK_MATHS(long double, frexpl, (long double x, int* e), (x, e))
DRAWBANK_MATHS(long double, ldexpl, (long double x, int e), (x, e))
DRAWBANK_MATHS(long double, log1pl, (long double x), (x))
DRAWBANK_MATHS(long double, logl, (long double x), (x))
DRAWBANK_MATHS(long double, powl, (long double x, long double y), (x, y))
DRAWBANK_MATHS(long double, sinl, (long double x), (x))
DRAWBANK_MATHS(long double, sqrtl, (long double x), (x))

}  // extern "C"
