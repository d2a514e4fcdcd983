#pragma once
// The summary table printed after the benchmarks: each figure beside its baseline and aim.
#include <string>
#include <vector>

namespace drawbank::bench {

struct Figure {
  std::string what;
  double value = 0;
  double baseline = 0;  // 0: none
  std::string baselineName;
  double maxRatio = 0;  // aim: value <= maxRatio * baseline (0: no aim)
  double maxValue = 0;  // aim: value <= maxValue (0: no aim)
};

void addFigure(Figure f);

// The VGA bar chart of the benchmarks (1000 draws, all numbers): its block symbol cells
// encoded minimally for xterm-256color (the black ground cleared at once, each run of other
// cells placed once, a colour only when it changes), and its picture as PNG.
double minimalSymbolBytes();
double kittyPngBytes();
const std::vector<Figure>& allFigures();

}  // namespace drawbank::bench
