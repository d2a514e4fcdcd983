#pragma once
// What a chart fitted to its counts ("charts=fit") shares between the bar and the text chart.
namespace drawbank {
struct FrequencyState;

// The highest of the chart values 1 to 49 (0 when all are 0 or less).
float highestValue(const FrequencyState& frequency);

// The smallest round step of a scale, 10, 20, 25, 50, 100, 200, 250, 500, 1000 ..., that is at
// least `atLeast` counts.
float scaleStep(float atLeast);

}  // namespace drawbank
