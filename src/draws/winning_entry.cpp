#include "draws/winning_entry.h"

namespace drawbank {
// Not built yet: back to the title screen.
void winningNumbersEntry(Machine&, Numpick&) {}
}  // namespace drawbank
