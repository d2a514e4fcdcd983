#include "search/search_menu.h"

namespace drawbank {
// Not built yet: back to the title screen.
void searchAndPrintMenu(Machine&, Numpick&) {}
}  // namespace drawbank
