/*
 * Leads from the main menu into the charts. The draws are counted first, because the chart menu
 * builds its chart values from those counts, and the menu then runs until the user leaves it. The
 * special-date way fills the range in the shared frequency state and then joins the same path.
 */
#include "charts/chart_entry.h"

#include "charts/chart_menu.h"
#include "charts/frequency.h"
#include "core/input.h"
#include "core/machine.h"
#include "core/print.h"

namespace drawbank {

void chartEntry(Machine& m, const DrawTable& draws, const DisplayMode& mode, FrequencyState& frequency,
                ChartSettings& chart, ChartCarryOver& carry) {
  frequencyCount(frequency, draws);
  // Without this, an answer outside the menu's table would show the chart with the selection of an
  // earlier visit.
  chart.selection = ChartSelection::None;
  chartMenu(m, mode, frequency, chart, carry);
}

void specialDateEntry(Machine& m, const DrawTable& draws, const DisplayMode& mode, FrequencyState& frequency,
                      ChartSettings& chart, ChartCarryOver& carry) {
  m.screen.clear();
  printLines(m.screen, {"", "View Graphs from specified date", ""});
  // Taken as typed: a range whose start lies after its end simply counts no draw.
  DateRange& r = frequency.range;
  r.startYear = m.settings.years.typedYear(
      inputNumber(m, "Enter Year to start from [last 2 digits] : ", QuestionMark::None));
  r.startMonth = inputNumber(m, "Enter Month to start from : ", QuestionMark::None);
  r.endYear = m.settings.years.typedYear(
      inputNumber(m, "Enter Year to finish at  [last 2 digits] : ", QuestionMark::None));
  r.endMonth = inputNumber(m, "Enter Month to finish at  : ", QuestionMark::None);
  chartEntry(m, draws, mode, frequency, chart, carry);
}

}  // namespace drawbank
