// The maths library for drawbank, loaded when one of its functions is first called. Only stats'
// distributions, the figures that wheel and tickets lay out (and SQL's maths functions, which
// drawbank never asks for) call it: linked in, it would be loaded and relocated at the start of
// every command, --version and check among them. For x86-64 with the GNU C library (its name of
// the library, a long double of 64 mantissa bits); other builds link the library as usual.
// A function of the library left out here is simply linked as usual. Compiled with hidden
// visibility and without the compiler's built-in maths, so that these are the program's own
// definitions and none of them calls itself. The list holds what GCC's and clang's builds call.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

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
    // Said as plainly as the fault allows: no stream, no allocation.
    const char* const why = dlerror();
    const auto say = [](const char* text) {
      [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
    };
    say("drawbank: the maths library (libm.so.6) cannot be used: ");
    say(why != nullptr ? why : name);
    say("\n");
    _exit(1);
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
DRAWBANK_MATHS(long, lround, (double x), (x))
DRAWBANK_MATHS(long long, llround, (double x), (x))
DRAWBANK_MATHS(double, expm1, (double x), (x))
DRAWBANK_MATHS(double, log1p, (double x), (x))
DRAWBANK_MATHS(double, log2, (double x), (x))
DRAWBANK_MATHS(double, exp2, (double x), (x))
DRAWBANK_MATHS(double, cbrt, (double x), (x))
DRAWBANK_MATHS(double, hypot, (double x, double y), (x, y))
DRAWBANK_MATHS(long, lroundf, (float x), (x))
DRAWBANK_MATHS(float, fmodf, (float x, float y), (x, y))
DRAWBANK_MATHS(float, sqrtf, (float x), (x))
DRAWBANK_MATHS(float, logf, (float x), (x))
DRAWBANK_MATHS(float, expf, (float x), (x))
DRAWBANK_MATHS(float, powf, (float x, float y), (x, y))
DRAWBANK_MATHS(long double, fmodl, (long double x, long double y), (x, y))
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

// The whole-number roundings, which the reading of draw files calls in some builds, written out
// here so that no command loads the library for them: the C library's results, signed zeros,
// infinities and NaNs included. Below `whole` every value of the type is a whole number; under it
// the value fits the integer the cast goes through.
#define DRAWBANK_ROUNDINGS(type, suffix, whole, integer)                                                  \
  type trunc##suffix(type x) noexcept {                                                                   \
    if (!(__builtin_fabs##suffix(x) < whole)) return x;                                                   \
    return __builtin_copysign##suffix(static_cast<type>(static_cast<integer>(x)), x);                     \
  }                                                                                                       \
  type floor##suffix(type x) noexcept {                                                                   \
    const type t = trunc##suffix(x);                                                                      \
    return t > x ? t - 1 : t;                                                                             \
  }                                                                                                       \
  type ceil##suffix(type x) noexcept {                                                                    \
    const type t = trunc##suffix(x);                                                                      \
    return t < x ? t + 1 : t;                                                                             \
  }                                                                                                       \
  type round##suffix(type x) noexcept {                                                                   \
    const type t = trunc##suffix(x);                                                                      \
    return __builtin_fabs##suffix(x - t) >= static_cast<type>(0.5) ? t + __builtin_copysign##suffix(1, x) \
                                                                   : t;                                   \
  }

DRAWBANK_ROUNDINGS(float, f, 8388608.0f, int)
DRAWBANK_ROUNDINGS(double, , 4503599627370496.0, long long)
DRAWBANK_ROUNDINGS(long double, l, 9223372036854775808.0L, long long)

}  // extern "C"
