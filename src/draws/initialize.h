#pragma once
// Main menu E: emptying the draw file after a confirmation.
namespace drawbank {
struct Machine;
// The draw table keeps the draws of its last load; only the file is emptied.
void initializeDataFiles(Machine& m);
}  // namespace drawbank
