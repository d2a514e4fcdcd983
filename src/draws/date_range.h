#pragma once
// The date range of the charts and the list, and the range test on whole months.
namespace drawbank {

struct DateRange {
  float startYear = 0;  // four-digit years
  float startMonth = 0;
  float endYear = 0;
  float endMonth = 0;
};

// Whether a draw of this month and (four-digit) year lies inside the range; the day plays no part.
inline bool insideRange(const DateRange& r, float month, float year) {
  if (year < r.startYear) return false;
  if (year == r.startYear && month < r.startMonth) return false;
  if (year > r.endYear) return false;
  if (year == r.endYear && month > r.endMonth) return false;
  return true;
}

}  // namespace drawbank
