#pragma once
// Fixed tables of the progression layer: the 24 progress trophies and the 28 shop costs.
#include <string>
#include <vector>

namespace zestrel::progress {

/// One progress trophy: label, threshold, target text, and the progress value that
/// checkProgression fills in. Rows come in groups of four, each group measured by one statistic.
struct TrophyRow {
  std::string label;
  double threshold;
  std::string target;
  double progress = 0;
};

std::vector<TrophyRow> makeTrophyDataArray();
/// Dollars, item 0 to 27.
std::vector<double> makeShopCosts();

constexpr int kSymbolTrophies = 36;
/// Shop items owned from the first start.
constexpr int kAlwaysOwned[] = {0, 3, 4, 9, 14, 21};

}  // namespace zestrel::progress
