#include "charts/chart_entry.h"

#include "charts/chart_menu.h"
#include "charts/frequency.h"
#include "core/input.h"
#include "core/machine.h"
#include "numpick/numpick_state.h"
#include "core/print.h"

namespace drawbank {

void chartEntry(Machine& m, Numpick& state) {
  frequencyCount(state.frequency, state.draws);
  state.chart.selection.clear();
  chartMenu(m, state);
}

void specialDateEntry(Machine& m, Numpick& state) {
  m.screen.clear();
  print(m.screen, {""});
  print(m.screen, {"View Graphs from specified date"});
  print(m.screen, {""});
  // Taken as typed: a range whose start lies after its end simply counts no draw.
  DateRange& r = state.frequency.range;
  r.startYear = inputNumber(m, "Enter Year to start from [last 2 digits] : ", QuestionMark::None) + 1900.0f;
  r.startMonth = inputNumber(m, "Enter Month to start from : ", QuestionMark::None);
  r.endYear = inputNumber(m, "Enter Year to finish at  [last 2 digits] : ", QuestionMark::None) + 1900.0f;
  r.endMonth = inputNumber(m, "Enter Month to finish at  : ", QuestionMark::None);
  chartEntry(m, state);
}

}  // namespace drawbank
