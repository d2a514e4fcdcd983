#pragma once
// The credit texts of the title screen and of printed pages.
#include <string_view>

#include "core/print.h"

namespace drawbank {
constexpr std::string_view kCreditLine1 = "A companion for players of the 6 out of 49 lottery";
constexpr std::string_view kCreditLine2 = "Written and kept by the Drawbank developers";
// The line that closes the number sets and printed pages.
constexpr std::string_view kCreditLine = "Drawbank Package, written by the Drawbank developers";

// The end of a printed page of sets or counts: an empty line, the credit line, an empty line
// and the form feed that ejects the page.
inline void closePrintedPage(Channel& printer) { printLines(printer, {"", kCreditLine, "", "\f"}); }
}  // namespace drawbank
