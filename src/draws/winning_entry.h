#pragma once
// Main menu A: typing winning draws and appending them to the draw file.
namespace drawbank {
struct Machine;
struct DrawTable;
// Each stored draw becomes the table's last stored draw; the table is loaded again from the
// file when the user has no more draws.
void winningNumbersEntry(Machine& m, DrawTable& draws);
}  // namespace drawbank
