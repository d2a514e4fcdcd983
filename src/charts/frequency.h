#pragma once
// The frequency table: how often each number 1 to 49 was drawn, as a main number and as the bonus.
namespace drawbank {

struct DrawTable;
struct FrequencyState;

// Clears the counts and the chart values, then counts the draws of the table in file order:
// with the chart flag "Y" only those inside the date range, otherwise all of them. With "N"
// the date range then names the first and the last draw of the table.
void frequencyCount(FrequencyState& frequency, const DrawTable& draws);

}  // namespace drawbank
