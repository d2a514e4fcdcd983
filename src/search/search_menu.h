#pragma once
// Main menu B: the search and print menu, the search by date and the list.
namespace drawbank {
struct Machine;
struct Numpick;
void searchAndPrintMenu(Machine& m, Numpick& state);
}  // namespace drawbank
