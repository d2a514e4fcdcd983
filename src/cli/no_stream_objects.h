#pragma once
// Include before a library header that includes <iostream> where the file needs none of the
// standard stream objects: <iostream> puts an object in each file that includes it which makes
// cin, cout, cerr and clog and the locale before main, for every drawbank command (--version
// too). drawbank makes its own streams (src/main/drawbank.cpp) and hands them on; CLI11 and
// Boost.Math get those, and none of their functions that would write to std::cout or std::cerr
// themselves is called, so those two are only declared here. With the GNU C++ library only;
// elsewhere <iostream> comes as it is.
#include <istream>
#include <ostream>
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_IOSTREAM)
#define _GLIBCXX_IOSTREAM 1
namespace std {
extern ostream cout;
extern ostream cerr;
}  // namespace std
#endif
